#pragma once
// The X server's own pointer, driven as a user's hand drives the mouse: moves
// to screen positions and button presses go through the server's test
// extension, so every client sees them exactly as real input (motion and
// button events at the pointer's place, focus and grabs as the server has
// them). For tests of what a pointer does to our windows from outside.
namespace platform {

class ServerPointer {
public:
    // Opens a connection of its own; Available() is false when there is no X
    // server or it lacks the test extension.
    ServerPointer();
    ~ServerPointer();
    ServerPointer(const ServerPointer&) = delete;
    ServerPointer& operator=(const ServerPointer&) = delete;

    bool Available() const { return display != nullptr; }
    // The pointer jumps to the screen position.
    void MoveTo(int x, int y);
    // Moves in even steps from where it is to the screen position, as a hand drags.
    void DragTo(int x, int y, int steps);
    // Button 1 left, 2 middle, 3 right.
    void Press(int button, bool down);
    // Where the server has the pointer.
    bool Position(int& x, int& y) const;

private:
    void* display = nullptr;
};

} // namespace platform
