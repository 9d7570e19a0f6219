// The voices waiting for the device, moved to it in the order they were asked for.
#include "platform/audio/DeferredAudioDevice.h"

#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <chrono>

namespace moto {

// Stands in for a device that is opened later. Until then play() queues each request under an id
// of its own, and stop, volume and pitch calls edit that queue. update() drives the change: it
// counts frames, runs the preparation on another thread, then opens the device and plays the queue
// on it in order. From then on calls are forwarded, with queued ids translated through moved_.
DeferredAudioDevice::DeferredAudioDevice(Prepare prepare, Open open, int prepareAfter)
    : prepare_(std::move(prepare)), open_(std::move(open)), prepareAfter_(std::max(prepareAfter, 0)) {}

DeferredAudioDevice::~DeferredAudioDevice() {
    // A preparation still running is waited for: it may be loading a library the device needs.
    if (preparing_.valid()) preparing_.wait();
}

std::string_view DeferredAudioDevice::name() const {
    return device_ ? device_->name() : "deferred";
}

// An id with no entry passes through unchanged: one the device gave out itself, or a queued voice
// that it refused or that has ended.
VoiceId DeferredAudioDevice::deviceId(VoiceId voice) const {
    const auto it = moved_.find(voice);
    return it == moved_.end() ? voice : it->second;
}

VoiceId DeferredAudioDevice::play(const VoiceSpec& request) {
    if (device_) return device_->play(request);
    // Refused now, since an id returned here would count as playing until the open.
    if (!request.sound || request.sound->frames() == 0) return 0;
    const VoiceId id = nextId_++;
    waiting_.push_back({id, request});
    return id;
}

void DeferredAudioDevice::stop(VoiceId voice) {
    if (device_) {
        device_->stop(deviceId(voice));
        moved_.erase(voice);
        return;
    }
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.id == voice; });
}

void DeferredAudioDevice::stopAll() {
    waiting_.clear();
    moved_.clear();
    if (device_) device_->stopAll();
}

bool DeferredAudioDevice::isPlaying(VoiceId voice) const {
    if (device_) return device_->isPlaying(deviceId(voice));
    return std::any_of(waiting_.begin(), waiting_.end(), [voice](const Waiting& w) { return w.id == voice; });
}

void DeferredAudioDevice::setVolume(VoiceId voice, float volume) {
    if (device_) return device_->setVolume(deviceId(voice), volume);
    for (Waiting& w : waiting_) {
        if (w.id == voice) w.request.volume = volume;
    }
}

void DeferredAudioDevice::setPitch(VoiceId voice, float pitch) {
    if (device_) return device_->setPitch(deviceId(voice), pitch);
    for (Waiting& w : waiting_) {
        if (w.id == voice) w.request.pitch = pitch;
    }
}

void DeferredAudioDevice::update(float realSeconds) {
    if (device_) {
        // The device goes first, so voices that end in this update are dropped from the map at
        // once.
        device_->update(realSeconds);
        // Voices moved over that have ended no longer need their id kept.
        if (!moved_.empty()) std::erase_if(moved_, [this](const auto& m) { return !device_->isPlaying(m.second); });
        return;
    }
    // With prepareAfter_ 1, the first call returns, the second starts the preparation and the
    // third is the earliest that can open; without a preparation the second opens.
    const long frame = frames_++;
    if (frame < prepareAfter_) return;
    if (!preparing_.valid() && prepare_) {
        preparing_ = std::async(std::launch::async, prepare_);
        return;
    }
    // A zero wait only polls, so a slow preparation does not hold up the frame.
    if (preparing_.valid() && preparing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    openNow();
}

void DeferredAudioDevice::openNow() {
    // Rethrows here whatever the preparation threw.
    if (preparing_.valid()) preparing_.get();
    device_ = open_ ? open_() : nullptr;
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    // Must come before the queue is played, so that voices opened during a pause start held.
    device_->setPaused(paused_);
    for (const Waiting& w : waiting_) {
        if (const VoiceId id = device_->play(w.request)) moved_.emplace(w.id, id);
    }
    waiting_.clear();
}

int DeferredAudioDevice::playingCount() const {
    return device_ ? device_->playingCount() : static_cast<int>(waiting_.size());
}

void DeferredAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    if (device_) device_->setPaused(paused);
}

bool DeferredAudioDevice::paused() const {
    return device_ ? device_->paused() : paused_;
}

}  // namespace moto
