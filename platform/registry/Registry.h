#pragma once
// String values under two roots, kept as two small text files: the machine
// root in the installation folder and the user root in the user's
// configuration folder (the caller names both files). Keys are paths of names
// separated by backslashes; key and value names are compared without regard to
// case, and keep the case they were first written with. A file is replaced as a
// whole through a file beside it, so a crash leaves either the old or the new.
//
// File format, one entry a line, fields separated by tabs, '%', tab, CR, LF and
// other control characters written as %XX:
//   K <tab> key path                              a key
//   V <tab> key path <tab> value name <tab> type <tab> value   a value; type "S" is a string
// Lines of any other form are ignored.
#include <string>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Where the two roots are kept; until set, both roots are empty and cannot be written.
void SetRegistryFiles(const std::string& machineRootFile, const std::string& userRootFile);

class Registry {
public:
    // False when the key or the value does not exist or the value is not a string.
    static bool ReadString(RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                           std::string& value);
    static bool KeyExists(RegistryRoot root, const std::string& keyPath);
    // Creates the key and every key above it; true when they exist afterwards.
    static bool CreateKey(RegistryRoot root, const std::string& keyPath);
    // False when the key does not exist or the file cannot be written.
    static bool WriteString(RegistryRoot root, const std::string& keyPath, const std::string& valueName,
                            const std::string& value);
    // Why the root's file, which is there, cannot be read (the system's
    // reason, "Permission denied", or a folder or other non-file in its
    // place); empty when it can be read or is missing.
    // Such a root reads as empty and is never written over.
    static std::string UnreadableReason(RegistryRoot root);
};

} // namespace platform
