// The completion panel's count-up of the ride time and the hooks its animation calls by name.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>

namespace moto {

class Animator;
class AudioSource;
class GameObject;
class Registry;
class Text;

class HandleCompleteAnim final : public Component {
public:
    Handle<GameObject> BlueTextObj, WhiteTextObj;
    Handle<Animator> animtr;
    Handle<Text> CounterText;
    AudioClip CounterTick;
    AudioClip startSound;
    Handle<AudioSource> AdSource;
    /// Game clock of the earliest next tick.
    float TickTimer = 0.0f;
    /// Ride time shown so far, seconds.
    float TimerCounter = 0.0f;
    /// Ride time to reach, seconds.
    float TestTime = 0.0f;
    /// TimerCounter as a time span, seconds.
    float tempTime = 0.0f;
    bool isCounter = false;

    void onEnabled() override;
    void onStarted() override;
    void onFrameStep() override;

    void UpdateTimer();
    Routine SetTrigger(float time);
    Routine ActiveObj(Handle<GameObject> obj, float time);
    void __ChangeValueOffTimeBack();
    void ___IsCounterValue();
    void __PlayStarSound();
    void PlayTickSound() {}
    void HideAllObj();

    /// Minutes and seconds of a time span, two digits each: 75.4 s reads "01:15".
    static std::string formatMinutesSeconds(float seconds);

    static void registerType(Registry& registry);
};

}  // namespace moto
