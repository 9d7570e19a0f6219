// The ride-time count-up: at most 2 s of ride time per frame, a tick at most every 0.1 s.
#include "gameplay/HandleCompleteAnim.h"

#include "gameplay/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneReferences.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace moto {
namespace {

// Counts a label up from zero to the ride time and sets animator flags around that count.
// onEnabled takes the target from the game controller, and ___IsCounterValue opens the gate that
// onStarted closes. UpdateTimer then advances once per frame until it lands on the target, where
// it starts the routine that sets timerEnd. The steps that begin the count, play sounds or show
// objects are registered as named operations, so they can be triggered from outside the class.
constexpr float kCountPerFrame = 2.0f;
constexpr float kTickInterval = 0.1f;

}  // namespace

// Rounds to the nearest millisecond first, then drops the fraction of a second: 59.9996 becomes
// 60000 ms and reads 01:00, while 59.9 reads 00:59. Minutes wrap at sixty, so 3725 seconds reads
// 02:05.
std::string HandleCompleteAnim::formatMinutesSeconds(float seconds) {
    // A time span keeps whole milliseconds; its minutes and seconds parts drop the hours.
    const auto ms = static_cast<long long>(std::llround(static_cast<double>(seconds) * 1000.0));
    const long long totalSeconds = ms / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", (totalSeconds / 60) % 60, totalSeconds % 60);
    return text;
}

void HandleCompleteAnim::onEnabled() {
    TimerCounter = 0.0f;
    // Without a controller, TestTime keeps the value it already had.
    if (GameManager* game = GameManager::_instance.get()) TestTime = game->HiddenTimer;
}

void HandleCompleteAnim::onStarted() {
    reportUnsetReferences(*this);
    TickTimer = 0.0f;
    TimerCounter = 0.0f;
    isCounter = false;
}

void HandleCompleteAnim::onFrameStep() {
    UpdateTimer();
}

void HandleCompleteAnim::UpdateTimer() {
    // Once the counter equals the target this test stops further frames, so the end routine is
    // started once per count.
    if (!isCounter || !(TimerCounter < TestTime)) return;
    const auto clock = static_cast<float>(time().time());
    // TickTimer holds the earliest clock time for the next tick, which limits the sound however
    // fast frames arrive.
    if (TickTimer < clock) {
        TickTimer = clock + kTickInterval;
        if (AudioSource* source = AdSource.get()) source->playOneShot(CounterTick, 1.0f);
    }
    // The last step assigns the target itself instead of adding to the counter, which is what
    // makes the exact float comparison below dependable. A target of 5 counts 2, 4, 5. The step is
    // per frame, not per second, so the count's duration depends on the frame rate.
    TimerCounter = TestTime - TimerCounter <= kCountPerFrame ? TestTime : TimerCounter + kCountPerFrame;
    tempTime = TimerCounter;
    if (Text* label = CounterText.get()) label->text = formatMinutesSeconds(TimerCounter);
    if (TimerCounter == TestTime) startRoutine("SetTrigger", SetTrigger(0.0f));
}

Routine HandleCompleteAnim::SetTrigger(float time) {
    co_await waitSeconds(time);
    if (Animator* a = animtr.get()) a->setBool("timerEnd", true);
}

// The handle is passed by value and resolved only after the wait, so the routine holds no raw
// pointer while it is suspended.
Routine HandleCompleteAnim::ActiveObj(Handle<GameObject> obj, float time) {
    co_await waitSeconds(time);
    if (GameObject* o = obj.get()) o->setActive(true);
}

void HandleCompleteAnim::__ChangeValueOffTimeBack() {
    if (Animator* a = animtr.get()) a->setBool("showTime", true);
}

// Only opens the gate; the count itself advances in UpdateTimer on the following frame steps.
void HandleCompleteAnim::___IsCounterValue() {
    isCounter = true;
}

void HandleCompleteAnim::__PlayStarSound() {
    if (AudioSource* source = AdSource.get()) source->playOneShot(startSound, 1.0f);
}

void HandleCompleteAnim::HideAllObj() {
    for (const Handle<GameObject>& decoration : {BlueTextObj, WhiteTextObj}) {
        if (GameObject* o = decoration.get()) o->setActive(false);
    }
}

void HandleCompleteAnim::registerType(Registry& registry) {
    registry.add<HandleCompleteAnim>("HandleCompleteAnim")
        .field("BlueTextObj", &HandleCompleteAnim::BlueTextObj)
        .field("WhiteTextObj", &HandleCompleteAnim::WhiteTextObj)
        .field("animtr", &HandleCompleteAnim::animtr)
        .field("CounterText", &HandleCompleteAnim::CounterText)
        .field("CounterTick", &HandleCompleteAnim::CounterTick)
        .field("startSound", &HandleCompleteAnim::startSound)
        .field("AdSource", &HandleCompleteAnim::AdSource)
        .field("TickTimer", &HandleCompleteAnim::TickTimer)
        .field("TimerCounter", &HandleCompleteAnim::TimerCounter)
        .field("TestTime", &HandleCompleteAnim::TestTime)
        .field("tempTime", &HandleCompleteAnim::tempTime)
        .field("isCounter", &HandleCompleteAnim::isCounter)
        .op("UpdateTimer", &HandleCompleteAnim::UpdateTimer)
        .op("__ChangeValueOffTimeBack", &HandleCompleteAnim::__ChangeValueOffTimeBack)
        .op("___IsCounterValue", &HandleCompleteAnim::___IsCounterValue)
        .op("__PlayStarSound", &HandleCompleteAnim::__PlayStarSound)
        .op("PlayTickSound", &HandleCompleteAnim::PlayTickSound)
        .op("HideAllObj", &HandleCompleteAnim::HideAllObj)
        // One argument per event: the clip's own timing stands in for the wait.
        .op(
            "ActiveObj",
            [](HandleCompleteAnim& h, const Value& arg) {
                Handle<GameObject> target;
                // An empty error string means the argument was decoded; with any other result the
                // event is ignored and no routine starts.
                if (ValueCodec<Handle<GameObject>>::from(arg, target).empty()) {
                    h.startRoutine(h.ActiveObj(target, 0.0f));
                }
            },
            Value::Kind::Object)
        .op(
            "SetTrigger",
            [](HandleCompleteAnim& h, const Value&) { h.startRoutine("SetTrigger", h.SetTrigger(0.0f)); },
            Value::Kind::None);
}

}  // namespace moto
