// Writes small zip archives byte by byte (stored entries), so tests can also write broken ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moto::test {

struct TinyZipEntry {
    std::string name;
    std::string bytes;
    /// Written as the entry's checksum instead of the true one, when set: damaged contents.
    bool wrongChecksum = false;
};

/// A zip archive of stored (uncompressed) entries, in the given order.
std::string tinyZip(const std::vector<TinyZipEntry>& entries);

}  // namespace moto::test
