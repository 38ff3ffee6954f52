#!/usr/bin/env python3
"""scripts/check-layers on small trees: each case writes one file beside a
clean file of every layer and says whether the check must fail, and on what."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

# A tree that keeps every rule: each layer includes the one below it.
CLEAN = {
    "platform/window/Window.cpp": '#include <SDL.h>\n#include <GL/gl.h>\n#include <unistd.h>\n'
                                  '#include "platform/window/Window.h"\n',
    "engine/core/Log.cpp": '#include "platform/time/Time.h"\n#include "engine/core/Log.h"\n#include <string>\n',
    "engine/render/Image.cpp": '#include "engine/core/Log.h"\n#include "engine/render/Image.h"\n',
    "engine/render/JpegCodec.cpp": '#include <jpeglib.h>\n',
    "engine/audio/SoundFileReaderOGG.cpp": '#include <vorbis/vorbisfile.h>\n#include "engine/core/Log.h"\n',
    "engine/gui/Widget.cpp": '#include "engine/render/Image.h"\n#include "engine/audio/Sound.h"\n',
    "engine/Engine.cpp": '#include "engine/gui/Widget.h"\n#include "engine/render/Image.h"\n',
    "gametools/Texts.cpp": '#include "engine/Engine.h"\n',
    "game/scenery/Fish.cpp": '#include "gametools/Texts.h"\n#include "engine/Engine.h"\n',
    "game/session/Profile.cpp": '#include "game/scenery/Fish.h"\n#include "gametools/Texts.h"\n',
    "game/playfield/Ball.cpp": '#include "game/session/Profile.h"\n',
    "game/widgets/MenuButton.cpp": '#include "game/playfield/Ball.h"\n',
    "game/menus/MainMenu.cpp": '#include "game/widgets/MenuButton.h"\n#include "game/session/Profile.h"\n',
    "game/ingame/Panel.cpp": '#include "game/widgets/MenuButton.h"\n#include "game/playfield/Ball.h"\n',
    "game/app/Game.cpp": '#include "game/menus/MainMenu.h"\n#include "game/ingame/Panel.h"\n',
    "game/app/main/SaltmereMain.cpp": '#include "game/app/Game.h"\n#include "SaltmereMain.h"\n',
    "game/app/main/SaltmereMain.h": '#include <string>\n',
    "saver/Saver.cpp": '#include "game/scenery/Aquarium.h"\n#include "game/app/Game.h"\n',
    "tools/contentkit/writers/OggWriter.cpp": '#include <vorbis/vorbisenc.h>\n',
    "tools/contentkit/fonts/FontBaker.cpp": '#include <ft2build.h>\n#include "engine/Engine.h"\n',
    "tests/platform/WindowTest.cpp": '#include <SDL.h>\n#include <X11/Xlib.h>\n',
    "tests/support/AviReadBack.h": '#include <jpeglib.h>\n#include "game/app/Game.h"\n',
    "bench/render_bench.cpp": '#include "engine/Engine.h"\n#include "tools/contentkit/Kit.h"\n',
}

# (file, its text, the words the fault line must carry; None: the tree passes).
CASES = [
    ("engine/core/Clock.cpp", '#include <unistd.h>\n', "unistd.h"),
    ("engine/core/Clock.cpp", '#include <sys/time.h>\n', "sys/time.h"),
    ("engine/render/Device.cpp", '#include <GL/gl.h>\n', "GL/gl.h"),
    ("engine/core/Input.cpp", '#include <SDL_keyboard.h>\n', "SDL_keyboard.h"),
    ("gametools/Folders.cpp", '#include <X11/Xlib.h>\n', "X11/Xlib.h"),
    ("game/app/Threads.cpp", '  #  include <pthread.h>\n', "pthread.h"),
    ("tests/engine/core/ClockTest.cpp", '#include <unistd.h>\n', "unistd.h"),
    ("engine/core/Log.h", '#include "engine/render/Image.h"\n', "engine/core may not include engine/render/Image.h"),
    ("engine/core/Log.h", '#include "engine/Engine.h"\n', "engine/core may not include engine/Engine.h"),
    ("engine/render/Sprite.cpp", '#include "engine/audio/Sound.h"\n', "engine/render may not include"),
    ("engine/audio/Sound.cpp", '#include "engine/gui/Widget.h"\n', "engine/audio may not include"),
    ("engine/gui/Button.cpp", '#include "engine/Engine.h"\n', "engine/gui may not include"),
    ("platform/audio/Mixer.cpp", '#include "engine/core/Log.h"\n', "platform may not include"),
    ("engine/Engine.h", '#include "gametools/Texts.h"\n', "engine may not include"),
    ("gametools/Score.cpp", '#include "game/app/Game.h"\n', "gametools may not include"),
    ("game/scenery/Fish.cpp", '#include "saver/Saver.h"\n', "game/scenery may not include saver/Saver.h"),
    # The game's own layers.
    ("game/ingame/Panel.cpp", '#include "game/menus/MainMenu.h"\n',
     "game/ingame may not include game/menus/MainMenu.h (from game/menus)"),
    ("game/menus/MainMenu.cpp", '#include "game/ingame/Panel.h"\n', "game/menus may not include game/ingame/"),
    ("game/playfield/Ball.cpp", '#include "game/app/Game.h"\n', "game/playfield may not include game/app/"),
    ("game/widgets/MenuButton.cpp", '#include "game/menus/MainMenu.h"\n', "game/widgets may not include"),
    ("game/session/Profile.cpp", '#include "game/playfield/Ball.h"\n', "game/session may not include"),
    ("game/scenery/Fish.cpp", '#include "game/session/Profile.h"\n', "game/scenery may not include"),
    ("game/Shared.h", '#include "engine/Engine.h"\n', "game/ keeps its code in its layers' folders"),
    ("game/dialogs/YesNo.cpp", '#include "engine/Engine.h"\n', "game/ keeps its code in its layers' folders"),
    # Quoted includes are found beside the including file first, as the compiler finds them.
    ("engine/core/Log.cpp", '#include "../render/Image.h"\n',
     "engine/core may not include engine/render/Image.h (written ../render/Image.h)"),
    ("engine/render/Sprite.cpp", '#include "./../audio/Sound.h"\n', "engine/render may not include engine/audio/"),
    ("game/ingame/Panel.cpp", '#include "../menus/MainMenu.h"\n', "game/ingame may not include game/menus/MainMenu.h"),
    ("gametools/Texts.cpp", '#include "../game/app/Game.h"\n', "gametools may not include game/app/Game.h"),
    ("game/app/Game.cpp", '#include "main/SaltmereMain.cpp"\n', "entry point"),
    ("engine/core/Pack.cpp", '#include "tools/contentkit/writers/PackWriter.h"\n', "no program carries"),
    ("tests/game/GameTest.cpp", '#include "game/app/main/SaltmereMain.cpp"\n', "entry point"),
    ("platform/capture/AviWriter.cpp", '#include <jpeglib.h>\n', "libjpeg"),
    ("engine/render/Image.cpp", '#include <jpeglib.h>\n', "libjpeg"),
    ("tools/contentkit/writers/JpegWriter.cpp", '#include <jpeglib.h>\n', "libjpeg"),
    ("engine/audio/SoundFileReaderWAV.cpp", '#include <ogg/ogg.h>\n', "libvorbis"),
    ("engine/render/Font.cpp", '#include <ft2build.h>\n', "FreeType"),
    ("platform/window/Window.cpp", 'const char* title = "Saltmere";\n', "names the game"),
    ("platform/folders/Folders.cpp", '// ~/.local/share/Brindlecraft\n', "names the game"),
    # What the rules allow.
    ("engine/render/JpegDecoder.cpp", '#include <jpeglib.h>\n', None),
    ("engine/audio/SoundFileReaderOGG.h", '#include <vorbis/vorbisfile.h>\n', None),
    ("tools/contentkit/glyphs/FontAtlas.cpp", '#include <freetype/freetype.h>\n', None),
    ("engine/core/Log.h", '#include <cstdio>\n#include <ctime>\n#include <csignal>\n', None),
    ("fuzz/pack_fuzz.cpp", '#include "engine/Engine.h"\n#include "game/app/Game.h"\n', None),
    ("game/menus/Menu.cpp", '#include "engine/gui/Widget.h"\n#include "platform/input/KeyCodes.h"\n', None),
    ("game/app/Game.cpp", '#include "game/session/Profile.h"\n#include "game/scenery/Fish.h"\n', None),
    ("saver/Saver.cpp", '#include "game/menus/MainMenu.h"\n#include "game/widgets/MenuButton.h"\n', None),
    ("engine/gui/Button.cpp", '#include "../render/Image.h"\n#include "Widget.h"\n#include "./Widget.h"\n', None),
    ("game/ingame/Panel.cpp", '#include "../widgets/MenuButton.h"\n#include "../../engine/Engine.h"\n', None),
    ("engine/core/Log.cpp", '// #include <unistd.h> is not an include\nconst char* s = "#include <SDL.h>";\n', None),
    ("build/CMakeFiles/x.cpp", '#include <SDL.h>\n', None),
]


def load_check():
    loader = importlib.machinery.SourceFileLoader("check_layers", SCRIPT)
    spec = importlib.util.spec_from_loader("check_layers", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


CHECK = load_check()


def run_check(tree):
    return subprocess.run([sys.executable, SCRIPT, tree], capture_output=True, text=True)


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as out:
            out.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_the_script_answers_by_its_exit_status(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, CLEAN)
            result = run_check(root)
            self.assertEqual(result.returncode, 0, result.stdout)
            write(root, {"engine/core/Log.h": '#include "engine/render/Image.h"\n'})
            result = run_check(root)
            self.assertEqual(result.returncode, 1, result.stdout)
            self.assertIn("engine/core/Log.h:1: engine/core may not include engine/render/Image.h", result.stdout)

    def test_each_case(self):
        for path, text, fault in CASES:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory() as root:
                files = dict(CLEAN)
                files[path] = files.get(path, "") + text
                write(root, files)
                found = CHECK.find_faults(root)
                if fault is None:
                    self.assertEqual(found, [])
                    continue
                self.assertEqual(len(found), 1, found)
                self.assertTrue(found[0].startswith(path + ":"), found)
                self.assertIn(fault, found[0])


if __name__ == "__main__":
    unittest.main()
