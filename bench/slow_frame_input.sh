#!/usr/bin/env bash
# How many presses, releases and keys the game loses at slow frames, tried as
# a user would: the real game runs windowed under a virtual X server of its
# own with openbox, beside busy shell loops that keep the machine's
# processors taken (software drawing then gives it a few frames a second),
# and the X server's own pointer and keyboard (the XTest extension) make the
# gestures at a hand's pace, each try judged from the screen or the files:
#
#   moves   30 moves 4 ms apart onto the graphics quality's left arrow in
#           Settings, the press, 20 ms, the release: the quality steps once,
#           or the click is lost (or counted twice);
#   held    the press on that arrow, 10 moves of one pixel right and one down
#           4 ms apart, the release;
#   drag    the press on the colour depth's left arrow, 5 moves 4 ms apart
#           onto the quality's left arrow below it, the release there: the
#           quality steps once and the colour depth stays, or not;
#   typing  at the first start, "abcdefgh" and Return, 10 ms a key and 60 ms
#           a key: the profile of the whole name is made, or Return is lost,
#           or the name is cut;
#   exit    Escape and, 30 ms later, Return in the question whether to leave:
#           the question closes and the game runs on, or the game ends;
#   click   a click on the main menu's Exit (the press, 20 ms, the release)
#           and, 30 ms and 200 ms later, Return: the question Exit opens
#           takes it and the game ends, or Return is lost.
#
#   bench/slow_frame_input.sh [tries of each (5)] [busy loops (8)]
#
# SCENARIOS="moves held drag typing exit click" chooses among them;
# SALTMERE_DIST names another build's programs (build/dist by default). The
# game runs at the niceness GAME_NICE (10 by default): below the busy loops,
# as a program on a busy machine, which gives it about 5 to 10 frames a
# second on 8 processors; 0 runs it as their equal (20 to 40 frames a second
# there).
# Each scenario prints how many frames a second the game drew while it was
# tried (pictures that differed, counted from outside). The busy loops, the X
# server, openbox and the game are started by the script and ended by it, by
# their ids.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dist="${SALTMERE_DIST:-$root/build/dist}"
tries="${1:-5}"
loops="${2:-8}"
niceness="${GAME_NICE:-10}"
[ -x "$dist/saltmere" ] || { echo "no game program in $dist (build first)" >&2; exit 2; }
command -v openbox >/dev/null || { echo "openbox is needed (scripts/setup installs it)" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
openbox_pid=""
busy=()
cleanup() {
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

. "$root/bench/own_display.sh"
start_own_display "$work"
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
openbox >"$work/openbox.txt" 2>&1 &
openbox_pid=$!

for _ in $(seq "$loops"); do
    (while :; do :; done) &
    busy+=($!)
done

echo "slow-frame input beside $loops busy loops, the game at niceness $niceness, $tries tries of each ($dist):"
python3 - "$dist" "$work" "$tries" "${SCENARIOS:-moves held drag typing exit click}" "$niceness" <<'EOF'
import ctypes
import os
import signal
import subprocess
import sys
import time
import zlib

dist, work, tries, niceness = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[5]
scenarios = sys.argv[4].split()

x = ctypes.cdll.LoadLibrary("libX11.so.6")
xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
V, I, U, L = ctypes.c_void_p, ctypes.c_int, ctypes.c_uint, ctypes.c_ulong
x.XOpenDisplay.restype = V
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = L
x.XDefaultRootWindow.argtypes = [V]
x.XSync.argtypes = [V, I]
x.XQueryTree.argtypes = [V, L, ctypes.POINTER(L), ctypes.POINTER(L), ctypes.POINTER(ctypes.POINTER(L)),
                         ctypes.POINTER(U)]
x.XFetchName.argtypes = [V, L, ctypes.POINTER(V)]
x.XFree.argtypes = [V]
x.XTranslateCoordinates.argtypes = [V, L, L, I, I, ctypes.POINTER(I), ctypes.POINTER(I), ctypes.POINTER(L)]
x.XStringToKeysym.restype = L
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [V, L]
x.XGetImage.restype = V
x.XGetImage.argtypes = [V, L, I, I, U, U, L, I]
xtest.XTestFakeMotionEvent.argtypes = [V, I, I, I, L]
xtest.XTestFakeButtonEvent.argtypes = [V, U, I, L]
xtest.XTestFakeKeyEvent.argtypes = [V, U, I, L]


class XImage(ctypes.Structure):
    _fields_ = [("width", I), ("height", I), ("xoffset", I), ("format", I), ("data", V), ("byte_order", I),
                ("bitmap_unit", I), ("bitmap_bit_order", I), ("bitmap_pad", I), ("depth", I),
                ("bytes_per_line", I), ("bits_per_pixel", I), ("red_mask", L), ("green_mask", L),
                ("blue_mask", L), ("obdata", V), ("funcs", V * 6)]


display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
# A window that goes while the tree is walked is no error of ours.
ignore_errors = ctypes.CFUNCTYPE(I, V, V)(lambda display, error: 0)
x.XSetErrorHandler(ignore_errors)
TITLE = b"Saltmere 1.00"


def pause(ms):
    time.sleep(ms / 1000.0)


# The X server's pointer and keyboard; each event is with the server when the
# call returns.
def move(px, py):
    xtest.XTestFakeMotionEvent(display, -1, px, py, 0)
    x.XSync(display, 0)


def button(down):
    xtest.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
    x.XSync(display, 0)


def key(name, down):
    code = x.XKeysymToKeycode(display, x.XStringToKeysym(name.encode()))
    xtest.XTestFakeKeyEvent(display, code, 1 if down else 0, 0)
    x.XSync(display, 0)


def tap(name):
    key(name, True)
    key(name, False)


# A click slow enough for any frame rate at a place of the game's window: the
# pointer rests before and after, the button is held over several frames.
def sure_click(px, py):
    move(at[0] + px, at[1] + py)
    pause(800)
    button(True)
    pause(700)
    button(False)
    pause(800)


def game_window():
    def walk(window):
        name = V()
        if x.XFetchName(display, window, ctypes.byref(name)) and name.value:
            title = ctypes.string_at(name.value)
            x.XFree(name)
            if title.startswith(TITLE):
                return window
        root_return, parent, children, count = L(), L(), ctypes.POINTER(L)(), U()
        if not x.XQueryTree(display, window, ctypes.byref(root_return), ctypes.byref(parent), ctypes.byref(children),
                            ctypes.byref(count)):
            return 0
        found = 0
        for i in range(count.value):
            found = found or walk(children[i])
        if children:
            x.XFree(ctypes.cast(children, V))
        return found
    return walk(root)


def origin(window):
    ox, oy, child = I(), I(), L()
    x.XTranslateCoordinates(display, window, root, 0, 0, ctypes.byref(ox), ctypes.byref(oy), ctypes.byref(child))
    return ox.value, oy.value


# A digest of what the screen shows in the box (client coordinates).
def look(box):
    left, top, width, height = box
    image = x.XGetImage(display, root, at[0] + left, at[1] + top, width, height, 0xFFFFFFFF, 2)
    if not image:
        return 0
    picture = XImage.from_address(image)
    digest = zlib.crc32(ctypes.string_at(picture.data, picture.bytes_per_line * picture.height))
    ctypes.CFUNCTYPE(I, V)(picture.funcs[1])(image)
    return digest


def still(box, looks=3, limit=60.0):
    same, last, end = 0, None, time.time() + limit
    while time.time() < end:
        now = look(box)
        same = same + 1 if now == last else 1
        last = now
        if same >= looks:
            return now
        pause(300)
    return last


def frames_a_second(seconds=3.0):
    # The light over the aquarium never stands still: each picture there
    # that differs from the last is a frame the game drew.
    box = (0, 0, 160, 120)
    changes, last, end = 0, look(box), time.time() + seconds
    while time.time() < end:
        now = look(box)
        if now != last:
            changes += 1
            last = now
        pause(5)
    return changes / seconds


# The game's places, in its 800 x 600 window (pixels from the top left).
QUALITY_LEFT, QUALITY_RIGHT = (390, 327), (513, 327)
DEPTH_LEFT, DEPTH_RIGHT = (390, 290), (470, 290)
QUALITY_TEXT, DEPTH_TEXT = (410, 313, 80, 28), (410, 276, 44, 28)
SETTINGS, EXIT = (400, 404), (400, 550)
SETTINGS_MIDDLE, EXIT_MIDDLE, WELCOME_EXIT = (336, 388, 128, 32), (336, 534, 128, 32), (260, 370, 110, 40)
USER = os.path.join(work, "home", "data", "Brindlecraft", "Saltmere")

game = None
at = (0, 0)


# Starts the game on a home of its own, anew (the first start, without a
# profile) or on the home of the last run, and waits until its first window
# stands still. On its first start, with a profile wanted, the welcome window
# is given the name Ann surely, one key at a time.
def start_game(anew, profile):
    global game, at
    home = os.path.join(work, "home")
    if anew:
        subprocess.run(["rm", "-rf", home], check=True)
        os.makedirs(os.path.join(USER, "usersdata", "profiles"))
        os.makedirs(os.path.join(home, "config"))
        with open(os.path.join(USER, "Saltmere.ini"), "w") as settings:
            settings.write("v_fullscreen 0\r\nv_mode 800x600x32\r\nr_graphics_auto_detected 1\r\n"
                           "r_graphics_quality 2\r\n")
    log = os.path.join(USER, "Saltmere.html")
    if os.path.exists(log):
        os.remove(log)
    welcome = not profiles()
    environment = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                       XDG_CONFIG_HOME=os.path.join(home, "config"))
    game = subprocess.Popen(["nice", "-n", niceness, os.path.join(dist, "saltmere")], env=environment,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window, end = 0, time.time() + 120
    while not window and time.time() < end and game.poll() is None:
        pause(100)
        window = game_window()
    if not window:
        sys.exit("the game's window did not come")
    while time.time() < end and game.poll() is None:
        if os.path.exists(log) and "Level Manager: Found" in open(log, errors="replace").read():
            break
        pause(100)
    at = origin(window)
    # The loading screen stands, then the first window fades in and stands.
    box = WELCOME_EXIT if welcome else SETTINGS_MIDDLE
    loading = still(box, 2)
    while time.time() < end and still(box, 3) == loading:
        pass
    if welcome and profile:
        for letter in "ann":
            tap(letter)
            pause(600)
        changes(SETTINGS_MIDDLE, lambda: tap("Return"))


# Does something and waits until the box shows another picture that stands
# still; false when none came within a minute.
def changes(box, act):
    before, end = still(box, 2), time.time() + 60
    act()
    while time.time() < end:
        if still(box, 3) != before:
            return True
    return False


def profiles():
    folder = os.path.join(USER, "usersdata", "profiles")
    return [name for name in os.listdir(folder) if name.endswith(".prf")] if os.path.isdir(folder) else []


def end_game():
    global game
    if game and game.poll() is None:
        game.send_signal(signal.SIGTERM)
        try:
            game.wait(60)
        except subprocess.TimeoutExpired:
            game.kill()
            game.wait()
    game = None


def open_settings():
    changes(QUALITY_TEXT, lambda: sure_click(*SETTINGS))


def report(what, counts, fps):
    said = ", ".join("%s %d of %d" % (name, count, tries) for name, count in counts)
    print("  %s: %s (the game at %.1f frames a second)" % (what, said, fps), flush=True)


def arrows(what, gesture, lost_name="lost"):
    start_game(True, True)
    open_settings()
    high, depth32 = look(QUALITY_TEXT), look(DEPTH_TEXT)
    fps = frames_a_second()
    medium = None
    lost = twice = depth_changed = 0
    for _ in range(tries):
        gesture()
        pause(1500)
        quality, depth = still(QUALITY_TEXT), still(DEPTH_TEXT)
        if quality == high:
            lost += 1
        elif medium is None or quality == medium:
            medium = quality
        else:
            twice += 1
        if depth != depth32:
            depth_changed += 1
        # Back to High and 32 bits, a sure click at a time.
        for _ in range(3):
            if still(DEPTH_TEXT) == depth32:
                break
            sure_click(*DEPTH_RIGHT)
        for _ in range(4):
            if still(QUALITY_TEXT) == high:
                break
            sure_click(*QUALITY_RIGHT)
    end_game()
    counts = [(lost_name, lost), ("counted twice", twice)]
    if depth_changed:
        counts.append(("the colour depth changed", depth_changed))
    report(what, counts, fps)


def thirty_moves():
    qx, qy = QUALITY_LEFT
    move(at[0] + qx - 90, at[1] + qy)
    pause(600)
    for i in range(1, 31):
        move(at[0] + qx - 90 + 3 * i, at[1] + qy)
        pause(4)
    button(True)
    pause(20)
    button(False)


def ten_moves_held():
    qx, qy = QUALITY_LEFT
    move(at[0] + qx, at[1] + qy)
    pause(600)
    button(True)
    for i in range(1, 11):
        pause(4)
        move(at[0] + qx + i, at[1] + qy + i)
    pause(4)
    button(False)


def arrow_to_arrow():
    (dx, dy), (qx, qy) = DEPTH_LEFT, QUALITY_LEFT
    move(at[0] + dx, at[1] + dy)
    pause(600)
    button(True)
    pause(20)
    for i in range(1, 6):
        move(at[0] + dx + (qx - dx) * i // 5, at[1] + dy + (qy - dy) * i // 5)
        pause(4)
    pause(20)
    button(False)


def typing(pace):
    whole = enter_lost = cut = 0
    fps = []
    for _ in range(tries):
        start_game(True, False)
        fps.append(frames_a_second(2.0))
        for letter in "abcdefgh":
            tap(letter)
            pause(pace)
        tap("Return")
        pause(3000)
        names = profiles()
        if not names:
            enter_lost += 1
        elif names[0].split("_")[0] == "abcdefgh":
            whole += 1
        else:
            cut += 1
        end_game()
    report('"abcdefgh" and Return at the first start, %d ms a key' % pace,
           [("Return lost", enter_lost), ("the name cut", cut), ("the whole name", whole)], sum(fps) / len(fps))


def exit_question():
    start_game(True, True)
    move(at[0] + EXIT[0], at[1] + EXIT[1])
    menu = still(EXIT_MIDDLE, 3)
    fps = frames_a_second()
    ended = stayed_open = 0
    for _ in range(tries):
        if game.poll() is not None:
            start_game(False, True)
            move(at[0] + EXIT[0], at[1] + EXIT[1])
            menu = still(EXIT_MIDDLE, 3)
        sure_click(*EXIT)
        pause(1500)
        tap("Escape")
        pause(30)
        tap("Return")
        pause(2500)
        if game.poll() is not None:
            ended += 1
        elif still(EXIT_MIDDLE) != menu:
            stayed_open += 1
            tap("Escape")
            pause(1500)
    end_game()
    report("Escape, 30 ms, Return in the question whether to leave",
           [("the game ended", ended), ("the question stayed", stayed_open)], fps)


def click_then_return(ms):
    start_game(True, True)
    move(at[0] + EXIT[0], at[1] + EXIT[1])
    still(EXIT_MIDDLE, 3)
    fps = frames_a_second()
    ended = lost = 0
    for _ in range(tries):
        if game.poll() is not None:
            start_game(False, True)
            move(at[0] + EXIT[0], at[1] + EXIT[1])
            still(EXIT_MIDDLE, 3)
        button(True)
        pause(20)
        button(False)
        pause(ms)
        tap("Return")
        # The game saves and closes at its own pace beside the busy loops.
        end = time.time() + 20
        while game.poll() is None and time.time() < end:
            pause(100)
        if game.poll() is not None:
            ended += 1
        else:
            lost += 1
            tap("Escape")
            pause(1500)
    end_game()
    report("a click on Exit (press, 20 ms, release), %d ms, Return" % ms,
           [("Return lost", lost), ("the game ended", ended)], fps)


for scenario in scenarios:
    if scenario == "moves":
        arrows("click after 30 moves 4 ms apart onto the quality arrow, press, 20 ms, release", thirty_moves)
    elif scenario == "held":
        arrows("press on the quality arrow, 10 one-pixel moves 4 ms apart, release", ten_moves_held)
    elif scenario == "drag":
        arrows("press on the colour depth arrow, 5 moves onto the quality arrow, release there", arrow_to_arrow,
               "the quality arrow not clicked")
    elif scenario == "typing":
        typing(10)
        typing(60)
    elif scenario == "exit":
        exit_question()
    elif scenario == "click":
        click_then_return(30)
        click_then_return(200)
    else:
        print("  unknown scenario " + scenario, file=sys.stderr)
end_game()
EOF
