// A hostile progressive JPEG written marker by marker: small, valid, and with as many scans as asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace moto::test {

/// A greyscale progressive JPEG of side × side pixels: one scan with every block's DC (all zero),
/// then `scans - 1` identical AC scans that each say "nothing here" in a few end-of-band runs, 27
/// bytes a scan. Each scan makes the decoder walk every block of the picture again.
inline std::vector<std::uint8_t> manyScanJpeg(int side, int scans) {
    std::vector<std::uint8_t> b = {0xff, 0xd8};
    const auto byte = [](int v) { return static_cast<std::uint8_t>(v & 0xff); };
    const auto marker = [&](std::uint8_t code, const std::vector<std::uint8_t>& body) {
        const std::size_t length = body.size() + 2;
        b.insert(b.end(), {0xff, code, byte(static_cast<int>(length >> 8)), byte(static_cast<int>(length))});
        b.insert(b.end(), body.begin(), body.end());
    };
    std::vector<std::uint8_t> quantisation(65, 1);
    quantisation[0] = 0x00;  // 8-bit table 0
    marker(0xdb, quantisation);
    marker(0xc2, {8, byte(side >> 8), byte(side), byte(side >> 8), byte(side), 1, 1, 0x11, 0});
    // Each Huffman table has one code, the bit 0: DC "no difference", AC "end of band, run of 2^14+".
    std::vector<std::uint8_t> dc(17, 0);
    dc[0] = 0x00, dc[1] = 1;
    dc.push_back(0x00);
    marker(0xc4, dc);
    std::vector<std::uint8_t> ac(17, 0);
    ac[0] = 0x10, ac[1] = 1;
    ac.push_back(0xe0);
    marker(0xc4, ac);

    const std::size_t blocks =
        static_cast<std::size_t>((side + 7) / 8) * static_cast<std::size_t>((side + 7) / 8);
    marker(0xda, {1, 1, 0x00, 0, 0, 0x00});
    b.insert(b.end(), (blocks + 7) / 8, 0x00);  // one 0 bit a block

    // A run code (0) and its 14 extra bits (all 1) skip 32,767 blocks.
    std::vector<bool> bits;
    for (std::size_t skipped = 0; skipped < blocks; skipped += 32767) {
        bits.push_back(false);
        bits.insert(bits.end(), 14, true);
    }
    while (bits.size() % 8 != 0) bits.push_back(true);
    std::vector<std::uint8_t> emptyScan;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        int v = 0;
        for (std::size_t k = 0; k < 8; ++k) v = v << 1 | (bits[i + k] ? 1 : 0);
        emptyScan.push_back(byte(v));
        if (v == 0xff) emptyScan.push_back(0x00);  // a data 0xff is followed by 0 so it is no marker
    }
    for (int scan = 1; scan < scans; ++scan) {
        marker(0xda, {1, 1, 0x00, 1, 63, 0x00});
        b.insert(b.end(), emptyScan.begin(), emptyScan.end());
    }
    b.insert(b.end(), {0xff, 0xd9});
    return b;
}

}  // namespace moto::test
