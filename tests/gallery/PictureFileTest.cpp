// The gallery's picture reader against crafted files, and the scaling it does while decoding.
#include "gallery/ManyScanJpeg.h"
#include "platform/gallery/PictureFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace moto {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Checks the picture reader by writing small valid files, damaging or renaming them, and reading
// them back. Solid pictures go through the fixture's made() to become files. The byte helpers then
// load such a file, cut or patch it and store the result under a new name in the fixture's folder.
// Each read either yields a picture whose size and colours are compared, or yields none and leaves
// a reason in the error string, which the tests search for a telling phrase.
Picture solid(int width, int height, std::array<std::uint8_t, 4> colour) {
    Picture p;
    p.width = width;
    p.height = height;
    for (int i = 0; i < width * height; ++i) p.rgba.insert(p.rgba.end(), colour.begin(), colour.end());
    return p;
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty vector.
Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces an existing file. The stream closes on return, so a reader called next sees all the
// bytes.
void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The CRC-32 that PNG chunks carry: it starts from all ones, takes the bits of each byte lowest
// first and inverts the result. It lets a test alter a header and still leave a matching checksum.
std::uint32_t crc32(const unsigned char* data, std::size_t n) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first, as PNG stores its integers: 100000 becomes 00 01
// 86 a0. The buffer must already reach at + 4.
void putBigEndian(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

class PictureFileTest : public testing::Test {
protected:
    // The folder name carries the process id, so parallel test processes do not wipe each other's
    // files.
    PictureFileTest() : dir(fs::temp_directory_path() / ("moto-pictures-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PictureFileTest() override { fs::remove_all(dir); }

    // Writes the picture and returns its path. A failed write is recorded as a test failure but
    // the path still comes back, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    fs::path made(const std::string& name, const Picture& picture) {
        std::string error;
        const fs::path file = dir / name;
        EXPECT_TRUE(PictureFile::write(file, picture, error)) << error;
        return file;
    }

    fs::path dir;
};

TEST_F(PictureFileTest, PngAndJpegLoadByTheirContentWhateverTheirName) {
    const Picture orange = solid(40, 30, {240, 120, 20, 255});
    struct Case {
        const char* written;
        const char* renamed;  // the name the player's file has
    };
    // The first name decides what is written, the second is what the reader sees. The last case
    // puts JPEG content behind a .PNG name, which a reader going by extension would fail on.
    for (auto [written, renamed] :
         {Case{"a.png", "a.png"}, Case{"b.jpg", "b.jpeg"}, Case{"c.jpg", "c.PNG"}}) {
        SCOPED_TRACE(renamed);
        fs::path file = made(written, orange);
        fs::rename(file, dir / renamed);
        std::string error;
        auto picture = PictureFile::read(dir / renamed, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->width, 40);
        EXPECT_EQ(picture->height, 30);
        // Asserted rather than expected, because the checks below index into the pixels.
        ASSERT_TRUE(picture->valid());
        // JPEG is lossy: near the colour is enough.
        EXPECT_NEAR(picture->rgba[0], 240, 6);
        EXPECT_NEAR(picture->rgba[1], 120, 6);
        EXPECT_NEAR(picture->rgba[2], 20, 6);
        // JPEG stores no alpha, so the reader has to fill in full opacity. That value is exact
        // even where the colours are not.
        EXPECT_EQ(picture->rgba[3], 255);
    }
}

TEST_F(PictureFileTest, BrokenOrForbiddenFilesGiveOneReasonAndNoPicture) {
    // The two good files are made once. The cases below work on copies of their bytes, so no case
    // sees another's damage.
    const fs::path png = made("good.png", solid(64, 64, {10, 200, 90, 255}));
    const fs::path jpeg = made("good.jpg", solid(64, 64, {10, 200, 90, 255}));
    const Bytes pngBytes = readBytes(png);
    const Bytes jpegBytes = readBytes(jpeg);

    struct Case {
        const char* what;
        // A function, so that each file is made just before it is read and a failure falls under
        // that case's trace.
        std::function<fs::path()> make;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a truncated PNG",
         [&] {
             writeBytes(dir / "cut.png", Bytes(pngBytes.begin(), pngBytes.begin() + pngBytes.size() / 2));
             return dir / "cut.png";
         },
         "cut short"},
        {"a PNG cut inside its header",
         [&] {
             // Twenty bytes are the 8-byte signature, the chunk's length and type, and the width;
             // the height is already missing.
             writeBytes(dir / "stub.png", Bytes(pngBytes.begin(), pngBytes.begin() + 20));
             return dir / "stub.png";
         },
         "cut short"},
        {"a PNG that declares 100000 x 100000 pixels",
         [&] {
             Bytes b = pngBytes;  // IHDR's data starts at byte 16, its CRC follows at 29
             putBigEndian(b, 16, 100000);
             putBigEndian(b, 20, 100000);
             // The checksum covers the 4-byte type and 13 data bytes, 17 from byte 12. It is
             // renewed so that the declared size is the reason for refusal and not a wrong
             // checksum.
             putBigEndian(b, 29, crc32(b.data() + 12, 17));
             writeBytes(dir / "huge.png", b);
             return dir / "huge.png";
         },
         "100000 x 100000 pixels, larger than 4096 x 4096"},
        {"a real picture one pixel too wide",
         [&] {
             // The limit is per side: 4097 x 1 holds few pixels and is still refused, one past
             // 4096.
             return made("wide.png", solid(4097, 1, {0, 0, 0, 255}));
         },
         "4097 x 1"},
        {"a PNG whose pixels are damaged",
         [&] {
             Bytes b = pngBytes;
             // The header chunk ends at byte 33 and the next chunk's length and type at 41, so 45
             // lies inside that chunk's data. The last 16 bytes, a checksum and the 12-byte end
             // chunk, stay intact, which makes the file damaged rather than cut short. XOR with a
             // non-zero value changes each byte it touches.
             for (std::size_t i = 45; i < b.size() - 16; ++i) b[i] ^= 0x5a;
             writeBytes(dir / "noise.png", b);
             return dir / "noise.png";
         },
         "damaged"},
        {"a zero-size file",
         [&] {
             writeBytes(dir / "empty.png", {});
             return dir / "empty.png";
         },
         "empty"},
        {"a JPEG with a bad header",
         [&] {
             // The start marker, then a frame header whose length cannot hold its fields.
             Bytes b = {0xff, 0xd8, 0xff, 0xc0, 0x00, 0x02};
             // The good file follows without its own two-byte start marker, so the inserted frame
             // header is the one thing wrong.
             b.insert(b.end(), jpegBytes.begin() + 2, jpegBytes.end());
             writeBytes(dir / "header.jpg", b);
             return dir / "header.jpg";
         },
         "JPEG is damaged"},
        {"a truncated JPEG",
         [&] {
             writeBytes(dir / "cut.jpg",
                        Bytes(jpegBytes.begin(), jpegBytes.begin() + jpegBytes.size() * 2 / 3));
             return dir / "cut.jpg";
         },
         "cut short"},
        {"a text file named .png",
         [&] {
             std::ofstream(dir / "notes.png") << "not a picture at all\n";
             return dir / "notes.png";
         },
         "neither a PNG nor a JPEG"},
        {"a file over 16 MB",
         [&] {
             const fs::path big = dir / "big.png";
             writeBytes(big, pngBytes);
             // Growing the file to 17 MiB pads it with zeros behind a valid PNG, so its size alone
             // is what gets it refused.
             fs::resize_file(big, 17u << 20);
             return big;
         },
         "more than the 16.0 MB"},
        {"a directory",
         [&] {
             fs::create_directories(dir / "folder.png");
             return dir / "folder.png";
         },
         "folder"},
        {"a missing file", [&] { return dir / "gone.png"; }, "no such file"},
        {"a device", [] { return fs::path("/dev/null"); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(PictureFile::read(c.make(), error), nullptr);
        // A phrase is searched for, so the rest of the message may change without breaking the
        // test.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(PictureFileTest, LargePicturesAreAveragedDownWhileTheyDecode) {
    // Left third red, the rest blue, 2100 x 900: three to one gives 700 x 300 with a clean edge.
    Picture p = solid(2100, 900, {0, 0, 255, 255});
    for (int y = 0; y < p.height; ++y) {
        // Columns 0 to 698 are red. 699 is 3 x 233, so the colour edge falls exactly between two
        // output pixels and no average mixes red with blue.
        for (int x = 0; x < 699; ++x) {
            std::uint8_t* px =
                &p.rgba[(static_cast<std::size_t>(y) * 2100 + static_cast<std::size_t>(x)) * 4];
            px[0] = 255, px[2] = 0;
        }
    }
    const fs::path file = made("wide.png", p);
    std::string error;
    auto picture = PictureFile::read(file, error);
    ASSERT_TRUE(picture) << error;
    // Halving would leave 1050 columns, more than the 1024 that the JPEG test below allows, so the
    // factor is three.
    EXPECT_EQ(picture->width, 700);
    EXPECT_EQ(picture->height, 300);
    const auto at = [&](int x) { return &picture->rgba[static_cast<std::size_t>(x) * 4]; };
    EXPECT_EQ(at(0)[0], 255);
    EXPECT_EQ(at(232)[0], 255);
    // Pixel 233 covers source columns 699 (blue), 700 and 701... all blue; 232 covers 696-698, red.
    EXPECT_EQ(at(233)[0], 0);
    EXPECT_EQ(at(233)[2], 255);

    // Sides that do not divide evenly average what is there.
    const fs::path odd = made("odd.png", solid(5, 5, {90, 90, 90, 255}));
    // Five columns into at most two takes a factor of three: one output pixel covers columns 0-2,
    // the next just 3-4.
    auto small = PictureFile::read(odd, error, PictureLimits{.maxDecodedSide = 2});
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->width, 2);
    EXPECT_EQ(small->height, 2);
    EXPECT_EQ(small->rgba.back() - 0, 255);
    // This is the blue of the last pixel, whose block holds 2 x 2 source pixels. Dividing their
    // sum by a full block of nine would give 40 instead of 90.
    EXPECT_EQ(small->rgba[small->rgba.size() - 2], 90);
}

TEST_F(PictureFileTest, JpegsScaleInTheDecoderToo) {
    const fs::path file = made("photo.jpg", solid(2048, 1024, {30, 60, 200, 255}));
    std::string error;
    auto picture = PictureFile::read(file, error);
    ASSERT_TRUE(picture) << error;
    // A range and not one size, so the test does not depend on which reduction the JPEG decoder
    // picks, provided the longer side ends between 512 and 1024.
    EXPECT_LE(std::max(picture->width, picture->height), 1024);
    EXPECT_GE(std::max(picture->width, picture->height), 512);
    EXPECT_NEAR(picture->rgba[2], 200, 6);
}

TEST_F(PictureFileTest, AJpegWithMoreScansThanAnyCameraWritesIsRefusedBeforeItsWorkIsDone) {
    struct Case {
        int side;
        int scans;
        bool loads;
    };
    // 100,000 scans of 4096 x 4096 took a minute and a half to decode; refused, it takes a scan limit's work.
    for (auto [side, scans, loads] :
         {Case{256, 10, true}, Case{256, 100, true}, Case{256, 101, false}, Case{4096, 100000, false}}) {
        SCOPED_TRACE(std::to_string(side) + " x " + std::to_string(side) + ", " + std::to_string(scans) +
                     " scans");
        const fs::path file = dir / "scans.jpg";
        writeBytes(file, test::manyScanJpeg(side, scans));
        // At about 27 bytes a scan, even 100,000 scans take some 2.7 MB. The file must stay under
        // the size limit, or it would be refused for that and the scan limit would go untested.
        ASSERT_LT(fs::file_size(file), PictureLimits{}.maxFileBytes);
        std::string error;
        auto picture = PictureFile::read(file, error);
        if (loads) {
            ASSERT_TRUE(picture) << error;
            EXPECT_EQ(picture->width, side);
            // The file's coefficients are all zero, and JPEG decoding shifts a zero sample up to
            // 128.
            EXPECT_EQ(picture->rgba[0], 128) << "every block is mid grey";
        } else {
            EXPECT_FALSE(picture);
            EXPECT_NE(error.find("more than 100 scans"), std::string::npos) << error;
        }
    }
}

TEST_F(PictureFileTest, ADecodeAskedToStopGivesUp) {
    // Set before the read begins, so the outcome does not depend on timing. Both formats are tried
    // because each must look at the flag.
    const std::atomic<bool> stop{true};
    for (const char* name : {"a.png", "b.jpg"}) {
        SCOPED_TRACE(name);
        const fs::path file = made(name, solid(64, 64, {1, 2, 3, 255}));
        std::string error;
        EXPECT_FALSE(PictureFile::read(file, error, PictureLimits{}, stop));
        EXPECT_EQ(error, "the decoding was stopped");
    }
}

}  // namespace
}  // namespace moto
