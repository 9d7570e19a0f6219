// Simple additive and noise synthesis of the built-in sounds into 16-bit PCM.
#include "platform/audio/GeneratedSounds.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace moto {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = SoundData::kSampleRate;
// Leaves headroom so that nothing reaches full scale after rounding.
constexpr double kPeakLevel = 0.85;

constexpr std::array<GeneratedSounds::Entry, 9> kSounds{{
    {"click", 0.04f, false},
    {"tick", 0.03f, false},
    {"chime", 1.2f, false},
    {"crash", 1.2f, false},
    {"engine", 1.0f, true},
    {"music", 8.0f, true},
    {"thump", 0.5f, false},
    {"skid", 1.0f, true},
    {"wind", 2.0f, true},
}};

/// A small deterministic noise source, so every run makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    /// Uniform in [-1, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

/// sin(2 pi hz t + phase), one sample after another, by the two-term recurrence: no sin() per
/// sample, which keeps making the long sounds quick.
class Sine {
public:
    explicit Sine(double hz, double phase = 0.0)
        : k_(2.0 * std::cos(kTwoPi * hz / kRate)),
          previous_(std::sin(phase - kTwoPi * hz / kRate)),
          current_(std::sin(phase)) {}
    double next() {
        const double out = current_;
        const double following = k_ * current_ - previous_;
        previous_ = current_;
        current_ = following;
        return out;
    }

private:
    double k_, previous_, current_;
};

/// exp(-t / seconds), one sample after another.
class Decay {
public:
    explicit Decay(double seconds) : factor_(std::exp(-1.0 / (seconds * kRate))) {}
    double next() {
        const double out = value_;
        value_ *= factor_;
        return out;
    }

private:
    double factor_;
    double value_ = 1.0;
};

std::vector<double> buffer(double seconds) {
    return std::vector<double>(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0);
}

double timeOf(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

double midiToHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// Short linear ramps at both ends keep one-shot sounds from starting or ending with a step.
void fadeEnds(std::vector<double>& s, double inSeconds, double outSeconds) {
    const auto in = static_cast<std::size_t>(inSeconds * kRate);
    const auto out = static_cast<std::size_t>(outSeconds * kRate);
    for (std::size_t i = 0; i < in && i < s.size(); ++i)
        s[i] *= static_cast<double>(i) / static_cast<double>(in);
    for (std::size_t i = 0; i < out && i < s.size(); ++i) {
        s[s.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
    }
}

SoundData finish(std::string_view name, const std::vector<double>& s) {
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0.0 ? kPeakLevel / peak : 0.0;
    SoundData out;
    out.name = std::string(name);
    out.samples.reserve(s.size());
    for (double v : s) out.samples.push_back(static_cast<std::int16_t>(std::lround(v * gain * 32767.0)));
    return out;
}

/// A struck bell: inharmonic partials, each with its own decay, added in at `start` seconds.
void addBell(std::vector<double>& s, double start, double hz, double level) {
    struct Partial {
        double ratio, amp, decay;
    };
    constexpr std::array<Partial, 4> partials{
        {{1.0, 1.0, 0.45}, {2.76, 0.35, 0.22}, {5.40, 0.15, 0.10}, {8.93, 0.06, 0.05}}};
    const auto first = static_cast<std::size_t>(start * kRate);
    for (const Partial& p : partials) {
        Sine tone(hz * p.ratio);
        Decay decay(p.decay);
        for (std::size_t i = first; i < s.size(); ++i) {
            const double attack = std::min(1.0, timeOf(i - first) / 0.003);
            s[i] += level * p.amp * attack * decay.next() * tone.next();
        }
    }
}

std::vector<double> click() {
    auto s = buffer(0.04);
    Noise noise(7);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        s[i] = 0.7 * std::sin(kTwoPi * 1800.0 * t) * std::exp(-t / 0.006) +
               0.3 * noise.next() * std::exp(-t / 0.0015);
    }
    fadeEnds(s, 0.0005, 0.004);
    return s;
}

std::vector<double> tick() {
    auto s = buffer(0.03);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        s[i] = (std::sin(kTwoPi * 3200.0 * t) + 0.3 * std::sin(kTwoPi * 4800.0 * t)) * std::exp(-t / 0.005);
    }
    fadeEnds(s, 0.0005, 0.004);
    return s;
}

std::vector<double> chime() {
    auto s = buffer(1.2);
    addBell(s, 0.0, midiToHz(88), 1.0);   // E6
    addBell(s, 0.12, midiToHz(95), 0.8);  // B6
    fadeEnds(s, 0.0, 0.08);
    return s;
}

std::vector<double> crash() {
    auto s = buffer(1.2);
    Noise noise(1234);
    double low = 0.0;
    double thumpPhase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // Scrape: noise through a one-pole low-pass, fading over a quarter second.
        low += 0.25 * (noise.next() - low);
        const double scrape = low * std::exp(-t / 0.25) * std::min(1.0, t / 0.002);
        // Thump: a falling low tone, the weight of the bike landing.
        thumpPhase += kTwoPi * (40.0 + 50.0 * std::exp(-t / 0.08)) / kRate;
        const double thump = std::sin(thumpPhase) * std::exp(-t / 0.15) * std::min(1.0, t / 0.004);
        s[i] = 1.2 * scrape + thump;
    }
    // Loose parts clanking as it slides.
    addBell(s, 0.0, 523.0, 0.25);
    addBell(s, 0.18, 1187.0, 0.18);
    addBell(s, 0.42, 811.0, 0.12);
    fadeEnds(s, 0.0, 0.1);
    return s;
}

std::vector<double> engine() {
    // Every component has a whole number of cycles in the one-second loop, so it joins seamlessly.
    auto s = buffer(1.0);
    constexpr double firing = 15.0;  // pulses a second at idle
    constexpr double hum = 45.0;
    Noise phases(99);
    auto add = [&s](double hz, double amp, double phase) {
        Sine tone(hz, phase);
        for (double& v : s) v += amp * tone.next();
    };
    for (int k = 1; k <= 12; ++k) {
        const double emphasis = (k == 2 || k == 4) ? 1.6 : 1.0;
        add(hum * k, emphasis / k, kTwoPi * phases.next());
    }
    // Many quiet tones at whole-number frequencies sound like intake and exhaust noise but still loop.
    for (int k = 0; k < 40; ++k) {
        const double hz = std::round(300.0 + 1700.0 * (0.5 + 0.5 * phases.next()));
        add(hz, 0.012, kTwoPi * phases.next());
    }
    Sine pulse(firing);
    for (double& v : s) v *= 0.7 + 0.3 * pulse.next();
    return s;
}

std::vector<double> thump() {
    auto s = buffer(0.5);
    Noise noise(321);
    double low = 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        // The tyres and the suspension taking the weight: a low tone falling fast, then a short
        // dull knock of noise through a low-pass.
        phase += kTwoPi * (55.0 + 70.0 * std::exp(-t / 0.03)) / kRate;
        const double body = std::sin(phase) * std::exp(-t / 0.09) * std::min(1.0, t / 0.002);
        low += 0.08 * (noise.next() - low);
        const double knock = low * std::exp(-t / 0.03);
        s[i] = body + 2.5 * knock;
    }
    // The chain and the fork rattling once.
    addBell(s, 0.01, 310.0, 0.06);
    fadeEnds(s, 0.0005, 0.05);
    return s;
}

/// Noise made into a loop: the tail that runs past the end is laid over the start with a
/// crossfade, so the join is as smooth as any other sample step.
template <class Filter>
std::vector<double> noiseLoop(double seconds, std::uint32_t seed, Filter filter) {
    constexpr double overlap = 0.1;
    auto long_ = buffer(seconds + overlap);
    Noise noise(seed);
    for (std::size_t i = 0; i < long_.size(); ++i) long_[i] = filter(noise.next(), timeOf(i));
    auto s = buffer(seconds);
    const std::size_t n = s.size();
    const std::size_t fade = long_.size() - n;
    for (std::size_t i = 0; i < n; ++i) s[i] = long_[i];
    for (std::size_t i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / static_cast<double>(fade);
        s[i] = w * long_[i] + (1.0 - w) * long_[n + i];
    }
    return s;
}

std::vector<double> skid() {
    // A rubber squeal: noise through a narrow resonance that wavers, with a rough scrape below it.
    double band1 = 0.0, band2 = 0.0, rough = 0.0;
    return noiseLoop(1.0, 555, [&](double n, double t) {
        const double hz = 1150.0 + 60.0 * std::sin(kTwoPi * 7.0 * t) + 25.0 * std::sin(kTwoPi * 13.0 * t);
        // A two-pole resonator at hz: r close to 1 makes it ring.
        const double r = 0.996;
        const double c = 2.0 * r * std::cos(kTwoPi * hz / kRate);
        const double y = n * (1.0 - r) + c * band1 - r * r * band2;
        band2 = band1;
        band1 = y;
        rough += 0.2 * (n - rough);
        return 6.0 * y + 0.35 * rough;
    });
}

std::vector<double> wind() {
    // Rushing air: noise through two low-passes, swelling in slow gusts.
    double a = 0.0, b = 0.0;
    return noiseLoop(2.0, 808, [&](double n, double t) {
        a += 0.06 * (n - a);
        b += 0.06 * (a - b);
        const double gust = 0.75 + 0.25 * std::sin(kTwoPi * 0.5 * t) + 0.1 * std::sin(kTwoPi * 1.5 * t + 1.0);
        return (b + 0.15 * (a - b)) * gust;
    });
}

/// Adds a note whose tail runs past the end of the loop into its start, so the loop is seamless.
template <class Voice>
void addWrapped(std::vector<double>& s, double start, double length, Voice voice) {
    const auto first = static_cast<std::size_t>(std::lround(start * kRate));
    const auto count = static_cast<std::size_t>(std::lround(length * kRate));
    std::size_t at = first % s.size();
    for (std::size_t i = 0; i < count; ++i) {
        s[at] += voice(timeOf(i));
        if (++at == s.size()) at = 0;
    }
}

std::vector<double> music() {
    constexpr double beat = 0.5;  // 120 beats a minute
    constexpr double bar = 4 * beat;
    auto s = buffer(4 * bar);
    struct Chord {
        int bass;
        std::array<int, 3> tones;
    };
    constexpr std::array<Chord, 4> chords{{
        {48, {60, 64, 67}},  // C
        {45, {57, 60, 64}},  // Am
        {41, {53, 57, 60}},  // F
        {43, {55, 59, 62}},  // G
    }};
    constexpr std::array<int, 8> arpeggio{0, 1, 2, 3, 2, 1, 0, 1};  // 3 is the root an octave up
    Noise noise(42);

    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double barStart = static_cast<double>(c) * bar;
        const Chord& chord = chords[c];
        // Bass on beats one and three.
        for (int b : {0, 2}) {
            const double hz = midiToHz(chord.bass);
            addWrapped(s, barStart + b * beat, 1.2,
                       [tone = Sine(hz), octave = Sine(2.0 * hz), decay = Decay(0.5)](double t) mutable {
                           const double env =
                               std::min(1.0, t / 0.01) * decay.next() * std::min(1.0, (1.2 - t) / 0.05);
                           return 0.45 * env * (tone.next() + 0.25 * octave.next());
                       });
        }
        // A soft pad holding the chord.
        for (int note : chord.tones) {
            const double hz = midiToHz(note);
            addWrapped(s, barStart, bar + 0.3, [tone = Sine(hz), third = Sine(3.0 * hz)](double t) mutable {
                const double env = std::min(1.0, t / 0.25) * std::min(1.0, (bar + 0.3 - t) / 0.3);
                return 0.07 * env * (tone.next() + third.next() / 9.0);
            });
        }
        // Plucked eighth notes an octave up.
        for (std::size_t e = 0; e < arpeggio.size(); ++e) {
            const int step = arpeggio[e];
            const int note =
                (step == 3 ? chord.tones[0] + 12 : chord.tones[static_cast<std::size_t>(step)]) + 12;
            const double hz = midiToHz(note);
            const double level = e % 2 == 0 ? 0.22 : 0.16;
            addWrapped(
                s, barStart + static_cast<double>(e) * beat / 2.0, 0.6,
                [level, tone = Sine(hz), octave = Sine(2.0 * hz), decay = Decay(0.18)](double t) mutable {
                    const double env =
                        std::min(1.0, t / 0.005) * decay.next() * std::min(1.0, (0.6 - t) / 0.05);
                    return level * env * (tone.next() + 0.2 * octave.next());
                });
        }
        // A light shaker on the off-beats.
        for (int b = 0; b < 4; ++b) {
            double previous = 0.0;
            addWrapped(s, barStart + b * beat + beat / 2.0, 0.04, [&noise, &previous](double t) {
                const double n = noise.next();
                const double high = n - previous;  // a first difference keeps only the hiss
                previous = n;
                return 0.12 * high * std::exp(-t / 0.012);
            });
        }
    }
    return s;
}

}  // namespace

std::span<const GeneratedSounds::Entry> GeneratedSounds::list() {
    return kSounds;
}

bool GeneratedSounds::has(std::string_view name) {
    for (const Entry& e : kSounds) {
        if (e.name == name) return true;
    }
    return false;
}

std::optional<SoundData> GeneratedSounds::make(std::string_view name) {
    if (name == "click") return finish(name, click());
    if (name == "tick") return finish(name, tick());
    if (name == "chime") return finish(name, chime());
    if (name == "crash") return finish(name, crash());
    if (name == "engine") return finish(name, engine());
    if (name == "music") return finish(name, music());
    if (name == "thump") return finish(name, thump());
    if (name == "skid") return finish(name, skid());
    if (name == "wind") return finish(name, wind());
    return std::nullopt;
}

}  // namespace moto
