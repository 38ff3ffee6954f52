// contentkit_seeds CORPUS: writes a small seed corpus for each fuzz target
// into CORPUS/<target>/: packs for the pack reader, text files of every
// encoding for the text-file reader, sounds, pictures, shader libraries,
// models, octrees and particle files of both versions, all made by the
// kit's writers.
#include "tools/contentkit/pictures/PictureSeeds.h"
#include "tools/contentkit/sounds/SoundSeeds.h"
#include "tools/contentkit/writers/AtomicFile.h"
#include "tools/contentkit/writers/ModelSeeds.h"
#include "tools/contentkit/writers/PackWriter.h"
#include "tools/contentkit/writers/ParticleWriter.h"
#include "tools/contentkit/writers/ShaderLibrarySeeds.h"
#include "tools/contentkit/writers/TextFileWriter.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

using ContentKit::TextFileEncoding;

std::vector<std::pair<std::string, std::string>> Packs()
{
    std::vector<std::pair<std::string, std::string>> packs;
    packs.emplace_back("empty.pak", ContentKit::PackWriter().Build());

    ContentKit::PackWriter small;
    small.Add("data\\texts_en.ini", "MAIN_MENU_PLAY Play\r\n");
    small.Add("DATA\\Models\\Ship.MLF", std::string("\x0D\0\0\0VTMLF\xC8\0\0\0", 13));
    small.Add("data\\empty.bin", "");
    packs.emplace_back("small.pak", small.Build());

    ContentKit::PackWriter folders;
    for (int i = 0; i < 12; ++i)
        folders.Add("data\\fish\\fish" + std::to_string(i) + ".ini", "speed " + std::to_string(i) + "\r\n");
    folders.Add("data\\sounds\\menu.ogg", std::string(200, 's'));
    packs.emplace_back("folders.pak", folders.Build());
    return packs;
}

std::vector<std::pair<std::string, std::string>> TextFiles()
{
    const std::u16string settings = ContentKit::JoinLines(
        {u"// settings", u"v_mode 1024x768x32", u"\\\\v_vsync 0 \\\\ remark", u"", u"s_volume 0.500000"});
    const std::u16string words = ContentKit::JoinLines({u"fish 3 // count", u"0.5 -1.25 2e1", u"a//b / //"}, false);
    const std::u16string unicode = u"caf\u00E9 \u20AC \u041C\u0438\u0440\r\nlast";
    const struct {
        const char* name;
        TextFileEncoding encoding;
    } encodings[] = {
        {"ansi", TextFileEncoding::Ansi},
        {"utf16be", TextFileEncoding::Utf16BE},
        {"utf16le", TextFileEncoding::Utf16LE},
        {"utf8", TextFileEncoding::Utf8},
    };
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : encodings) {
        files.emplace_back(std::string("settings_") + e.name + ".ini", ContentKit::EncodeTextFile(settings, e.encoding));
        files.emplace_back(std::string("words_") + e.name + ".txt", ContentKit::EncodeTextFile(words, e.encoding));
        if (e.encoding != TextFileEncoding::Ansi)
            files.emplace_back(std::string("unicode_") + e.name + ".txt",
                               ContentKit::EncodeTextFile(unicode, e.encoding));
    }
    files.emplace_back("line_ends.txt", "a\nb\rc\n\rd\r\n");
    return files;
}

std::vector<std::pair<std::string, std::string>> ParticleFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    VantorEngine::ParticleFile plain;
    plain.particleCount = 100;
    for (int j = 0; j < 6; ++j) {
        plain.parameters.emissionKeys[j] = 10.0f;
        plain.parameters.lifetimeKeys[j] = 1.0f;
    }
    files.emplace_back("plain.psf", ContentKit::BuildParticleFile(plain));

    VantorEngine::ParticleFile bouncing = plain;
    bouncing.parameters.gravityOn = 1;
    bouncing.parameters.floorOn = 1;
    bouncing.parameters.smoothEmission = 0;
    bouncing.parameters.emissionKeys[0] = 40.0f;
    bouncing.parameters.directionKeys[0] = VantorEngine::Vector3(0.0f, 0.0f, -1.0f);
    bouncing.parameters.speedSpreadKeys[2] = 0.5f;
    bouncing.emitterShape = 1;
    bouncing.spawnMin = VantorEngine::Vector3(-1.0f, -1.0f, 0.0f);
    bouncing.spawnMax = VantorEngine::Vector3(1.0f, 1.0f, 0.5f);
    files.emplace_back("bouncing.psf", ContentKit::BuildParticleFile(bouncing));

    VantorEngine::ParticleFile old = bouncing;
    old.version = VantorEngine::ParticleFile::OldVersion;
    old.emitterShape = 2;
    files.emplace_back("old.psf", ContentKit::BuildParticleFile(old));
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentkit_seeds CORPUS\n");
        return 2;
    }
    const std::string corpus = argv[1];
    try {
        int written = 0;
        for (const auto& [name, bytes] : Packs())
            written += ContentKit::WriteFileAtomically(corpus + "/pack_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ParticleFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/particle_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : TextFiles())
            written += ContentKit::WriteFileAtomically(corpus + "/textfile_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::WavSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/wav_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::OggSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/ogg_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::TgaSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/tga_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::JpegSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/jpeg_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::ShaderLibrarySeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/shaderlib_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::ModelSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/model_fuzz/" + name, bytes) ? 1 : 0;
        for (const auto& [name, bytes] : ContentKit::OctreeSeeds())
            written += ContentKit::WriteFileAtomically(corpus + "/octree_fuzz/" + name, bytes) ? 1 : 0;
        std::printf("%d seeds written into %s\n", written, corpus.c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "contentkit_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
