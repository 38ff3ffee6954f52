/*
 * Keeps a test's files in a folder of its own under the system's temporary folder: the constructor
 * makes it, the destructor deletes it, and Write and Read move whole files in and out byte for
 * byte.
 */
#include "tests/support/TempFolder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace TestSupport {

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    std::ostringstream name;
    // The random number keeps processes that run side by side apart, the counter the folders of
    // one process.
    name << "saltmere-test-" << seed() << "-" << counter++;
    path = (fs::temp_directory_path() / name.str()).string();
    fs::create_directories(path);
}

TempFolder::~TempFolder()
{
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the process.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string full = File(name);
    // A name may hold subfolders, which the stream would not create itself.
    fs::create_directories(fs::path(full).parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempFolder::Read(const std::string& name) const
{
    std::ifstream in(File(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace TestSupport
