/*
 * Keeps a registry of keys and string values in two text files, one for each root. Lines hold
 * tab-separated escaped fields: K with a path for a key without values, V with path, name, type
 * and data for a value. Nothing is cached: a lookup parses the whole file into a Tree, and a
 * change alters that tree and writes all of it back. SetRegistryFiles must come first; with no
 * file name set, keys and values are not found and changes fail.
 */
#include "platform/registry/Registry.h"

#include "platform/folders/Folders.h"
#include "platform/folders/SafeFileWriter.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace platform {

namespace {

// Guards both file names and is held across a whole load, change and save, so that two threads
// cannot overwrite each other's changes. It is not recursive: the public functions take it, and
// the helpers here rely on that.
std::mutex registryMutex;
std::string machineFile;
std::string userFile;

// The name keeps its spelling, while the map holding it uses the lower-case form. WriteString
// stores type "S"; values of other types survive a load and save but ReadString refuses them.
struct Value {
    std::string name;
    std::string type;
    std::string data;
};

struct Key {
    std::string path;                    // as first written
    std::map<std::string, Value> values; // by lower-case name
};

using Tree = std::map<std::string, Key>; // by lower-case normalised path

// Folds ASCII letters only and ignores the runtime locale, so the same name gives the same map key
// whatever SetRuntimeLocale has chosen. Other bytes stay as they are.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "A\\B\" and "A\B" are the same key: empty names between backslashes are dropped.
std::vector<std::string> Names(const std::string& path)
{
    std::vector<std::string> names;
    std::string name;
    for (char c : path) {
        if (c == '\\') {
            if (!name.empty())
                names.push_back(name);
            name.clear();
        } else {
            name += c;
        }
    }
    if (!name.empty())
        names.push_back(name);
    return names;
}

// Joins the first count names; count must not exceed the number of names.
std::string Join(const std::vector<std::string>& names, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            path += '\\';
        path += names[i];
    }
    return path;
}

// Tabs and line ends separate fields and records, so inside a field they are written as codes: a
// tab becomes "%09". The percent sign is coded too, as "%25", or Unescape would take a literal
// "%09" for a tab.
std::string Escape(const std::string& text)
{
    std::string out;
    // Unsigned, so that bytes from 0x80 up are not negative and do not pass for control
    // characters.
    for (unsigned char c : text) {
        if (c == '%' || c < 0x20 || c == 0x7F) {
            // Room for the percent sign, two digits and the terminating null.
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign without two hex digits after it is kept as plain text.
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits first and unescapes afterwards, so a coded tab stays inside its field. The result has one
// field more than the line has tabs; an empty line gives a single empty field.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == '\t') {
            fields.push_back(Unescape(field));
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(Unescape(field));
    return fields;
}

const std::string& FileOf(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? machineFile : userFile;
}

// Adds the missing ancestors as well: "A\B\C" enters "A", "A\B" and "A\B\C". The returned
// reference stays valid while other keys are added, because std::map does not move its elements.
Key& AddKey(Tree& tree, const std::string& path)
{
    std::vector<std::string> names = Names(path);
    Key* key = nullptr;
    for (std::size_t count = 1; count <= names.size(); ++count) {
        std::string partial = Join(names, count);
        Key& entry = tree[Lower(partial)];
        // An empty path marks a new entry; an existing key keeps the spelling it was first given.
        if (entry.path.empty())
            entry.path = partial;
        key = &entry;
    }
    // A path without names gets an entry whose own path stays empty, which Save skips.
    return key ? *key : tree[""];
}

// Why a file that is there cannot be read; empty when it can, or when there
// is no such file (an empty root).
std::string ReasonUnreadable(const std::string& file)
{
    return file.empty() ? std::string() : platform::UnreadableReason(file);
}

Tree Load(RegistryRoot root)
{
    Tree tree;
    const std::string& file = FileOf(root);
    if (file.empty())
        return tree;
    // Nothing is read from what is no file, checked on what is read: a pipe
    // would block the reader.
    std::string reason;
    std::FILE* in = OpenFileToRead(file, reason);
    if (!in)
        return tree;
    std::string text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        text.append(buffer, got);
    std::fclose(in);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Accepts files with CR LF line ends. A carriage return belonging to the data is written
        // as "%0D", so it is not lost here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields = Fields(line);
        // Lines of any other shape are ignored, and being absent from the tree they are not
        // written by the next Save.
        if (fields.size() == 2 && fields[0] == "K") {
            AddKey(tree, fields[1]);
        } else if (fields.size() == 5 && fields[0] == "V") {
            Key& key = AddKey(tree, fields[1]);
            // Where two lines name the same value, the later one wins.
            key.values[Lower(fields[2])] = Value{fields[2], fields[3], fields[4]};
        }
    }
    return tree;
}

// Writes the whole root beside the target and puts it in place in one step,
// so that a crash never leaves a registry file half written.
bool Save(RegistryRoot root, const Tree& tree)
{
    const std::string& file = FileOf(root);
    // A file that could not be read was read as empty: writing the tree now
    // would lose every value it holds.
    if (file.empty() || !ReasonUnreadable(file).empty())
        return false;
    std::ostringstream out;
    for (const auto& entry : tree) {
        const Key& key = entry.second;
        if (key.path.empty())
            continue;
        // A key with values needs no K line, as loading its V lines creates it again through
        // AddKey.
        if (key.values.empty())
            out << "K\t" << Escape(key.path) << '\n';
        for (const auto& named : key.values) {
            const Value& value = named.second;
            out << "V\t" << Escape(key.path) << '\t' << Escape(value.name) << '\t' << Escape(value.type) << '\t'
                << Escape(value.data) << '\n';
        }
    }
    return SafeFileWriter::Save(file, out.str());
}

// The pointer leads into the tree and lasts only as long as it does. Null also for the root, so
// callers that accept the root test for it beforehand.
const Key* FindKey(const Tree& tree, const std::string& path)
{
    std::vector<std::string> names = Names(path);
    if (names.empty())
        return nullptr;
    auto found = tree.find(Lower(Join(names, names.size())));
    return found == tree.end() ? nullptr : &found->second;
}

} // namespace

void SetRegistryFiles(const std::string& machineRootFile, const std::string& userRootFile)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    machineFile = machineRootFile;
    userFile = userRootFile;
}

bool Registry::ReadString(RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                          std::string& value)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    Tree tree = Load(root);
    const Key* key = FindKey(tree, keyPath);
    if (!key)
        return false;
    auto found = key->values.find(Lower(valueName));
    // A missing value and one of another type fail alike, leaving the caller's string untouched.
    if (found == key->values.end() || found->second.type != "S")
        return false;
    value = found->second.data;
    return true;
}

bool Registry::KeyExists(RegistryRoot root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    // The root exists even when it has no file.
    if (Names(keyPath).empty())
        return true;
    Tree tree = Load(root);
    return FindKey(tree, keyPath) != nullptr;
}

bool Registry::CreateKey(RegistryRoot root, const std::string& keyPath)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    if (Names(keyPath).empty())
        return true; // the root itself
    Tree tree = Load(root);
    // An existing key succeeds without the file being written.
    if (FindKey(tree, keyPath))
        return true;
    AddKey(tree, keyPath);
    return Save(root, tree);
}

bool Registry::WriteString(RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                           const std::string& value)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    Tree tree = Load(root);
    // Does not create keys: CreateKey has to come first.
    if (!FindKey(tree, keyPath))
        return false;
    // The key is known to exist, so this only fetches a reference that can be changed.
    Key& key = AddKey(tree, keyPath);
    Value& entry = key.values[Lower(valueName)];
    // Overwriting a value under another letter case keeps its first spelling.
    if (entry.name.empty())
        entry.name = valueName;
    entry.type = "S";
    entry.data = value;
    return Save(root, tree);
}

std::string Registry::UnreadableReason(RegistryRoot root)
{
    std::lock_guard<std::mutex> lock(registryMutex);
    return ReasonUnreadable(FileOf(root));
}

} // namespace platform
