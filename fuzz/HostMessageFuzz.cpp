// Fuzzes the host's messages to the bridge: AdSuccessCallBack and SetVersion texts through the dispatch.
#include "ads/AdCallBack.h"
#include "ads/AdsTypes.h"
#include "ads/AndroidTool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/host/Host.h"
#include "platform/host/RecordingHost.h"
#include "platform/store/PreferenceStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace moto {
namespace {

// One engine for the whole run (there is one engine at a time), with the bridge, a store in
// memory and a reward on each of the three reward codes, as the menu registers them.
struct Rig {
    Rig() {
        Log::silence();
        registerAdsTypes(Registry::global());
        PreferenceStore::setShared(&store);
        auto channel = std::make_unique<RecordingHost>();
        recorder = channel.get();
        host = std::make_unique<Host>(engine, std::move(channel));
        AndroidTool& tool = AndroidTool::single();
        for (int code = 1; code <= 3; ++code)
            tool.actions[code] = AdCallBack([this, code] { rewards += code; });
        kefu = &engine.createObject("KeFu");
        moregame = &engine.createObject("MoreGame");
    }
    ~Rig() {
        engine.shutdown();
        PreferenceStore::setShared(nullptr);
    }

    Engine engine;
    PreferenceStore store;
    RecordingHost* recorder = nullptr;
    std::unique_ptr<Host> host;
    GameObject* kefu = nullptr;
    GameObject* moregame = nullptr;
    int rewards = 0;
};

// A broken invariant is a crash, so that libFuzzer keeps the input.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "host message fuzz: %s\n", what);
    std::abort();
}

// What the bridge must grant for a success text: the code's reward for " 2 ", "+2" or "002", and
// nothing for anything that is not one decimal integer of at most 10 digits between blanks.
int expectedReward(const std::string& text) {
    std::size_t i = 0, end = text.size();
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < end && blank(text[i])) ++i;
    while (end > i && blank(text[end - 1])) --end;
    if (i < end && text[i] == '-') return 0;
    if (i < end && text[i] == '+') ++i;
    if (i == end || end - i > 10) return 0;
    for (std::size_t k = i; k < end; ++k) {
        if (text[k] < '0' || text[k] > '9') return 0;
    }
    while (i + 1 < end && text[i] == '0') ++i;
    if (end - i != 1) return 0;
    const char c = text[i];
    return c >= '1' && c <= '3' ? c - '0' : 0;
}

}  // namespace
}  // namespace moto

// The first byte picks the message and the way it arrives; the rest is its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moto;
    static Rig rig;
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool setVersion = (selector & 1) != 0;
    const bool throughHostQueue = (selector & 2) != 0;
    const char* operation = setVersion ? "SetVersion" : "AdSuccessCallBack";

    const int before = rig.rewards;
    if (throughHostQueue) {
        rig.recorder->queueMessage(AndroidTool::objName, operation, text);
        rig.engine.tick(0.02f);
    } else {
        rig.engine.sendMessage(AndroidTool::objName, operation, text);
    }

    if (setVersion) {
        require(rig.store.getString("VersionNum", "") == text,
                "SetVersion did not store the text as it came");
        rig.kefu->setActive(false);
        rig.moregame->setActive(false);
        AndroidTool::single().UpdateVersion(rig.kefu, rig.moregame);
        require(rig.kefu->activeSelf() == (text == "Vivo" || text == "Oppo"),
                "the customer-service button is wrong");
        require(rig.moregame->activeSelf() == (text == "Oppo"), "the more-games button is wrong");
    } else {
        require(rig.rewards - before == expectedReward(text), "a success text granted the wrong reward");
    }
    require(rig.recorder->callLog().calls().empty(), "a host message made a host call");
    return 0;
}
