// A headless engine on the game's assets with a recording host, the interface layer and the ads types.
#pragma once

#include "ads/AdsTypes.h"
#include "ads/AndroidTool.h"
#include "ads/CheckTouch.h"
#include "ads/GameAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace moto::test {

// Wires an engine, input, interface and preference store together so that ads code runs frame by
// frame, with its host requests landing in a log that tests read through methods() and calls().
// The store and GameAdManager::isRuning are process-wide, so both are set on the way in and put
// back on the way out. The engine shuts down in the destructor body, while the store is still
// shared and the members are still alive. recorder points into the channel handed to host and is
// valid only as long as host is.
class AdsFixture : public testing::Test {
protected:
    AdsFixture()
        : engine(std::string(MOTO_SOURCE_DIR) + "/assets"), input(engine), ui(engine), events(engine) {
        registerUiTypes(Registry::global());
        registerRenderTypes(Registry::global());
        registerAdsTypes(Registry::global());
        auto channel = std::make_unique<RecordingHost>();
        recorder = channel.get();
        host = std::make_unique<Host>(engine, std::move(channel));
        PreferenceStore::setShared(&store);
        GameAdManager::isRuning = false;
    }
    ~AdsFixture() override {
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
        GameAdManager::isRuning = false;
    }

    AndroidTool& bridge() { return AndroidTool::single(); }
    void shieldAds(bool on) { bridge().ShieldAddress = on; }

    /// Host methods called since the last clear.
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& c : recorder->callLog().calls()) out.push_back(c.method);
        return out;
    }
    int calls(const std::string& method) const {
        int n = 0;
        for (const auto& m : methods()) n += m == method ? 1 : 0;
        return n;
    }
    void clearCalls() { recorder->callLog().clear(); }

    /// Frames of 0.02 s: one physics step each at the time scale 1.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(0.02f);
    }
    // Rounds instead of truncating, because a float quotient can land just under a whole number:
    // 0.3 s must give 15 frames, not 14.
    void seconds(float s) { frames(static_cast<int>(std::lround(s / 0.02f))); }

    CheckTouch* popup() const { return CheckTouch::Instance.get(); }
    bool popupShown() const { return CheckTouch::isShown(); }
    // The -1 lies outside the bar's range of 0 to 1, so a missing popup cannot pass for an empty
    // bar.
    float bar() const { return popup() && popup()->slider ? popup()->slider->value() : -1.0f; }
    // Needs a loaded popup. No frame runs between the taps, so nothing drains.
    void tapTimes(int n) {
        for (int i = 0; i < n; ++i) popup()->TouchCheck();
    }

    Engine engine;
    Input input;
    UiSystem ui;
    EventSystem events;
    PreferenceStore store;
    RecordingHost* recorder = nullptr;
    std::unique_ptr<Host> host;
};

}  // namespace moto::test
