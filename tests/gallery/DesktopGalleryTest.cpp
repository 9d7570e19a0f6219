// The desktop gallery: which files of the folder it offers, where that folder is, and dropped files.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gallery/DesktopGallery.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace moto {
namespace {

namespace fs = std::filesystem;

// Builds a throwaway folder for each test, fills it with one-byte files and checks what a gallery
// built over it reports. Listing tests read pictures() straight after construction. The drop test
// queues a file and ticks the shared engine, because a queued file shows up at a tick and not at
// the call. The default folder test points the environment at the same folder, so the user's own
// settings play no part.
class DesktopGalleryTest : public testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder, and
    // the wipe clears what an aborted run with the same id left behind.
    DesktopGalleryTest() : dir(fs::temp_directory_path() / ("moto-gallery-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~DesktopGalleryTest() override { fs::remove_all(dir); }

    // The content is no image, so a file made here is listed on the strength of its name.
    void touch(const fs::path& file) { std::ofstream(dir / file) << "x"; }

    Engine engine;
    fs::path dir;
};

TEST_F(DesktopGalleryTest, OffersThePngAndJpegFilesOfItsFolderInNameOrder) {
    // Made out of order so that sorting shows. "b.JPG" checks that case is ignored, and "png" is a
    // bare name without an extension, which must not count.
    for (const char* name : {"b.JPG", "a.png", "c.jpeg", "notes.txt", "png", "d.gif"}) touch(name);
    // A folder with a picture's extension must stay out of the list.
    fs::create_directories(dir / "folder.png");
    DesktopGallery gallery(engine, dir);
    const std::vector<fs::path> expected = {dir / "a.png", dir / "b.JPG", dir / "c.jpeg"};
    EXPECT_EQ(gallery.pictures(), expected);

    LogCapture log;
    DesktopGallery missing(engine, dir / "nowhere");
    EXPECT_TRUE(missing.pictures().empty());
    EXPECT_EQ(log.count(LogLevel::Warn), 1) << log.all();
}

TEST_F(DesktopGalleryTest, ListsEveryPictureInNaturalOrder) {
    constexpr int kCount = 600;
    for (int i = 1; i <= kCount; ++i) touch("p" + std::to_string(i) + ".jpg");
    // Digit runs compare as numbers and letters without case, so "Photo 2" precedes "photo 10". In
    // "photo 10.png" and "photo 010b.png" the numbers tie and '.' sorts before 'b'. For img007 and
    // img7 the whole name ties, and the one with leading zeros comes first.
    const std::vector<std::string> named = {"Photo 2.PNG", "photo 10.png", "photo 010b.png",
                                            "img007.png",  "img7.png",     "img8.png"};
    for (const std::string& name : named) touch(name);
    DesktopGallery gallery(engine, dir);
    const std::vector<fs::path> listed = gallery.pictures();
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kCount) + named.size());
    std::vector<std::string> names;
    for (const fs::path& p : listed) names.push_back(p.filename().string());
    const std::vector<std::string> head = {"img007.png", "img7.png", "img8.png",
                                           "p1.jpg",     "p2.jpg",   "p3.jpg"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6), head);
    // Three img files come first, so p1 is at index 3 and pN at 3 + N - 1: p10 at 12, p600 at 602.
    EXPECT_EQ(names[3 + 9], "p10.jpg");
    EXPECT_EQ(names[3 + kCount - 1], "p600.jpg");
    const std::vector<std::string> tail = {"Photo 2.PNG", "photo 10.png", "photo 010b.png"};
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), tail);
}

TEST_F(DesktopGalleryTest, TheDefaultFolderIsTheUsersPicturesFolder) {
    const char* oldHome = std::getenv("HOME");
    // Copied into a string because setenv may invalidate the pointer getenv returned.
    const std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // The config folder does not exist yet, so this is the fallback under HOME.
    EXPECT_EQ(DesktopGallery::defaultFolder(), dir / "Pictures");
    fs::create_directories(dir / "config");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next lookup.
    std::ofstream(dir / "config" / "user-dirs.dirs")
        << "# set by the desktop\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(DesktopGallery::defaultFolder(), dir / "Bilder");
    ::setenv("HOME", savedHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(DesktopGalleryTest, ADroppedFileIsSeenDuringTheNextFrameOnly) {
    DesktopGallery gallery(engine, dir);
    gallery.queuePicked(dir / "drop.png");
    EXPECT_TRUE(gallery.pickedThisFrame().empty());
    engine.tick(0.02f);
    ASSERT_EQ(gallery.pickedThisFrame().size(), 1u);
    EXPECT_EQ(gallery.pickedThisFrame().front(), dir / "drop.png");
    // A second tick with nothing queued must clear the list, or one drop would be handled twice.
    engine.tick(0.02f);
    EXPECT_TRUE(gallery.pickedThisFrame().empty());
}

}  // namespace
}  // namespace moto
