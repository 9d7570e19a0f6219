// The recording's coder: quantising, predicting, zigzag varints, and the checked file around them.
#include "gameplay/RideRecording.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace moto {
namespace {

// Packs poses into a small byte stream and unpacks them again. append() rounds a pose to whole
// multiples of fixed steps, and codeFrame writes each number as its difference from a prediction,
// in as few bytes as it needs. Writer and Reader offer the same calls, so one set of templates
// fixes the field order for both directions. Both sides carry a running State from step to step,
// so a stream can only be read from its start. toFile puts a header with a checksum in front,
// which fromFile checks before decoding.
constexpr std::array<std::uint8_t, 4> kMagic{'M', 'R', 'D', 'E'};
// Bounds each quantised number. A prediction of 2 * current - before can reach three times this,
// too much for 32 bits, so predictions are worked out in 64.
constexpr std::int32_t kLimit = 1 << 30;

// With a step of 0.01, 1.234 becomes 123 and reads back as 1.23, so the error is at most about
// half a step. Infinities and NaN become 0, and the clamp comes before the cast, because
// converting a number that does not fit is undefined.
std::int32_t quantise(float value, float step) {
    if (!std::isfinite(value)) return 0;
    const double q = std::round(static_cast<double>(value) / static_cast<double>(step));
    return static_cast<std::int32_t>(
        std::clamp(q, -static_cast<double>(kLimit), static_cast<double>(kLimit)));
}

float dequantise(std::int32_t q, float step) {
    return static_cast<float>(static_cast<double>(q) * static_cast<double>(step));
}

void quantise(const glm::vec3& v, std::int32_t out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = quantise(v[i], RideRecording::kPositionStep);
}

glm::vec3 position(const std::int32_t q[3]) {
    return {dequantise(q[0], RideRecording::kPositionStep), dequantise(q[1], RideRecording::kPositionStep),
            dequantise(q[2], RideRecording::kPositionStep)};
}

glm::quat rotation(const std::int32_t q[4]) {
    const float s = RideRecording::kRotationStep;
    // Stored as x, y, z, w, while the glm constructor takes w first. Rounding leaves the length
    // slightly off 1, hence the division below.
    glm::quat r(dequantise(q[3], s), dequantise(q[0], s), dequantise(q[1], s), dequantise(q[2], s));
    const float length = glm::length(r);
    // Written as a negation so that NaN is caught too. An all-zero state, as at the start of a
    // stream, reads as no turn.
    if (!(length > 1e-6f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return r / length;
}

// q and -q are the same turn: the one nearer the last written keeps the differences small.
void quantise(glm::quat q, const std::int32_t previous[4], std::int32_t out[4]) {
    const float length = glm::length(q);
    // A quaternion without a usable length is recorded as no turn.
    q = std::isfinite(length) && length > 1e-6f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // If the last written w was 1 and the new one is -0.999, the sign flip stores 0.999 and the
    // difference stays tiny.
    if (glm::dot(q, rotation(previous)) < 0.0f) q = -q;
    const float s = RideRecording::kRotationStep;
    out[0] = quantise(q.x, s);
    out[1] = quantise(q.y, s);
    out[2] = quantise(q.z, s);
    out[3] = quantise(q.w, s);
}

// The whole-number form of one pose, between RidePose and the stream. Entries past the header's
// part and bone counts, and the rider's fields while he is on the bike, stay zero and are not
// written.
struct Quantised {
    std::int32_t bike[3] = {};
    std::int32_t bikeRotation[4] = {};
    std::int32_t parts[RidePose::kMaxParts][4] = {};
    bool riderOff = false;
    std::int32_t rider[3] = {};
    std::int32_t riderRotation[4] = {};
    std::int32_t hips[3] = {};
    std::int32_t bones[RidePose::kMaxBones][4] = {};
    std::uint8_t events = 0;
};

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Without it, -1 would take ten bytes as a varint.
std::uint64_t zigzag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}

// Undoes zigzag: 3 gives 1 ^ -1, which is -2.
std::int64_t unzigzag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Hands back each value it writes, so the shared templates can assign the result in both
// directions. It appends to the caller's vector and must not outlive it.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}

    std::uint64_t varint(std::uint64_t v) {
        const std::uint64_t kept = v;
        // Seven bits a byte, lowest first, with the top bit set when more follow: 300 becomes 0xAC
        // 0x02.
        while (v >= 0x80) {
            out_.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<std::uint8_t>(v));
        return kept;
    }
    std::uint8_t byte(std::uint8_t b) {
        out_.push_back(b);
        return b;
    }
    std::int32_t value(std::int64_t predicted, std::int32_t actual) {
        varint(zigzag(static_cast<std::int64_t>(actual) - predicted));
        return actual;
    }
    bool ok() const { return true; }

private:
    std::vector<std::uint8_t>& out_;
};

// The reading twin of Writer: the arguments marked ignored exist only to match its calls. After a
// failure every later read fails as well and gives 0, so codeFrame can ask ok() once at the end of
// a step.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}

    std::uint64_t varint(std::uint64_t /*ignored*/) {
        std::uint64_t v = 0;
        // Ten bytes cover 64 bits. A number that still asks for more, or that runs off the end, is
        // a failure.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) return fail();
            const std::uint8_t b = in_[at_++];
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        return fail();
    }
    std::uint8_t byte(std::uint8_t /*ignored*/) {
        if (at_ >= in_.size()) return static_cast<std::uint8_t>(fail());
        return in_[at_++];
    }
    std::int32_t value(std::int64_t predicted, std::int32_t /*ignored*/) {
        const std::int64_t v = predicted + unzigzag(varint(0));
        // The writer never goes past kLimit, so a larger number means a damaged stream. Refusing
        // it also keeps the next prediction in bounds.
        if (v < -kLimit || v > kLimit) return static_cast<std::int32_t>(fail());
        return static_cast<std::int32_t>(v);
    }
    bool ok() const { return ok_; }
    std::size_t at() const { return at_; }

private:
    std::uint64_t fail() {
        ok_ = false;
        // Moving to the end is what makes all later reads fail.
        at_ = in_.size();
        return 0;
    }
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The previous two positions predict the next: a body in flight moves on a near-straight line
// from one step to the next.
template <class Io>
void codePosition(Io& io, std::int32_t current[3], std::int32_t before[3], std::int32_t value[3],
                  bool fresh) {
    for (int i = 0; i < 3; ++i) {
        // From 100 and then 120 the guess is 140; an actual 143 is stored as the difference 3, one
        // byte.
        const std::int64_t predicted =
            fresh ? current[i] : 2 * static_cast<std::int64_t>(current[i]) - before[i];
        value[i] = io.value(predicted, value[i]);
        // On a fresh start both remembered positions become the same, so the next step is
        // predicted to stand still instead of continuing from an unrelated place.
        before[i] = fresh ? value[i] : current[i];
        current[i] = value[i];
    }
}

template <class Io>
void codeRotation(Io& io, std::int32_t state[4], std::int32_t value[4]) {
    for (int i = 0; i < 4; ++i) state[i] = value[i] = io.value(state[i], value[i]);
}

template <class Io>
bool codeRotations(Io& io, std::int32_t (*state)[4], std::int32_t (*value)[4], int count) {
    // One bit for each rotation that changed, so a still one costs no bytes of its own. With three
    // parts and only the second turning, the mask is 2 and one rotation follows. When reading,
    // this mask is replaced by the stored one.
    std::uint64_t mask = 0;
    for (int i = 0; i < count; ++i) {
        if (!std::equal(value[i], value[i] + 4, state[i])) mask |= std::uint64_t{1} << i;
    }
    mask = io.varint(mask);
    // A bit at or above count names a rotation that does not exist, such as mask 8 with three
    // parts.
    if (mask >> count) return false;
    for (int i = 0; i < count; ++i) {
        if (mask & (std::uint64_t{1} << i)) {
            codeRotation(io, state[i], value[i]);
        } else {
            // Needed when reading: the pose must still receive the rotation that was left out.
            std::copy(state[i], state[i] + 4, value[i]);
        }
    }
    return true;
}

template <class Io>
bool codeFrame(Io& io, RideRecording::State& s, Quantised& q, const RideRecording::Header& h,
               bool& riderWasOff) {
    // Bit 0 says the rider is off and his pose follows; bit 1 says an events byte closes the step.
    // Any other bit makes the step unreadable.
    const std::uint8_t flags = io.byte(static_cast<std::uint8_t>((q.riderOff ? 1 : 0) | (q.events ? 2 : 0)));
    if (flags & ~3) return false;
    q.riderOff = flags & 1;
    codePosition(io, s.bike, s.bikeBefore, q.bike, s.first);
    codeRotation(io, s.bikeRotation, q.bikeRotation);
    if (!codeRotations(io, s.parts, q.parts, h.partCount)) return false;
    if (q.riderOff) {
        // Fresh on each step where the rider has just come off, since his last known motion
        // belongs to an earlier fall or to none.
        codePosition(io, s.rider, s.riderBefore, q.rider, !riderWasOff);
        codeRotation(io, s.riderRotation, q.riderRotation);
        for (int i = 0; i < 3; ++i) s.hips[i] = q.hips[i] = io.value(s.hips[i], q.hips[i]);
        if (!codeRotations(io, s.bones, q.bones, h.boneCount)) return false;
    }
    q.events = (flags & 2) ? io.byte(q.events) : std::uint8_t{0};
    s.first = false;
    riderWasOff = q.riderOff;
    return io.ok();
}

// Lowest byte first, whatever the machine's own order, so a file reads the same everywhere.
void put16(std::uint8_t* at, std::uint32_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
}

std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at]) | static_cast<std::uint32_t>(in[at + 1]) << 8;
}

std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
    return get16(in, at) | get16(in, at + 2) << 16;
}

}  // namespace

void RideRecording::begin(const Header& header, std::size_t reserveBytes) {
    header_ = header;
    // The counts drive loops over fixed arrays in append() and codeFrame, so they are cut to the
    // array sizes here. The cut values are also the ones that go into the file.
    header_.partCount = std::clamp(header.partCount, 0, RidePose::kMaxParts);
    header_.boneCount = std::clamp(header.boneCount, 0, RidePose::kMaxBones);
    state_ = State{};
    riderWasOff_ = false;
    bytes_.clear();
    bytes_.reserve(reserveBytes);
    frames_ = 0;
}

void RideRecording::append(const RidePose& pose) {
    Quantised q;
    quantise(pose.bikePosition, q.bike);
    // state_ still holds the previous step here, which the sign choice needs; codeFrame below
    // moves it on.
    quantise(pose.bikeRotation, state_.bikeRotation, q.bikeRotation);
    for (int i = 0; i < header_.partCount; ++i) quantise(pose.parts[i], state_.parts[i], q.parts[i]);
    q.riderOff = pose.riderOff;
    if (pose.riderOff) {
        quantise(pose.riderPosition, q.rider);
        quantise(pose.riderRotation, state_.riderRotation, q.riderRotation);
        quantise(pose.hipsPosition, q.hips);
        for (int i = 0; i < header_.boneCount; ++i) quantise(pose.bones[i], state_.bones[i], q.bones[i]);
    }
    q.events = pose.events;
    Writer writer(bytes_);
    codeFrame(writer, state_, q, header_, riderWasOff_);
    ++frames_;
}

// Replaces what out held. On failure it returns false with error set, and out may keep the steps
// read so far.
bool RideRecording::decode(std::span<const std::uint8_t> payload, const Header& header, int frameCount,
                           std::vector<RidePose>& out, std::string& error) {
    if (header.partCount < 0 || header.partCount > RidePose::kMaxParts || header.boneCount < 0 ||
        header.boneCount > RidePose::kMaxBones) {
        error = "it names more moving parts than a bike and rider have";
        return false;
    }
    Reader reader(payload);
    State state;
    bool riderWasOff = false;
    RidePose last;
    out.clear();
    out.reserve(static_cast<std::size_t>(frameCount));
    for (int f = 0; f < frameCount; ++f) {
        Quantised q;
        // State and riderWasOff carry over from step to step exactly as they did in append();
        // starting either afresh midway would spoil every later prediction.
        if (!codeFrame(reader, state, q, header, riderWasOff)) {
            error = "step " + std::to_string(f) + " of " + std::to_string(frameCount) + " cannot be read";
            return false;
        }
        RidePose pose;
        pose.bikePosition = position(q.bike);
        pose.bikeRotation = rotation(q.bikeRotation);
        for (int i = 0; i < header.partCount; ++i) pose.parts[i] = rotation(q.parts[i]);
        pose.riderOff = q.riderOff;
        if (q.riderOff) {
            pose.riderPosition = position(q.rider);
            pose.riderRotation = rotation(q.riderRotation);
            pose.hipsPosition = position(q.hips);
            for (int i = 0; i < header.boneCount; ++i) pose.bones[i] = rotation(q.bones[i]);
        }
        pose.events = q.events;
        out.push_back(pose);
    }
    // The steps have to use up the payload exactly; bytes left over mean the count and the stream
    // disagree.
    if (reader.at() != payload.size()) {
        error = std::to_string(payload.size() - reader.at()) + " bytes follow the last step";
        return false;
    }
    return true;
}

// The common reflected CRC-32, one table lookup a byte. The table is built on the first call and
// kept.
std::uint32_t RideRecording::crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> RideRecording::toFile(float finishTime) const {
    std::vector<std::uint8_t> out(kFileHeaderSize + bytes_.size());
    std::uint8_t* h = out.data();
    // The fields sit at fixed offsets up to byte 29, and fromFile reads them at the same ones, so
    // a change on one side needs the other and a new kVersion.
    std::copy(kMagic.begin(), kMagic.end(), h);
    put16(h + 4, kVersion);
    h[6] = static_cast<std::uint8_t>(header_.track);
    h[7] = static_cast<std::uint8_t>(header_.bike);
    h[8] = static_cast<std::uint8_t>(header_.partCount);
    h[9] = static_cast<std::uint8_t>(header_.boneCount);
    // Whole microseconds: a step of 0.02 s is stored as 20000. The finish time below is in
    // milliseconds, so 75.4 s is stored as 75400.
    put32(h + 10, static_cast<std::uint32_t>(std::lround(header_.step * 1e6f)));
    put32(h + 14, static_cast<std::uint32_t>(frames_));
    put32(h + 18, static_cast<std::uint32_t>(std::lround(std::max(0.0f, finishTime) * 1000.0f)));
    put32(h + 22, static_cast<std::uint32_t>(bytes_.size()));
    put32(h + 26, crc32(bytes_));
    std::copy(bytes_.begin(), bytes_.end(), h + kFileHeaderSize);
    return out;
}

std::optional<RideRecording::Ride> RideRecording::fromFile(std::span<const std::uint8_t> file, int track,
                                                           int bike, std::string& error) {
    // Comes first because get16 and get32 do not check the length themselves.
    if (file.size() < kFileHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
        error = "not a ride recording";
        return std::nullopt;
    }
    if (const std::uint32_t version = get16(file, 4); version != kVersion) {
        error = "a recording of version " + std::to_string(version) + ", this game reads version " +
                std::to_string(kVersion);
        return std::nullopt;
    }
    Ride ride;
    ride.header.track = file[6];
    ride.header.bike = file[7];
    ride.header.partCount = file[8];
    ride.header.boneCount = file[9];
    // A recording found under the wrong track or bike is refused, even if it is otherwise sound.
    if (ride.header.track != track || ride.header.bike != bike) {
        error = "a recording of track " + std::to_string(ride.header.track) + " on bike " +
                std::to_string(ride.header.bike) + ", not of track " + std::to_string(track) + " on bike " +
                std::to_string(bike);
        return std::nullopt;
    }
    const std::uint32_t stepMicros = get32(file, 10);
    const std::uint32_t frames = get32(file, 14);
    const std::uint32_t finishMillis = get32(file, 18);
    const std::uint32_t payloadSize = get32(file, 22);
    const std::uint32_t crc = get32(file, 26);
    const std::span<const std::uint8_t> payload = file.subspan(kFileHeaderSize);
    // Checked before the checksum, so a shortened file is reported as that and not as damage.
    if (payloadSize != payload.size()) {
        error = "cut short or padded: " + std::to_string(payload.size()) +
                " bytes of steps where the header says " + std::to_string(payloadSize);
        return std::nullopt;
    }
    if (crc32(payload) != crc) {
        error = "damaged: its checksum does not match";
        return std::nullopt;
    }
    // Every step takes at least two bytes, so the count cannot ask for more poses than the file could hold.
    if (stepMicros == 0 || stepMicros > 1000000 || frames > payload.size()) {
        // Step lengths from one microsecond to one second are accepted, so the header's step is
        // never 0.
        error = "its step length or step count is impossible";
        return std::nullopt;
    }
    ride.header.step = static_cast<float>(stepMicros) * 1e-6f;
    ride.finishTime = static_cast<float>(finishMillis) * 1e-3f;
    if (!decode(payload, ride.header, static_cast<int>(frames), ride.frames, error)) return std::nullopt;
    return ride;
}

}  // namespace moto
