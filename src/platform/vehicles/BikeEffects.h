// What a bike throws up as it rides: dust from the rear tyre, sparks where metal scrapes, the nitro flame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace moto {

class ParticleEffect;
class TwoWheelChassis;

/// Sits on a bike's object beside its controller and drives three effects of the scene (each
/// optional) on game time: `dust` follows the rear tyre's contact and emits with the pace while
/// the tyre is on the ground (a locked, sliding tyre throws the most); `sparks` follows the point
/// where the bike's frame scrapes the ground (lying on its side, bottoming out on a landing) and
/// bursts where the frame knocks into something; `nitroFlame` plays while the nitro is used with
/// the throttle open. Registered as "BikeEffects" with the fields dust, sparks, nitroFlame,
/// dustRate, sparkRate and scraping (read only).
class BikeEffects final : public Component {
public:
    Handle<ParticleEffect> dust;
    Handle<ParticleEffect> sparks;
    Handle<ParticleEffect> nitroFlame;
    /// Dust particles per second at full pace (20 m/s and more).
    float dustRate = 40.0f;
    /// Sparks per second while scraping.
    float sparkRate = 150.0f;

    /// The frame touches the ground this frame.
    bool scraping() const { return scraping_; }

    void onFrameStep() override;
    void onContactEnter(const Contact& contact) override;

private:
    bool findChassis(const TwoWheelChassis*& chassis, bool& nitroOn) const;

    bool scraping_ = false;
};

}  // namespace moto
