// The asset file layer: a folder and an archive read alike, and bad archives or names are clear errors.
#include "assets/TinyZip.h"
#include "platform/assets/AssetFiles.h"
#include "platform/assets/FolderAssetFiles.h"
#include "platform/assets/ZipAssetFiles.h"
#include "store/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace moto::test {
namespace {

using testing::HasSubstr;

// Checks that asset files read the same from a folder and from a zip archive, and that bad input
// ends in an error text. The tests write their own files into a temporary folder, building
// archives with tinyZip, then open them through AssetFiles or ZipAssetFiles and compare names,
// bytes and messages. Names are held to one rule in both forms: plain, relative and inside the
// assets. The explicit length of 16 on this constant keeps its zero bytes, where a plain C string
// would end.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

/// The same few files as a folder (assets/ under the temp folder) and as an archive beside it.
struct TwoForms {
    // Must stay the first member, since the two paths below are built from it.
    TempDir dir;
    std::filesystem::path folder = dir / "assets";
    std::filesystem::path archive = dir / "assets.zip";
    // Chosen to cover a file directly in a folder, one a level deeper that list("fonts") must
    // leave out, and bytes with zeros that a text-minded reader would cut short.
    std::vector<TinyZipEntry> files = {
        {"scenes/build.json", R"({"scenes": ["menu"]})"},
        {"fonts/Sans.ttf", "not really a font"},
        {"fonts/more/Extra.ttf", "deeper"},
        {"textures/coin.png", kPicture},
    };

    TwoForms() {
        for (const auto& f : files) {
            std::filesystem::create_directories((folder / f.name).parent_path());
            writeBytes(folder / f.name, f.bytes);
        }
        // Outside the assets, where a name with ".." would reach.
        writeBytes(dir / "secret.txt", "keep out");
        // A copy, so that the folder entry goes into the archive only; the tests loop over files
        // and expect to read each of them.
        std::vector<TinyZipEntry> entries = files;
        entries.insert(entries.begin(), {"fonts/", ""});  // a folder entry, as zip tools write them
        writeBytes(archive, tinyZip(entries));
    }
};

TEST(AssetFiles, AFolderAndAnArchiveOfItReadAlike) {
    TwoForms forms;
    std::string error;
    // The same call opens both forms; what lies at the path decides which kind comes back.
    std::unique_ptr<AssetFiles> zip = AssetFiles::open(forms.archive, error);
    ASSERT_NE(zip, nullptr) << error;
    std::unique_ptr<AssetFiles> folder = AssetFiles::open(forms.folder, error);
    ASSERT_NE(folder, nullptr) << error;

    for (const AssetFiles* assets : {folder.get(), zip.get()}) {
        SCOPED_TRACE(assets->origin());
        for (const auto& f : forms.files) {
            SCOPED_TRACE(f.name);
            EXPECT_TRUE(assets->contains(f.name));
            const std::optional<std::string> bytes = assets->read(f.name, error);
            ASSERT_TRUE(bytes.has_value()) << error;
            EXPECT_EQ(*bytes, f.bytes);
        }
        EXPECT_EQ(assets->list("fonts"), std::vector<std::string>{"fonts/Sans.ttf"}) << "its own files only";
        EXPECT_TRUE(assets->list("sounds").empty());

        struct Case {
            const char* name;
            const char* why;
        };
        // "fonts" exists but is a folder, so it is not a file to read. The secret file really
        // exists beside the folder form, so only the check on the name keeps it from being read.
        for (auto [name, why] : {Case{"scenes/gone.json", "no such file"}, Case{"fonts", "no such file"},
                                 Case{"../secret.txt", "not a name inside the assets"},
                                 Case{"/etc/passwd", "not a name inside the assets"},
                                 Case{"scenes/../../secret.txt", "not a name inside the assets"}}) {
            SCOPED_TRACE(name);
            // The string is reused, so it is emptied first; an old message could otherwise satisfy
            // the check on why.
            error.clear();
            EXPECT_FALSE(assets->contains(name));
            EXPECT_FALSE(assets->read(name, error).has_value());
            EXPECT_THAT(error, HasSubstr(why));
        }
    }
}

TEST(ZipAssetFiles, ABadArchiveIsOneClearErrorNotACrash) {
    TempDir dir;
    const std::string good = tinyZip({{"scenes/build.json", "{}"}});
    struct Case {
        const char* label;
        std::optional<std::string> bytes;  // none: no file at all
        const char* why;
    };
    // A zip archive is found through the record at its end, so losing even the last 3 bytes makes
    // it unreadable. The last two cases are readable archives that are refused because nothing
    // usable is left in them.
    const Case cases[] = {
        {"missing", std::nullopt, "no assets folder or archive"},
        {"a text file", std::string("scenes/build.json\n"), "not a readable zip archive"},
        {"empty file", std::string(), "not a readable zip archive"},
        {"cut in half", good.substr(0, good.size() / 2), "not a readable zip archive"},
        {"end record cut", good.substr(0, good.size() - 3), "not a readable zip archive"},
        {"no entries", tinyZip({}), "holds no asset files"},
        {"only escaping names", tinyZip({{"../scenes/build.json", "{}"}}), "holds no asset files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::filesystem::path file = dir / (std::string(c.label) + ".zip");
        if (c.bytes) writeBytes(file, *c.bytes);
        std::string error;
        EXPECT_EQ(AssetFiles::open(file, error), nullptr);
        EXPECT_THAT(error, HasSubstr(file.string()));
        EXPECT_THAT(error, HasSubstr(c.why));
    }
}

TEST(ZipAssetFiles, DamagedAndEscapingEntriesAreRefusedOneByOne) {
    TempDir dir;
    // The third value asks tinyZip to damage that entry. The last three have names that are not
    // plain.
    writeBytes(dir / "a.zip", tinyZip({{"good.txt", "fine"},
                                       {"bad.txt", "flipped bits", true},
                                       {"../up.txt", "escapes"},
                                       {"/root.txt", "absolute"},
                                       {"a/./b.txt", "dotted"}}));
    std::string error;
    std::unique_ptr<ZipAssetFiles> zip = ZipAssetFiles::open(dir / "a.zip", error);
    ASSERT_NE(zip, nullptr) << error;
    // Only the three bad names count, as they are turned away on opening. The damaged entry has a
    // good name and shows its wrong checksum only when it is read.
    EXPECT_EQ(zip->refusedEntries(), 3u);
    EXPECT_EQ(zip->read("good.txt", error), "fine") << error;
    EXPECT_FALSE(zip->read("bad.txt", error).has_value()) << "a wrong checksum is not handed on as the file";
    EXPECT_THAT(error, HasSubstr("damaged"));
    // The tidied forms "up.txt" and "a/b.txt" must be missing too: a bad name is dropped, not
    // cleaned up and let in.
    for (const char* name : {"../up.txt", "/root.txt", "a/./b.txt", "up.txt", "a/b.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(zip->contains(name));
        EXPECT_FALSE(zip->read(name, error).has_value());
    }
}

TEST(ZipAssetFiles, AFolderInsideAPackageCanBeTheAssets) {
    TempDir dir;
    writeBytes(dir / "game.apk", tinyZip({{"classes.dex", "code"},
                                          {"assets/scenes/build.json", "{}"},
                                          {"assets/fonts/Sans.ttf", "font"},
                                          {"assetsmore/x.txt", "not under assets/"}}));
    std::string error;
    // With a folder given, names are relative to it: "assets/scenes/build.json" in the package is
    // asked for as "scenes/build.json".
    std::unique_ptr<ZipAssetFiles> zip = ZipAssetFiles::open(dir / "game.apk", error, "assets");
    ASSERT_NE(zip, nullptr) << error;
    EXPECT_EQ(zip->read("scenes/build.json", error), "{}") << error;
    EXPECT_EQ(zip->list("fonts"), std::vector<std::string>{"fonts/Sans.ttf"});
    // The folder has to match as a whole path part, so "assetsmore" is outside although it begins
    // with the same letters. The full name inside the package no longer works either.
    for (const char* name : {"classes.dex", "assets/scenes/build.json", "../assetsmore/x.txt", "x.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(zip->contains(name));
    }
    EXPECT_THAT(zip->describe("scenes/build.json"), HasSubstr("game.apk/assets/scenes/build.json"));
    EXPECT_EQ(ZipAssetFiles::open(dir / "game.apk", error, "res"), nullptr);
    EXPECT_THAT(error, HasSubstr("no asset files under res/"));
}

TEST(ZipAssetFiles, ReadersOnSeveralThreadsShareTheArchive) {
    // Files large enough that unsynchronised reads of the one archive handle would mix their bytes.
    TempDir dir;
    std::vector<TinyZipEntry> files;
    for (int f = 0; f < 4; ++f) {
        std::string bytes(256 * 1024, '\0');
        // Each file repeats a pattern of 251 values, shifted by 31 per file: they start with 0,
        // 31, 62 and 93. No two files agree at any position, so a byte from the wrong file always
        // shows.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(f) * 31) % 251);
        files.push_back({"big" + std::to_string(f) + ".bin", std::move(bytes)});
    }
    writeBytes(dir / "big.zip", tinyZip(files));
    std::string error;
    std::unique_ptr<AssetFiles> zip = AssetFiles::open(dir / "big.zip", error);
    ASSERT_NE(zip, nullptr) << error;
    // Each thread counts in a slot of its own, so the counters need no lock; they are read only
    // after every thread has been joined.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> readers;
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        readers.emplace_back([&, t] {
            for (std::size_t i = 0; i < 40; ++i) {
                // Starting each thread on a different file keeps them on different parts of the
                // archive. Over 40 rounds each thread reads every file ten times.
                const TinyZipEntry& f = files[(t + i) % files.size()];
                std::string e;
                if (zip->read(f.name, e) != f.bytes) ++wrong[t];
            }
        });
    }
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(AssetFiles, OnlyPlainRelativeNamesReachAFile) {
    struct Case {
        const char* name;
        bool plain;
    };
    // A name is refused for an empty part at the start, middle or end, for a "." or ".." part, and
    // for a backslash, which some systems take as a separator.
    for (auto [name, plain] :
         {Case{"scenes/menu.json", true}, Case{"a", true}, Case{"Prefab/UIPrefab/Tip.json", true},
          Case{"", false}, Case{"/scenes", false}, Case{"scenes/", false}, Case{"scenes//menu.json", false},
          Case{"./menu.json", false}, Case{"scenes/..", false}, Case{"..", false}, Case{"a\\b", false}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AssetFiles::isPlainName(name), plain);
    }
}

}  // namespace
}  // namespace moto::test
