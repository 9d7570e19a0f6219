// Fuzzes the bike handling files: whatever the file holds, the handling read from it is usable.
#include "platform/core/Log.h"
#include "platform/vehicles/BikeHandling.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Writes each fuzz input to a file, loads it through the real handling loader and checks the
// numbers that come back. A failed check prints its reason and aborts, which makes libFuzzer keep
// the input. Broken input is no failure in itself: the loader must still return a usable handling,
// so there is no early return for it.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "handling fuzz: %s\n", what);
    std::abort();
}

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moto;
    // The loader reads files; one in memory-backed /dev/shm keeps the run quick.
    static const std::filesystem::path file = [] {
        Log::silence();
        const std::filesystem::path dir = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        // The process id keeps fuzzers running side by side from overwriting each other's input.
        return dir / ("moto-handling-fuzz-" + std::to_string(::getpid()) + ".json");
    }();
    {
        // Truncating drops the tail of a longer earlier input, and the enclosing block closes the
        // stream so that the bytes are on file before the load.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const BikeHandling h = loadBikeHandling(file);
    // Both halves are needed: NaN fails the comparison, but positive infinity passes it and is
    // caught by the finite test.
    require(h.mass > 0.0f && finite(h.mass), "the mass is not a positive number");
    require(h.wheelRadius > 0.0f && finite(h.wheelRadius) && h.suspensionTravel > 0.0f &&
                finite(h.suspensionTravel),
            "the wheel radius or suspension travel is not a positive number");
    // These values need only be finite; zero and negative numbers pass here.
    for (float v : {h.frontWheel.x,      h.frontWheel.y,    h.frontWheel.z,        h.rearWheel.x,
                    h.rearWheel.y,       h.rearWheel.z,     h.springRate,          h.damperRate,
                    h.bumpStopRate,      h.engineForce,     h.limitForwardSpeed,   h.reverseForce,
                    h.reverseSpeed,      h.brakeForce,      h.handBrakeForce,      h.nitroForce,
                    h.rollingResistance, h.airDrag,         h.downforce,           h.lateralGrip,
                    h.friction,          h.maxSteerAngle,   h.highSpeedSteerAngle, h.steerSpeed,
                    h.maxLean,           h.leanStiffness,   h.leanDamping,         h.airRollStiffness,
                    h.airPitchAlign,     h.airPitchDamping, h.yawDamping,          h.wheelieTorque,
                    h.wheelieMaxAngle,   h.wheelieMaxSpeed, h.wheelieThrottle}) {
        require(finite(v), "a handling value is not a finite number");
    }
    for (float v : h.gearForce) require(finite(v), "a gear force is not a finite number");
    for (float v : h.gearSpeeds) require(finite(v), "a gear speed is not a finite number");
    return 0;
}
