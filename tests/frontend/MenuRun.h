// One run of the app on the fixture menu: a fresh engine and class-wide fields on a kept store.
#pragma once

#include "ads/AdsTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/MenuManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/gallery/PictureLoader.h"
#include "platform/input/Input.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace moto {

/// One run of the app: a fresh engine and fresh class-wide fields, on a store kept between runs.
class MenuRun {
public:
    explicit MenuRun(PreferenceStore& store, PlatformKind platform = PlatformKind::Desktop)
        : engine(std::string(MOTO_TEST_DIR) + "/fixtures"),
          input(engine),
          pictures(std::make_unique<PictureLoader>(engine)) {
        registerUiTypes(Registry::global());
        registerAudioTypes(Registry::global());
        registerFrontendTypes(Registry::global());
        registerAdsTypes(Registry::global());
        MenuManager::isNext = false;
        MenuManager::isNextCount = 0;
        MenuManager::istOpen = true;
        MenuManager::current_vehicle_no = 0;
        MenuManager::TotalCash = 0;
        PreferenceStore::setShared(&store);
        auto device = std::make_unique<RecordingAudioDevice>();
        recorder = device.get();
        audio = std::make_unique<AudioSystem>(engine, std::move(device));
        input.setPlatform(platform);
        engine.scenes().readBuildList();
    }
    ~MenuRun() {
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }

    void start() {
        ASSERT_TRUE(engine.scenes().loadNow("menu").ok);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(0.02f);
    }
    void seconds(float s) { frames(static_cast<int>(s / 0.02f + 0.5f)); }
    /// Waits for the pictures being decoded, then a frame hands them over.
    void decodePictures() {
        pictures->waitUntilDecoded();
        frames(1);
    }
    void back() {
        input.queueKey("Escape", true);
        frames(1);
        input.queueKey("Escape", false);
        frames(1);
    }

    MenuManager& menu() { return *engine.findObjectOfType<MenuManager>(); }
    bool shown(const char* name) { return engine.findByPath(std::string("Canvas/") + name)->activeSelf(); }
    /// The one panel shown, or "" when none is.
    std::string shownPanel() {
        std::string found;
        for (GameObject* panel : engine.findByPath("Canvas")->children()) {
            // Names are joined with commas, so two panels open at once give a text like
            // "MainMenu_Panel,Setting_Panel" and fail any comparison with a single name.
            if (panel->activeSelf()) found += (found.empty() ? "" : ",") + panel->name();
        }
        return found;
    }
    int clicks() const { return recorder->playCount("click"); }

    Engine engine;
    Input input;
    std::unique_ptr<PictureLoader> pictures;
    RecordingAudioDevice* recorder = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

}  // namespace moto
