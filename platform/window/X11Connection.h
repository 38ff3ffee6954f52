#pragma once
// The window layer's own connection to the X server, used for what SDL does
// not offer: windows of other programs (existence, size, ancestors), embedded
// child windows, exact screen coordinates and the input focus. It also keeps
// X errors about windows that another program destroyed from ending the
// program: our own windows, and embedded windows whose parent has vanished
// (once a parent is destroyed its children are gone too). Any late call on
// them (a buffer swap, a cursor change) would otherwise be fatal. Any other
// error is said once and passed by: no X error ends the program.
#include "platform/window/NativeWindowId.h"

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace platform {

class X11Connection {
public:
    // Opens the connection and installs the error filter; called when video starts.
    static bool Open();
    // Closes the connection; the error filter stays for the program's life.
    static void Close();
    static bool IsOpen();

    static bool WindowExists(NativeWindowId id);
    static bool WindowSize(NativeWindowId id, int& width, int& height);
    // The ancestors of a window, its parent first, up to (not including) the root.
    static std::vector<NativeWindowId> Ancestors(NativeWindowId id);
    // A mapped child of the given parent, at (0, 0) in the parent's size, with a
    // visual OpenGL can draw into; 0 on failure.
    static NativeWindowId CreateChild(NativeWindowId parent, int width, int height);
    // Asks to be told when the window is destroyed (see HasVanished).
    static void WatchForDestroy(NativeWindowId id);
    // True once a watched window has been destroyed, or does not exist any more.
    static bool HasVanished(NativeWindowId id);
    // The same from the destroy notices received so far only (no round trip).
    static bool SawDestroyed(NativeWindowId id);
    // Copies a picture into a child made by CreateChild, at its top-left: the
    // pixels are 0xAARRGGBB words, rows bottom first. A child that has gone
    // meanwhile (with its parent) costs nothing but a dropped error; false
    // when the window is not such a child.
    static bool PutPicture(NativeWindowId id, const std::uint32_t* pixels, int width, int height);
    // X errors naming this window (or its drawable) are dropped from now on.
    static void IgnoreErrorsFor(NativeWindowId id);
    // A window of the program's own, made on the toolkit's connection: an
    // error saying it does not exist means another program destroyed it (or
    // the program itself, taking it apart), and is dropped. The toolkit's
    // last requests are answered before the connection closes (Close).
    static void NoteOwnWindow(NativeWindowId id, _XDisplay* toolkit);
    // A window of the program's own was destroyed by another program: its
    // errors are dropped from now on, and those about what the toolkit and
    // the driver made for it (drawing contexts, pictures).
    static void NoteOwnGone(NativeWindowId id);

    static void Map(NativeWindowId id, bool visible);
    // Places and sizes a window ourselves (what a window manager would do).
    static void MoveResize(NativeWindowId id, int x, int y, int width, int height);
    static void Focus(NativeWindowId id);
    static NativeWindowId FocusWindow();
    // The screen position of a window's client origin.
    static bool ClientOrigin(NativeWindowId id, int& x, int& y);
};

} // namespace platform
