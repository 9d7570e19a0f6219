// Temporary test folders and whole-file reads and writes.
#include "store/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace moto::test {

// Makes a uniquely named folder for a test and deletes it with its contents on destruction, beside
// helpers that carry whole files as raw bytes in strings.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "moto-store-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so path_ is taken after it succeeds.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Passing ec keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace moto::test
