/*
 * Turns the text of a level into a LevelSource in one pass, line by line. ReadFile loads the file
 * and passes it to Parse, which leaves the work to a Parser that holds only the file name for its
 * error messages. Settings lines fill fields of the level, legend lines are remembered by letter,
 * and grid and block lines append to the level's blocks in the order of the text. A legend must
 * therefore stand above the grids that use it. The first line that cannot be read ends the pass
 * with a LevelSourceError, so no partly filled level is returned.
 */
#include "tools/contentkit/levels/LevelSource.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace ContentKit {

namespace {

// Cuts at the first "//" wherever it stands, so no value can hold two slashes in a row. Trailing
// blanks go too, and the '\r' of a CRLF file, which would keep "end" from matching; leading blanks
// stay because they count as grid columns.
std::string StripComment(const std::string& line)
{
    const size_t comment = line.find("//");
    std::string text = comment == std::string::npos ? line : line.substr(0, comment);
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// An empty part between two separators is kept, but a separator at the very end adds none: "0;90;"
// gives two parts, "0;;90" gives three. An empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

class Parser {
public:
    Parser(const std::string& file) : file(file) {}

    // Does not return, so the code below a failed check may rely on the value being good.
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw LevelSourceError(file + ":" + std::to_string(line) + ": " + what);
    }

    float Number(const std::string& word, int line) const
    {
        char* end = nullptr;
        // strtof stops at the first character it cannot use, so "12x" leaves end at 'x' and is
        // refused. An empty word leaves end on its '\0' and needs the separate test.
        const float value = std::strtof(word.c_str(), &end);
        if (word.empty() || *end != '\0')
            Fail(line, "\"" + word + "\" is not a number");
        // Refuses "inf" and "nan", which strtof accepts, and values such as 1e999 that overflow to
        // infinity.
        if (!std::isfinite(value))
            Fail(line, "\"" + word + "\" is not a finite number");
        return value;
    }

    int32_t Integer(const std::string& word, int line) const
    {
        const float value = Number(word, line);
        // The cast drops the fraction, so only a whole value survives the round trip: "2.0" passes
        // as 2, "2.5" becomes 2 and fails.
        if (value != static_cast<float>(static_cast<int32_t>(value)))
            Fail(line, "\"" + word + "\" is not a whole number");
        return static_cast<int32_t>(value);
    }

    // Applies one option word to the block. Flags must stand alone; a word that fits no branch,
    // such as "fixed=1" or "name=", ends in the last one and fails.
    void Option(SourceBlock& block, const std::string& option, int line) const
    {
        const size_t equals = option.find('=');
        const std::string key = option.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
        if (key == "fixed" && equals == std::string::npos) {
            block.fixed = true;
        } else if (key == "open" && equals == std::string::npos) {
            block.open = true;
        } else if (key == "name" && !value.empty()) {
            block.name = value;
        } else if (key == "on" && !value.empty()) {
            block.on = Split(value, ',');
        } else if (key == "bonus") {
            block.bonus = LevelSourceReader::BonusIndex(value);
            if (block.bonus < 0)
                Fail(line, "unknown bonus \"" + value + "\"");
        } else if (key == "channel") {
            block.channel = Integer(value, line);
            if (block.channel < 0 || block.channel > 3)
                Fail(line, "teleport channel " + value + " outside 0 .. 3");
        } else if (key == "texture" && !value.empty()) {
            block.texture = value;
        } else if (key == "opacity" && !value.empty()) {
            block.opacity = value;
        } else if (key == "path" && !value.empty()) {
            // Points are appended, so a second path option on the same block lengthens its path.
            // Their number is not compared with level.frames here, since a frames line may still
            // follow.
            for (const std::string& point : Split(value, ';')) {
                const std::vector<std::string> xyz = Split(point, ',');
                if (xyz.size() != 3)
                    Fail(line, "a path point needs x,y,z: \"" + point + "\"");
                block.path.push_back({Number(xyz[0], line), Number(xyz[1], line), Number(xyz[2], line)});
            }
        } else if (key == "turn" && !value.empty()) {
            for (const std::string& angle : Split(value, ';'))
                block.turn.push_back(Number(angle, line));
        } else {
            Fail(line, "unknown block option \"" + option + "\"");
        }
    }

    LevelSource Parse(const std::string& text)
    {
        LevelSource level;
        level.file = file;
        std::map<char, SourceBlock> legend;
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        while (std::getline(in, raw)) {
            ++line;
            const std::string content = StripComment(raw);
            std::istringstream words(content);
            std::vector<std::string> w;
            for (std::string word; words >> word;)
                w.push_back(word);
            if (w.empty())
                continue;
            const std::string& key = w[0];
            // The count leaves out the key and is exact: need(1) wants two words, so a file name
            // with a blank in it is refused.
            const auto need = [&](size_t count) {
                if (w.size() != count + 1)
                    Fail(line, "\"" + key + "\" takes " + std::to_string(count) + " value(s)");
            };
            if (key == "field") {
                need(1);
                level.field = w[1];
            } else if (key == "environment") {
                need(1);
                level.environment = w[1];
            } else if (key == "plants") {
                need(1);
                level.plants = w[1];
            } else if (key == "lighting") {
                need(1);
                level.lighting = w[1];
            } else if (key == "texture_pack") {
                need(1);
                level.texturePack = Integer(w[1], line);
            } else if (key == "rocket_threshold") {
                need(1);
                level.rocketThreshold = Integer(w[1], line);
            } else if (key == "reference_time") {
                need(1);
                level.referenceTime = Number(w[1], line);
            } else if (key == "frames") {
                need(1);
                const int32_t frames = Integer(w[1], line);
                // Must come before the cast to unsigned, which would turn -1 into 4294967295.
                if (frames < 0)
                    Fail(line, "negative frames count");
                level.frames = static_cast<uint32_t>(frames);
            } else if (key == "speed") {
                need(1);
                level.speed = Number(w[1], line);
            } else if (key == "legend") {
                if (w.size() < 3)
                    Fail(line, "\"legend\" takes a letter, a type and block options");
                // A grid reads '.' as an empty cell, so a legend for it could not take effect.
                if (w[1].size() != 1 || w[1][0] == '.')
                    Fail(line, "a legend letter is one character other than '.'");
                // The letter's blocks take the options given here; a name
                // would be given to many blocks at once.
                SourceBlock block;
                block.type = w[2];
                for (size_t i = 3; i < w.size(); ++i) {
                    if (w[i].rfind("name=", 0) == 0)
                        Fail(line, "a legend letter cannot give its blocks a name");
                    Option(block, w[i], line);
                }
                // A letter given again replaces its former block for the grids below; blocks
                // already placed are copies and keep their options.
                legend[w[1][0]] = block;
            } else if (key == "grid") {
                need(5);
                const float left = Number(w[1], line), top = Number(w[2], line);
                const float dx = Number(w[3], line), dy = Number(w[4], line), z = Number(w[5], line);
                int row = 0;
                bool ended = false;
                // Reads on from the same stream, so the outer loop resumes after "end". The line
                // number is counted here too, or later messages would name the wrong line.
                while (std::getline(in, raw)) {
                    ++line;
                    // A blank or comment-only line inside a grid is not skipped: it has no cells
                    // but still moves the next row down.
                    const std::string cells = StripComment(raw);
                    if (cells == "end") {
                        ended = true;
                        break;
                    }
                    for (size_t column = 0; column < cells.size(); ++column) {
                        const char cell = cells[column];
                        if (cell == '.' || cell == ' ')
                            continue;
                        const auto found = legend.find(cell);
                        if (found == legend.end())
                            Fail(line, std::string("letter '") + cell + "' has no legend");
                        SourceBlock block = found->second;
                        // With "grid -60 60 12 8 0", column 5 of row 1 lies at x = -60 + 12 * 5 =
                        // 0 and y = 60 - 8 * 1 = 52. Empty cells count as columns.
                        block.position = {left + dx * static_cast<float>(column), top - dy * static_cast<float>(row),
                                          z};
                        block.line = line;
                        level.blocks.push_back(block);
                    }
                    ++row;
                }
                if (!ended)
                    Fail(line, "grid without \"end\"");
            } else if (key == "block") {
                if (w.size() < 5)
                    Fail(line, "\"block\" takes a type and x y z");
                SourceBlock block;
                block.type = w[1];
                block.position = {Number(w[2], line), Number(w[3], line), Number(w[4], line)};
                block.line = line;
                // Options start at the sixth word. Unlike a legend, a single block may take name=
                // here.
                for (size_t i = 5; i < w.size(); ++i)
                    Option(block, w[i], line);
                level.blocks.push_back(block);
            } else {
                Fail(line, "unknown line \"" + key + "\"");
            }
        }
        return level;
    }

private:
    std::string file;
};

} // namespace

// The place in the table is the bonus number, so "life" is 0 and "rocket" 9; reordering the names
// would change what existing sources mean. The match is case-sensitive.
int32_t LevelSourceReader::BonusIndex(const std::string& name)
{
    static const char* const names[10] = {"life",  "bat_increase", "bat_decrease", "speed_up", "slow_down",
                                          "split", "super",        "barrier",      "torpedo",  "rocket"};
    for (int32_t i = 0; i < 10; ++i)
        if (name == names[i])
            return i;
    return -1;
}

LevelSource LevelSourceReader::Parse(const std::string& text, const std::string& file)
{
    return Parser(file).Parse(text);
}

// The path also serves as the file name in messages. An empty file is no error: it gives a level
// with the default settings and no blocks.
LevelSource LevelSourceReader::ReadFile(const std::string& hostPath)
{
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        throw LevelSourceError(hostPath + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), hostPath);
}

} // namespace ContentKit
