// Each voice owns one mixer channel that loops a silent carrier; a channel effect overwrites the
// carrier with the voice's sound read at its pitch, so pitch can change while it plays.
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/MixerLibrary.h"
#include "platform/audio/VoiceResampler.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace moto {
namespace {

std::atomic<bool> deviceOpen{false};
std::atomic<bool> audioKeptAfterFailure{false};

constexpr std::size_t kCarrierFrames = 1024;

struct SdlVoice {
    SdlVoice(std::shared_ptr<const SoundData> sound, bool loop, float pitchValue)
        : reader(std::move(sound), loop), pitch(pitchValue) {}
    VoiceResampler reader;  // touched only on the mixer's thread once the channel plays
    std::atomic<float> pitch;
    std::atomic<bool> finished{false};
    int channel = -1;
};

void renderVoice(int /*channel*/, void* stream, int bytes, void* data) {
    auto& voice = *static_cast<SdlVoice*>(data);
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(std::int16_t));
    voice.reader.render(static_cast<std::int16_t*>(stream), frames,
                        voice.pitch.load(std::memory_order_relaxed));
    if (voice.reader.finished()) voice.finished.store(true, std::memory_order_release);
}

// ALSA's default handler writes each step of a failed open to stderr (eight lines when there is
// no sound card); SDL then reports the failure itself, so ALSA's detail goes to the debug log.
// SDL links this same libasound, so the handler covers its ALSA driver and stays for the whole
// run: later reports from the mixer's thread go to the log too.
void alsaToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log::debug("audio: ALSA ", file, ":", line, " (", function, ") ", text, err ? ": " : "",
               err ? snd_strerror(err) : "");
}

int mixVolume(float volume) {
    if (!(volume > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioDevice::Impl {
    explicit Impl(const MixerLibrary& library) : mix(library) {}
    const MixerLibrary& mix;
    std::vector<std::uint8_t> silence =
        std::vector<std::uint8_t>(kCarrierFrames * 2 * sizeof(std::int16_t), 0);
    Mix_Chunk* carrier = nullptr;
    std::map<VoiceId, std::unique_ptr<SdlVoice>> voices;
    VoiceId nextId = 1;
    bool warnedFull = false;
    bool paused = false;

    void halt(SdlVoice& voice) {
        // Both take the mixer's lock, so once they return the effect is gone and the voice may go.
        mix.haltChannel(voice.channel);
        mix.unregisterAllEffects(voice.channel);
    }
};

bool SdlAudioDevice::loadLibrary() {
    std::string error;
    return MixerLibrary::load(error) != nullptr;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open() {
    if (deviceOpen.exchange(true)) {
        Log::error("audio: the SDL audio device is already open");
        return nullptr;
    }
    std::string loadError;
    const MixerLibrary* mix = MixerLibrary::load(loadError);
    if (!mix) {
        Log::error("audio: SDL_mixer cannot be loaded (", loadError, "); sound is off for this run");
        deviceOpen = false;
        return nullptr;
    }
    snd_lib_error_set_handler(alsaToLog);
    // A machine without sound is not an error: one line says so and the game runs silent.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warn("audio: no sound driver starts (", SDL_GetError(), "); sound is off for this run");
        deviceOpen = false;
        return nullptr;
    }
    // No changes allowed: SDL converts to this format, which is what the voices render.
    if (mix->openAudioDevice(SoundData::kSampleRate, AUDIO_S16SYS, 2, static_cast<int>(kCarrierFrames),
                            nullptr, 0) != 0) {
        Log::warn("audio: no sound device (", Mix_GetError(), "); sound is off for this run");
        // Stopping SDL's audio after a failed open waits about a tenth of a second for its driver
        // threads, before the first frame; the first failure leaves it up until the process ends.
        if (audioKeptAfterFailure.exchange(true)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    mix->allocateChannels(kChannels);
    auto impl = std::make_unique<Impl>(*mix);
    impl->carrier = mix->quickLoadRaw(impl->silence.data(), static_cast<Uint32>(impl->silence.size()));
    if (!impl->carrier) {
        Log::error("audio: cannot prepare the mixer: ", Mix_GetError(), "; sound is off for this run");
        mix->closeAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        return nullptr;
    }
    Log::info("audio: SDL_mixer on the \"", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?",
              "\" driver");
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(std::move(impl)));
}

SdlAudioDevice::SdlAudioDevice(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioDevice::~SdlAudioDevice() {
    const MixerLibrary& mix = impl_->mix;
    mix.haltChannel(-1);
    impl_->voices.clear();
    mix.freeChunk(impl_->carrier);
    mix.closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

std::string_view SdlAudioDevice::name() const {
    return "sdl";
}

VoiceId SdlAudioDevice::play(const VoiceSpec& request) {
    if (!request.sound || request.sound->frames() == 0) return 0;
    const MixerLibrary& mix = impl_->mix;
    const int channel = mix.groupAvailable(-1);
    if (channel < 0) {
        if (!impl_->warnedFull)
            Log::warn("audio: all ", kChannels, " channels are busy; \"", request.clip, "\" is skipped");
        impl_->warnedFull = true;
        return 0;
    }
    auto voice = std::make_unique<SdlVoice>(request.sound, request.loop, request.pitch);
    voice->channel = channel;
    if (!mix.registerEffect(channel, renderVoice, nullptr, voice.get())) {
        Log::error("audio: cannot play \"", request.clip, "\": ", Mix_GetError());
        return 0;
    }
    mix.volume(channel, mixVolume(request.volume));
    if (mix.playChannelTimed(channel, impl_->carrier, -1, -1) < 0) {
        Log::error("audio: cannot play \"", request.clip, "\": ", Mix_GetError());
        mix.unregisterAllEffects(channel);
        return 0;
    }
    if (impl_->paused) mix.pause(channel);
    const VoiceId id = impl_->nextId++;
    impl_->voices.emplace(id, std::move(voice));
    return id;
}

void SdlAudioDevice::stop(VoiceId voice) {
    auto it = impl_->voices.find(voice);
    if (it == impl_->voices.end()) return;
    impl_->halt(*it->second);
    impl_->voices.erase(it);
}

void SdlAudioDevice::stopAll() {
    impl_->mix.haltChannel(-1);
    impl_->voices.clear();
}

bool SdlAudioDevice::isPlaying(VoiceId voice) const {
    auto it = impl_->voices.find(voice);
    return it != impl_->voices.end() && !it->second->finished.load(std::memory_order_acquire);
}

void SdlAudioDevice::setVolume(VoiceId voice, float volume) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end())
        impl_->mix.volume(it->second->channel, mixVolume(volume));
}

void SdlAudioDevice::setPitch(VoiceId voice, float pitch) {
    if (auto it = impl_->voices.find(voice); it != impl_->voices.end()) {
        it->second->pitch.store(pitch, std::memory_order_relaxed);
    }
}

void SdlAudioDevice::update(float /*realSeconds*/) {
    for (auto it = impl_->voices.begin(); it != impl_->voices.end();) {
        SdlVoice& v = *it->second;
        if (v.finished.load(std::memory_order_acquire) || !impl_->mix.playing(v.channel)) {
            impl_->halt(v);
            it = impl_->voices.erase(it);
        } else {
            ++it;
        }
    }
    if (impl_->voices.size() < static_cast<std::size_t>(kChannels)) impl_->warnedFull = false;
}

void SdlAudioDevice::setPaused(bool paused) {
    if (paused == impl_->paused) return;
    impl_->paused = paused;
    // A paused channel still counts as playing, so update() keeps its voice.
    if (paused) {
        impl_->mix.pause(-1);
    } else {
        impl_->mix.resume(-1);
    }
}

bool SdlAudioDevice::paused() const {
    return impl_->paused;
}

int SdlAudioDevice::playingCount() const {
    int n = 0;
    for (const auto& [id, v] : impl_->voices) n += v->finished.load(std::memory_order_acquire) ? 0 : 1;
    return n;
}

}  // namespace moto
