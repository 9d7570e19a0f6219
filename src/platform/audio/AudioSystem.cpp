// Installs the audio service, advances the device once a frame and lets sources go when it leaves.
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace moto {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(engine),
      device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()),
      sounds_(engine.sharedAssets()) {
    engine_.setService<AudioSystem>(this);
    engine_.addModule(*this);
}

AudioSystem::~AudioSystem() {
    // Sources still enabled keep nothing of a device that is going away.
    for (AudioSource* s : sources_) s->audioSystemGone();
    sources_.clear();
    device_->stopAll();
    engine_.removeModule(*this);
    if (engine_.service<AudioSystem>() == this) engine_.setService<AudioSystem>(nullptr);
}

AudioSystem* AudioSystem::current() {
    Engine* e = Engine::currentOrNull();
    return e ? e->service<AudioSystem>() : nullptr;
}

void AudioSystem::addSource(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::appEvent(Engine&, AppEvent event) {
    if (event == AppEvent::WillEnterBackground || event == AppEvent::Terminating) device_->setPaused(true);
    if (event == AppEvent::DidEnterForeground) device_->setPaused(false);
}

void AudioSystem::frameEnd(Engine& engine) {
    device_->update(engine.time().unscaledDeltaTime());
}

}  // namespace moto
