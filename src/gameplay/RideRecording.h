// A ride recorded step by step: quantised poses, predicted and delta coded into a byte stream.
#pragma once

#include "gameplay/RidePose.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace moto {

/// Positions are kept in steps of kPositionStep metres and quaternion components in steps of
/// kRotationStep. Each value is written as the zigzag varint of its difference from a prediction
/// (the last two positions extrapolated, the last rotation); parts and bones that did not move
/// cost one bit of a mask. Encoder and decoder predict from the same quantised values, so a
/// decoded pose is off the recorded one by at most half a step, however long the ride.
class RideRecording {
public:
    static constexpr float kPositionStep = 1.0f / 1024.0f;
    static constexpr float kRotationStep = 1.0f / 4096.0f;
    static constexpr std::uint16_t kVersion = 1;
    static constexpr std::size_t kFileHeaderSize = 30;

    struct Header {
        int track = 0;
        int bike = 0;
        int partCount = 0;
        int boneCount = 0;
        /// Game seconds between two recorded steps.
        float step = 0.02f;
    };

    /// What a recording file holds once read.
    struct Ride {
        Header header;
        float finishTime = 0.0f;
        std::vector<RidePose> frames;
    };

    /// Starts an empty recording; `reserveBytes` is taken at once so that appending a ride of
    /// that size never allocates.
    void begin(const Header& header, std::size_t reserveBytes);
    /// Appends one step. Allocates only when the reserve is used up.
    void append(const RidePose& pose);

    const Header& header() const { return header_; }
    int frameCount() const { return frames_; }
    const std::vector<std::uint8_t>& payload() const { return bytes_; }

    /// The whole file: a checked header, then the payload.
    std::vector<std::uint8_t> toFile(float finishTime) const;
    /// Reads a file; anything damaged, cut short, of another version or another track and bike
    /// is nothing, with the reason in `error`.
    static std::optional<Ride> fromFile(std::span<const std::uint8_t> file, int track, int bike,
                                        std::string& error);
    /// Decodes `frameCount` steps of a payload; false (with the reason) unless it is exactly that.
    static bool decode(std::span<const std::uint8_t> payload, const Header& header, int frameCount,
                       std::vector<RidePose>& out, std::string& error);

    /// The checksum the file header carries (CRC-32, as zlib computes it).
    static std::uint32_t crc32(std::span<const std::uint8_t> bytes);

    /// The quantised state both sides predict from.
    struct State {
        std::int32_t bike[3] = {};
        std::int32_t bikeBefore[3] = {};
        std::int32_t bikeRotation[4] = {};
        std::int32_t parts[RidePose::kMaxParts][4] = {};
        std::int32_t rider[3] = {};
        std::int32_t riderBefore[3] = {};
        std::int32_t riderRotation[4] = {};
        std::int32_t hips[3] = {};
        std::int32_t bones[RidePose::kMaxBones][4] = {};
        bool first = true;
    };

private:
    Header header_;
    State state_;
    bool riderWasOff_ = false;
    std::vector<std::uint8_t> bytes_;
    int frames_ = 0;
};

}  // namespace moto
