#pragma once
// A fresh folder for one test, removed with everything in it afterwards.
#include <string>

namespace TestSupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    // The full path of a name inside the folder.
    std::string File(const std::string& name) const { return path + "/" + name; }
    // Writes bytes to a file inside the folder and returns its full path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Reads a whole file inside the folder (empty when missing).
    std::string Read(const std::string& name) const;

private:
    std::string path;
};

} // namespace TestSupport
