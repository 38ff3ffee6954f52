/*
 * Checks how block descriptions are read from text files, how the block database lists and finds
 * them, and how model and texture paths are chosen. Most tests write a small file under the
 * fixture's data folder, load it through the fixture's file access and compare the fields or the
 * error text. The text carries no field names, so a word's place alone gives its meaning, and a
 * dropped word shifts or ends everything after it. Words shared by the kinds come first, then
 * those of the one kind, which is why the bad inputs are built from a good line with one word
 * changed or the end cut off.
 */
#include "game/playfield/BlockDescription.h"
#include "engine/core/FileError.h"
#include "game/playfield/BlockDatabase.h"
#include "game/playfield/BlockPaths.h"
#include "game/playfield/DataName.h"
#include "tests/game/playfield/LevelFilesFixture.h"

namespace PlayfieldTests {

using Corvalid::BlockDescription;

// Adds a write-then-load helper to the level files fixture, so that a test can state a description
// as one line of text. Errors thrown by the load pass through the helper to the test.
class BlockDescriptionTest : public LevelFilesFixture {
public:
    // Writes a brick description (or one of another kind) with the given text and reads it.
    void ReadBrick(const std::string& text, BlockDescription& description, bool fragments = true,
                   Corvalid::BlockKind kind = Corvalid::KindBrick)
    {
        // The folder depends on the kind, and Load is given the same kind below. If the two
        // differed, the load would look for the file in another folder.
        WriteRaw("data/blocks/" + BlockDescription::KindFolder(kind) + "/custom.ini", text);
        description.Load(&files, "custom", kind, fragments);
    }
};

// Every kind's words written by the kit's writer come back as written.
TEST_F(BlockDescriptionTest, EveryKindRoundTripsThroughTheWriter)
{
    // The same settings are written for kinds 0 to 6, though each kind keeps only some of them.
    // The checks at the end of the loop therefore depend on the kind, while those before them hold
    // for every kind.
    for (int kind = 0; kind < 7; ++kind) {
        SCOPED_TRACE(kind);
        ContentKit::BlockTypeData type;
        type.kind = kind;
        type.name = "type" + std::to_string(kind);
        type.modelFolder = "Folder";
        type.textureFolder = "textures";
        type.packTextures = kind == 0;
        // Mixed case on purpose: the model and particle system names are expected back in lower
        // case, while the model folder keeps its capital.
        type.model = "Model.MLF";
        type.textureFrames = 3;
        type.textureSpeed = 2.5f;
        type.shadowTexture = "shadow";
        type.fragments = true;
        type.fragmentCount = 5;
        type.particleSystems = {"Bubbles.psf", "glow.psf"};
        type.hitPoints = 2;
        type.explosive = true;
        type.bonusRequired = true;
        type.value = 1;
        type.chestValues = {2, 6, 3, 1};
        type.extraModel = {"Glow.mlf", "glow.jpg", "none"};
        // An assertion rather than an expectation, because without the file the load below has
        // nothing to read.
        ASSERT_TRUE(ContentKit::BlockDescriptionWriter::Write(Host("data"), type));
        BlockDescription read;
        read.Load(&files, type.name, static_cast<Corvalid::BlockKind>(kind), true);
        EXPECT_EQ(read.modelFolder, "Folder");
        EXPECT_EQ(read.model, "model.mlf");
        EXPECT_EQ(read.packTextures, kind == 0);
        EXPECT_EQ(read.textureFrames, 3);
        EXPECT_FLOAT_EQ(read.textureSpeed, 2.5f);
        EXPECT_EQ(read.shadowTexture, "shadow");
        // No inner model was set above, yet the word "none" comes back. The place has to be filled
        // in the file, or the words after it would be read one place too early.
        EXPECT_EQ(read.innerModel, "none");
        EXPECT_TRUE(read.fragments);
        EXPECT_EQ(read.fragmentCount, 5);
        EXPECT_EQ(read.particleSystems, (std::vector<std::string>{"bubbles.psf", "glow.psf"}));
        // For kind 0 the words after the particle systems are the hit points and flags; the other
        // kinds use the same places for other things.
        if (kind == 0) {
            EXPECT_EQ(read.hitPoints, 2);
            EXPECT_TRUE(read.explosive);
            EXPECT_TRUE(read.bonusRequired);
        }
        if (kind == 1 || kind == 2) {
            EXPECT_EQ(read.value, 1);
        }
        // Index 1 is the first of the three counts. Index 0 holds the opening kind, which has no
        // bounds, as the largest chest further down shows.
        if (kind == 6) {
            EXPECT_EQ(read.chestValues[1], 6);
        }
        if (kind == 5 || kind == 6) {
            EXPECT_EQ(read.extraModel.model, "glow.mlf");
        }
    }
}

// The text asks for fragments (1) and 12 of them, but the caller's switch is off. Both the flag
// and the count must be cleared, so that code looking only at the count makes none either.
TEST_F(BlockDescriptionTest, FragmentsSwitchOffClearsTheFragments)
{
    BlockDescription description;
    ReadBrick("m t 0 brick.mlf 1 0 none none none 1 12 0 1 0 0 0", description, false);
    EXPECT_FALSE(description.fragments);
    EXPECT_EQ(description.fragmentCount, 0);
}

// Counts beyond their bounds and names that could leave the data folder are refused.
TEST_F(BlockDescriptionTest, RefusesUnboundedCountsAndUnsafeNames)
{
    const Corvalid::BlockKind chest = Corvalid::KindChest;
    // Each case spoils one value and names part of the message expected, so a refusal for some
    // other reason fails the test. The kind defaults to a brick, and only the chest cases override
    // it.
    const struct {
        const char* text;
        const char* message;
        Corvalid::BlockKind kind = Corvalid::KindBrick;
    } cases[] = {
        // Every frame is a texture: 700 would take the memory manager's every slot.
        {"m t 0 brick.mlf 700 1 none none none 0 0 0 1 0 0 0", "texture frames count 700 outside 0 .. 64"},
        {"m t 0 brick.mlf -1 1 none none none 0 0 0 1 0 0 0", "texture frames count -1 outside"},
        // A level's treasures are summed, and scored, in 32 bits.
        {"m t 0 c.mlf 1 0 none none none 0 0 0 2 2147483647 1 0 g.mlf g.jpg none",
         "treasure count 2147483647 outside 0 .. 1000", chest},
        {"m t 0 c.mlf 1 0 none none none 0 0 0 2 1 1 1001 g.mlf g.jpg none", "treasure count 1001", chest},
        {"m t 0 c.mlf 1 0 none none none 0 0 0 2 1 -1 0 g.mlf g.jpg none", "treasure count -1", chest},
        {"m t 0 brick.mlf 1 0 none none none 1 65 0 1 0 0 0", "fragment count 65 outside 0 .. 64"},
        {"m t 0 brick.mlf 1 0 none none none 1 -1 0 1 0 0 0", "fragment count -1"},
        {"m t 0 brick.mlf 1 0 none none none 0 0 9 a b c d e f g h i 1 0 0 0", "particle systems count 9"},
        {"m t 0 brick.mlf 1 0 none none none 0 0 -2 1 0 0 0", "particle systems count -2"},
        {"m t 0 ..\\..\\evil.mlf 1 0 none none none 0 0 0 1 0 0 0", "Incorrect name \"..\\..\\evil.mlf\""},
        {"m t 0 brick.mlf 1 0 c:shadow none none 0 0 0 1 0 0 0", "Incorrect name \"c:shadow\""},
        {"\\models t 0 brick.mlf 1 0 none none none 0 0 0 1 0 0 0", "Incorrect name \"\\models\""},
        {"m t 0 brick.mlf 1 0 none none none 0 0 1 /etc/p.psf 1 0 0 0", "Incorrect name \"/etc/p.psf\""},
        {"m t 0", "a word is missing"},
    };
    // A load that returns normally reaches ADD_FAILURE, and the search for the message catches a
    // wrong reason. A new description for each case keeps a half-filled one from reaching the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BlockDescription description;
        try {
            ReadBrick(c.text, description, true, c.kind);
            ADD_FAILURE() << "accepted";
        } catch (const VantorEngine::FileError& error) {
            EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        }
    }
    // The bounds themselves are accepted.
    BlockDescription largest;
    // Chest words after the particle count are the opening kind, three counts and three names.
    // Here they are -7, then 1000, 0 and 1000, so both ends of the count's range are used along
    // with the upper limit of 64 texture frames.
    ReadBrick("m t 0 c.mlf 64 0 none none none 0 0 0 -7 1000 0 1000 g.mlf g.jpg none", largest, true, chest);
    EXPECT_EQ(largest.textureFrames, 64);
    EXPECT_EQ(largest.chestValues[0], -7) << "the opening kind is not a count";
    EXPECT_EQ(largest.chestValues[3], 1000);
}

// A description cut short, or with a word where a number belongs, is refused
// like one whose names are missing: read as 0, a brick cut after its hit
// points would become unbreakable and drop out of the blocks to destroy.
TEST_F(BlockDescriptionTest, RefusesMissingAndMalformedNumbers)
{
    // The last four words are a brick's own: hit points 1, a second number, the explosive flag 1
    // and the bonus-required flag 0. The cases below are this line cut short or with one word
    // replaced, so it is loaded first to prove that the line itself is accepted.
    const std::string whole = "m t 0 brick.mlf 1 0.5 none none none 1 6 0 1 0 1 0";
    BlockDescription complete;
    ReadBrick(whole, complete);
    EXPECT_EQ(complete.hitPoints, 1);
    EXPECT_TRUE(complete.explosive);
    EXPECT_FLOAT_EQ(complete.textureSpeed, 0.5f);

    // Cutting the line one word earlier moves the complaint to the word that is now first to be
    // missing. A number must use up its whole word, so "1.5" is no hit point count, and "nan" is
    // refused even though many number parsers take it.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"m t 0 brick.mlf 1 0.5 none none none 1 6 0 1 0 1", "the bonus-required flag is missing"},
        {"m t 0 brick.mlf 1 0.5 none none none 1 6 0", "the hit points is missing"},
        {"m t 0 brick.mlf 1 0.5 none none none 1 6", "the particle systems count is missing"},
        {"m t 0 brick.mlf 1", "the texture speed is missing"},
        {"m t", "the pack textures flag is missing"},
        {"m t 0 brick.mlf one 0.5 none none none 1 6 0 1 0 1 0", "the texture frames count \"one\" is not a number"},
        {"m t 0 brick.mlf 1 fast none none none 1 6 0 1 0 1 0", "the texture speed \"fast\" is not a number"},
        {"m t 0 brick.mlf 1 nan none none none 1 6 0 1 0 1 0", "the texture speed \"nan\" is not a number"},
        {"m t 0 brick.mlf 1 0.5 none none none 1 6 0 1.5 0 1 0", "the hit points \"1.5\" is not a number"},
        {"m t 0 brick.mlf 1 0.5 none none none 1 6 0 99999999999 0 1 0", "the hit points 99999999999 is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        BlockDescription description;
        try {
            ReadBrick(c.text, description);
            ADD_FAILURE() << "accepted";
        } catch (const VantorEngine::FileError& error) {
            EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
        }
    }
    // The other kinds' own numbers too.
    for (const auto& [kind, text] : std::vector<std::pair<Corvalid::BlockKind, std::string>>{
             {Corvalid::KindTeleport, "m t 0 t.mlf 1 0 none none none 0 0 0"},
             {Corvalid::KindChest, "m t 0 c.mlf 1 0 none none none 0 0 0 2 6 3 glow.mlf none none"}}) {
        SCOPED_TRACE(text);
        WriteRaw("data/blocks/" + BlockDescription::KindFolder(kind) + "/custom.ini", text);
        BlockDescription description;
        EXPECT_THROW(description.Load(&files, "custom", kind, true), VantorEngine::FileError);
    }
}

// Refused are a ".." between separators, a drive letter and a leading slash of either sort. Dots
// inside a name, as in "a.b.c", are fine, and an empty name is accepted.
TEST(DataNameTest, RefusesNamesThatLeaveTheDataFolder)
{
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"lagoon", true},     {"blocks\\bricks\\red.jpg", true},
                 {"a.b.c", true},      {"", true},
                 {"..", false},        {"x\\..\\..\\y", false},
                 {"c:\\x", false},     {"D:x", false},
                 {"\\windows", false}, {"/etc/passwd", false}};
    for (const auto& c : cases)
        EXPECT_EQ(Corvalid::DataName::IsSafe(c.name), c.safe) << c.name;
}

TEST_F(BlockDescriptionTest, DatabaseSortsEachKindAndMatchesByKindOrderThenName)
{
    // The files are written out of order and with capitals to show the sorting and the
    // lower-casing. The text "x" is no complete description, so the kind and name expected below
    // can come only from the folder and the file name.
    for (const char* file : {"data/blocks/bricks/Brick_Hard.ini", "data/blocks/bricks/brick.ini",
                             "data/blocks/teleports/tele.ini", "data/blocks/chests/b.ini"})
        WriteRaw(file, "x");
    Corvalid::BlockDatabase database;
    database.Load(&files);
    ASSERT_EQ(database.entries.size(), 4u);
    EXPECT_EQ(database.entries[0].name, "brick");
    EXPECT_EQ(database.entries[1].name, "brick_hard");
    EXPECT_EQ(database.entries[2].name, "tele");
    EXPECT_EQ(database.entries[3].kind, Corvalid::KindChest);
    // Find takes the first entry whose name occurs within the word asked for. Both "brick" and
    // "brick_hard" occur in "brick_hard_01", and "brick" sorts first, so the shorter name wins
    // over the closer match.
    EXPECT_EQ(database.Find("brick_hard_01")->name, "brick");
    // An earlier kind's entry that is a substring wins over a later kind.
    EXPECT_EQ(database.Find("teleb")->kind, Corvalid::KindTeleport);
    // None of the four names, not even the one-letter "b", occurs in "fish", and a failed search
    // gives null. Callers must check for it.
    EXPECT_EQ(database.Find("fish"), nullptr);
}

} // namespace PlayfieldTests

namespace PlayfieldTests {

// Only a low-poly model and a high texture are written, so each setting finds one detailed or
// plain file present and the other absent. The two path objects differ only in the detail switch;
// the 3 is the pack number that turns up as "pack3" below.
TEST_F(BlockDescriptionTest, PathRulesPreferTheDetailedFilesThatExist)
{
    WriteRaw("data/models/blocks/low-poly/bricks/brick.mlf", "x");
    WriteRaw("data/textures/blocks/bricks/shadow_high.jpg", "x");
    const Corvalid::BlockPaths detailed(&files, true, 3);
    const Corvalid::BlockPaths plain(&files, false, 3);
    // With detail on and no high-poly model, the common one is used even
    // though a low-poly one exists.
    EXPECT_EQ(detailed.ModelPath("bricks", "brick.mlf"), "blocks\\common\\bricks\\brick.mlf");
    EXPECT_EQ(plain.ModelPath("bricks", "brick.mlf"), "blocks\\low-poly\\bricks\\brick.mlf");
    BlockDescription description;
    description.textureFolder = "bricks";
    EXPECT_EQ(detailed.TexturePath(description, "shadow"), "blocks\\bricks\\shadow_high.jpg");
    // The high file exists here too, but without detail it is passed over for the common name.
    // TexturePath adds the extension itself, while the pack path below takes a name that already
    // has one.
    EXPECT_EQ(plain.TexturePath(description, "shadow"), "blocks\\bricks\\shadow.jpg");
    // "none" in any case, like an empty name, means no texture and gives an empty path.
    EXPECT_EQ(plain.TexturePath(description, "NoNe"), "");
    EXPECT_EQ(plain.TexturePath(description, ""), "");
    EXPECT_EQ(plain.PackTexturePath(description, "red.jpg"), "blocks\\bricks\\red.jpg");
    description.packTextures = true;
    // PackTexturePath gives "none" no special meaning and treats it as a file name, so a caller
    // has to deal with that word first.
    EXPECT_EQ(plain.PackTexturePath(description, "none"), "blocks\\bricks\\pack3\\none");
}

} // namespace PlayfieldTests
