// The local headers, central directory and end record of a zip archive, little-endian.
#include "assets/TinyZip.h"

namespace moto::test {
namespace {

// Builds a zip archive in memory in one pass over the entries. Each entry's local header, name and
// bytes go straight to the output, while its central directory record gathers in a second string,
// which is appended after the last entry and followed by the end record. All numbers go through
// put16 and put32, low byte first. The checksum is the CRC-32 that zip uses, worked out bit by bit
// without a table.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string tinyZip(const std::vector<TinyZipEntry>& entries) {
    std::string out;
    std::string central;
    for (const TinyZipEntry& e : entries) {
        // Taken before the header is written, because the central record must point at that
        // header's first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        // XOR with a nonzero constant can never give back the true checksum. Both headers get the
        // same value, so they still agree with each other.
        const std::uint32_t crc = crc32(e.bytes) ^ (e.wrongChecksum ? 0x5A5A5A5Au : 0u);
        const auto size = static_cast<std::uint32_t>(e.bytes.size());
        const auto nameLength = static_cast<std::uint32_t>(e.name.size());
        put32(out, 0x04034b50);
        put16(out, 20);    // version needed
        put16(out, 0);     // flags
        put16(out, 0);     // stored
        put16(out, 0);     // time
        put16(out, 0x21);  // 1980-01-01
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, nameLength);
        put16(out, 0);
        out += e.name;
        out += e.bytes;

        put32(central, 0x02014b50);
        put16(central, 20);  // made by
        put16(central, 20);  // needed
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, size);
        put32(central, size);
        put16(central, nameLength);
        put16(central, 0);  // extra
        put16(central, 0);  // comment
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += e.name;
    }
    const auto centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

}  // namespace moto::test
