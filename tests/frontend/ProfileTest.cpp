// The profile on the fixture menu: name, age, country, play time, the picture and its holder.
#include "frontend/LoginInfo.h"
#include "frontend/MenuRun.h"
#include "frontend/PickerController.h"
#include "frontend/carryPic.h"
#include "gallery/ManyScanJpeg.h"
#include "gameplay/CompFailSet.h"
#include "platform/core/Log.h"
#include "platform/gallery/DesktopGallery.h"
#include "platform/gallery/PictureFile.h"
#include "platform/gallery/PictureLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <thread>

namespace moto {
namespace {

namespace fs = std::filesystem;

// Drives the profile part of the menu the way a player would and checks both what is stored and
// what is shown. A test fills a PreferenceStore, puts a MenuRun on it, calls start() to load the
// menu, then calls the handlers of LoginInfo or PickerController and reads the labels and pictures
// back by path. The store outlives the run, so a second MenuRun on it stands for a restart of the
// app. Pictures are decoded away from the frame, so tests call decodePictures() before they look
// at the result.
std::string textAt(MenuRun& run, const std::string& path) {
    return run.engine.findByPath(path)->getComponent<Text>()->text;
}

// Found in the loaded scene, so run.start() has to come first.
LoginInfo& profile(MenuRun& run) {
    return *run.engine.findObjectOfType<LoginInfo>();
}

PickerController& picker(MenuRun& run) {
    return *run.engine.findObjectOfType<PickerController>();
}

// A size of 0 by 0 means that no picture has been handed to the display and the scene's own one
// shows.
glm::ivec2 shownSize(MenuRun& run, const std::string& path) {
    const auto& p = run.engine.findByPath(path)->getComponent<RawImage>()->picture();
    return p ? glm::ivec2(p->width, p->height) : glm::ivec2(0);
}

TEST(Profile, PlayTimeReadsHoursMinutesAndSecondsWithoutDays) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3725 s are 1 h, 2 min and 5 s. 90000 s are 25 hours, and with whole days dropped one hour
    // remains. Negative times and NaN read as zero instead of reaching the division into hours and
    // minutes.
    for (auto [seconds, shown] :
         {Case{0, "00h:00m:00s"}, Case{3725, "01h:02m:05s"}, Case{90000, "01h:00m:00s"},
          Case{86399, "23h:59m:59s"}, Case{59.4f, "00h:00m:59s"}, Case{-5, "00h:00m:00s"},
          Case{nan, "00h:00m:00s"}}) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(LoginInfo::formatPlayedTime(seconds), shown);
    }
}

TEST(Profile, CountryNamesFollowTheTableWithUsaForEveryOtherIndex) {
    struct Case {
        int index;
        const char* name;
    };
    // 11 is the last entry before the USA at 12; 13 and -1 lie outside the table on either side
    // and fall back to the USA.
    for (auto [index, name] : {Case{0, "Australia"}, Case{2, "China"}, Case{11, "Spain"}, Case{12, "USA"},
                               Case{13, "USA"}, Case{-1, "USA"}}) {
        EXPECT_EQ(LoginInfo::getcountryname(index), name) << index;
    }
}

TEST(Profile, TheFirstStartIsAGuestFromTheUsaWithNoTimePlayed) {
    // An empty store is what makes this a first start.
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    EXPECT_EQ(store.getString("playerNamee"), "Guest");
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Name"), "Guest");
    EXPECT_EQ(store.getInt("countryName"), 12);
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/CountryName"), "USA");
    // The flag's file name is built from the stored index, so the number, the name and the flag
    // have to agree.
    EXPECT_EQ(run.engine.findByPath("Canvas/LoginDlg/Flag")->getComponent<Image>()->sprite, "flag12.png");
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Time"), "00h:00m:00s");
    EXPECT_EQ(profile(run).timerFormatted, "00h:00m:00s");
}

TEST(Profile, AStoredCountryOutOfRangeIsBroughtIntoRangeAndStoredBack) {
    PreferenceStore store;
    // One past the last country. The corrected 12 is written back, so the bad value is gone from
    // the store and not only from the display.
    store.setInt("countryName", 13);
    MenuRun run(store);
    run.start();
    EXPECT_EQ(store.getInt("countryName"), 12);
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/CountryName"), "USA");

    // Choosing in the list stores and shows the choice.
    run.engine.findByPath("Canvas/LoginDlg/Country")->getComponent<Dropdown>()->setValue(8);
    // The handler takes the choice from the dropdown, so the value has to be set before it is
    // called.
    profile(run).onCountryValueChange();
    EXPECT_EQ(store.getInt("countryName"), 8);
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/CountryName"), "Japan");
    EXPECT_EQ(run.engine.findByPath("Canvas/LoginDlg/Flag")->getComponent<Image>()->sprite, "flag8.png");
}

TEST(Profile, AnEmptyAgeIsStoredAndShownAsNotAvailable) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // The empty entry comes second, so "N/A" has to replace an age that was already stored.
    for (auto [typed, stored] : {Case{"17", "17"}, Case{"", "N/A"}}) {
        profile(run).riderAge(typed);
        EXPECT_EQ(store.getString("playerAge"), stored);
        EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Age"), stored);
    }
}

TEST(Profile, TheDialogOpensByItselfOnlyTheFirstTime) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    GameObject& dialog = *run.engine.findByPath("Canvas/LoginDlg");
    // The "login" key decides whether the dialog opens: the first call finds it missing, opens the
    // dialog and stores "done".
    profile(run).ShowLoginDlg();
    EXPECT_TRUE(dialog.activeSelf());
    EXPECT_EQ(store.getString("login"), "done");
    EXPECT_EQ(store.getString("playerAge"), "N/A");
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Age"), "N/A");
    profile(run).crossBtn();
    EXPECT_FALSE(dialog.activeSelf());
    // Now the key is there and the call leaves the dialog closed. The button's handler below opens
    // it regardless.
    profile(run).ShowLoginDlg();
    EXPECT_FALSE(dialog.activeSelf());
    profile(run).showLOginDlgBtn();
    EXPECT_TRUE(dialog.activeSelf());
}

TEST(Profile, TheTickerShowsTheTotalBeforeEachSecondIsAdded) {
    PreferenceStore store;
    store.setFloat("totalTimePlayed", 3725.0f);
    MenuRun run(store);
    run.start();
    profile(run).showLOginDlgBtn();
    // Slightly more than a second, so the first tick has surely happened. The label is written
    // from 3725 before the second is added, so it shows 05 while the store already holds 3726.
    run.seconds(1.01f);
    EXPECT_FLOAT_EQ(store.getFloat("totalTimePlayed"), 3726.0f);
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Time"), "01h:02m:05s");
    run.seconds(1.0f);
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Time"), "01h:02m:06s");
    // Hidden, the display is left alone but the time still counts.
    profile(run).crossBtn();
    // Two more ticks raise the total from 3727 to 3729, while the label keeps the last text it had
    // when the dialog was visible.
    run.seconds(2.0f);
    EXPECT_FLOAT_EQ(store.getFloat("totalTimePlayed"), 3729.0f);
    EXPECT_EQ(textAt(run, "Canvas/LoginDlg/Time"), "01h:02m:06s");
}

class ProfilePicture : public testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder, and
    // anything left under the same name is removed first.
    ProfilePicture() : dir(fs::temp_directory_path() / ("moto-profile-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        Picture p;
        p.width = 12;
        p.height = 8;
        // Four bytes per pixel. Width and height differ, so a swapped size would be noticed.
        p.rgba.assign(12 * 8 * 4, 200);
        std::string error;
        EXPECT_TRUE(PictureFile::write(dir / "rider.png", p, error)) << error;
    }
    ~ProfilePicture() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(ProfilePicture, OnlyAPictureThatLoadsIsStoredAndShown) {
    PreferenceStore store;
    MenuRun run(store);
    run.start();
    // Choosing only starts the decode. The path is stored and the displays change once a frame has
    // handed over the finished picture.
    picker(run).ChoosePicture((dir / "rider.png").string());
    run.decodePictures();
    EXPECT_EQ(store.getString("PicPath"), "file://" + (dir / "rider.png").string());
    for (const char* display :
         {"Canvas/LoginDlg/Picture", "Pictures/MenuPicture", "Pictures/ProfilePicture"}) {
        EXPECT_EQ(shownSize(run, display), glm::ivec2(12, 8)) << display;
    }

    std::ofstream(dir / "notes.png") << "hello";
    // A text file with a picture's name, a file that doesn't exist, and a folder. Each must give
    // one error and leave the stored path and the shown picture as they were.
    for (const fs::path& bad : {dir / "notes.png", dir / "gone.jpg", dir}) {
        SCOPED_TRACE(bad.string());
        LogCapture log;
        picker(run).ChoosePicture(bad.string());
        run.decodePictures();
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        EXPECT_EQ(store.getString("PicPath"), "file://" + (dir / "rider.png").string());
        EXPECT_EQ(shownSize(run, "Pictures/MenuPicture"), glm::ivec2(12, 8));
    }
}

TEST_F(ProfilePicture, TheStoredPictureComesBackAndAGoneFileShowsTheDefaultWithOneWarning) {
    PreferenceStore store;
    store.setString("PicPath", "file://" + (dir / "rider.png").string());
    {
        MenuRun run(store);
        // The holder is class-wide and may be left from an earlier run; it is cleared so that the
        // one checked below comes from this start.
        carryPic::instance.reset();
        run.start();
        run.decodePictures();
        EXPECT_EQ(shownSize(run, "Pictures/MenuPicture"), glm::ivec2(12, 8));
        ASSERT_TRUE(carryPic::instance);
        ASSERT_TRUE(carryPic::instance->profilePic);
        EXPECT_EQ(carryPic::instance->profilePic->width, 12);
    }
    // Removed between two runs on the same store, so the second start finds a stored path without
    // a file.
    fs::remove(dir / "rider.png");
    // Set up before the run, because the warning comes while the menu starts.
    LogCapture log;
    MenuRun run(store);
    run.start();
    run.decodePictures();
    EXPECT_EQ(shownSize(run, "Pictures/MenuPicture"), glm::ivec2(0));
    EXPECT_EQ(log.count(LogLevel::Warn), 1) << log.all();
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    EXPECT_TRUE(store.hasKey("PicPath")) << "the game never deletes a key";
}

TEST_F(ProfilePicture, TheMenuRunsWhileTheStoredPictureDecodesAndAHostileOneIsRefused) {
    PreferenceStore store;
    store.setString("PicPath", "file://" + (dir / "rider.png").string());
    {
        MenuRun run(store);
        // Each decode waits for the test's word: the menu must run its frames without it.
        std::atomic<bool> open{false};
        std::atomic<int> decoded{0};
        // Replaced before start(), so the menu's first request already goes to the held decode.
        run.pictures = std::make_unique<PictureLoader>(
            run.engine, [&](const fs::path& file, std::string& error, const std::atomic<bool>& stop) {
                while (!open && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                ++decoded;
                return PictureFile::read(file, error, PictureLimits{}, stop);
            });
        carryPic::instance.reset();
        run.start();
        run.frames(10);
        // Eleven frames have run, one of them in start(), and the decode is still held: the frames
        // did not wait for it.
        EXPECT_EQ(run.pictures->decoding(), 1);
        EXPECT_EQ(decoded, 0);
        EXPECT_EQ(shownSize(run, "Pictures/MenuPicture"), glm::ivec2(0))
            << "the scene's picture shows meanwhile";
        open = true;
        run.decodePictures();
        EXPECT_EQ(decoded, 1);
        EXPECT_EQ(shownSize(run, "Pictures/MenuPicture"), glm::ivec2(12, 8));
        ASSERT_TRUE(carryPic::instance && carryPic::instance->profilePic);
    }
    // A picture whose decode would take minutes is refused (off the frame) and never stored.
    const std::vector<std::uint8_t> hostile = test::manyScanJpeg(4096, 100000);
    std::ofstream(dir / "scans.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(hostile.data()), static_cast<std::streamsize>(hostile.size()));
    // A fresh run with the ordinary loader. The stored rider.png is loaded at the start and must
    // still be shown and stored after the refusal.
    MenuRun run(store);
    run.start();
    LogCapture log;
    picker(run).ChoosePicture((dir / "scans.jpg").string());
    run.decodePictures();
    EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
    EXPECT_NE(log.all().find("more than 100 scans"), std::string::npos) << log.all();
    EXPECT_EQ(store.getString("PicPath"), "file://" + (dir / "rider.png").string());
    EXPECT_EQ(shownSize(run, "Pictures/MenuPicture"), glm::ivec2(12, 8));
}

TEST_F(ProfilePicture, TheDialogPagesThroughEveryPictureOfAHugeFolderInNaturalOrder) {
    // The fixture's own picture would otherwise appear in the list and shift the count.
    fs::remove(dir / "rider.png");
    // The files hold a single letter and are no pictures; the list goes by file name and has no
    // need to decode them. In plain text order p10 would follow p1, so p7 at the head of the
    // second page proves the natural order.
    for (int i = 1; i <= 20000; ++i) std::ofstream(dir / ("p" + std::to_string(i) + ".png")) << "x";
    PreferenceStore store;
    MenuRun run(store);
    DesktopGallery gallery(run.engine, dir);
    run.start();
    PickerController& list = picker(run);
    GameObject& box = run.engine.createObject("galleryList");
    std::vector<Text*> labels;
    // Six slots, so a page holds six pictures. Every slot is a button whose child text shows the
    // file name.
    for (int i = 0; i < 6; ++i) {
        GameObject& slot = run.engine.createObject("Slot" + std::to_string(i), &box);
        list.gallerySlots.emplace_back(slot.addComponent<Button>());
        labels.push_back(run.engine.createObject("Text", &slot).addComponent<Text>());
    }
    list.OnPressShowPicker();
    EXPECT_EQ(labels[0]->text, "p1.png");
    list.NextPicturePage();
    EXPECT_EQ(labels[0]->text, "p7.png");
    // 20,000 pictures are 3,334 pages of six; the last holds two.
    for (int page = 1; page < 3333; ++page) list.NextPicturePage();
    EXPECT_EQ(list.galleryPage, 3333);
    EXPECT_EQ(labels[0]->text, "p19999.png");
    EXPECT_EQ(labels[1]->text, "p20000.png");
    // A slot without a picture is hidden as a whole, not just left without text.
    EXPECT_FALSE(labels[2]->gameObject().parent()->activeSelf());
    // Turning past the end stays on the last page.
    list.NextPicturePage();
    EXPECT_EQ(list.galleryPage, 3333);
}

TEST(PictureHolder, OneHolderLivesAcrossLoadsAndFillsTheEndPanelsOnce) {
    PreferenceStore store;
    MenuRun run(store);
    // Not among the types MenuRun registers, so the test adds it.
    CompFailSet::registerType(Registry::global());
    run.start();
    carryPic* holder = carryPic::instance.get();
    ASSERT_TRUE(holder);
    // A second holder (the menu loaded again) removes itself.
    GameObject& copy = run.engine.createObject("carryPic copy");
    // The second holder must remove its object and leave the first in place, since that one
    // carries the picture from scene to scene.
    copy.addComponent<carryPic>();
    run.frames(1);
    EXPECT_EQ(carryPic::instance.get(), holder);
    EXPECT_EQ(run.engine.findAllByName("carryPic copy").size(), 0u);

    auto picture = std::make_shared<Picture>();
    picture->width = 2;
    picture->height = 2;
    // 2 * 2 pixels of four bytes each.
    picture->rgba.assign(16, 255);
    holder->profilePic = picture;
    // The ride's end panels.
    GameObject& ends = run.engine.createObject("EndPanels");
    GameObject& complete = run.engine.createObject("CompletePicture", &ends);
    GameObject& fail = run.engine.createObject("FailPicture", &ends);
    complete.addComponent<RawImage>();
    fail.addComponent<RawImage>();
    auto* set = ends.addComponent<CompFailSet>();
    set->compDlgPic = &complete;
    set->failDlgPic = &fail;
    holder->setProfPic();
    // Compares the pointers: both panels share the one picture rather than holding copies.
    EXPECT_EQ(complete.getComponent<RawImage>()->picture(), picture);
    EXPECT_EQ(fail.getComponent<RawImage>()->picture(), picture);
    // Once both frames are known, a new picture is not handed on again.
    holder->profilePic = nullptr;
    holder->setProfPic();
    EXPECT_EQ(fail.getComponent<RawImage>()->picture(), picture);
}

}  // namespace
}  // namespace moto
