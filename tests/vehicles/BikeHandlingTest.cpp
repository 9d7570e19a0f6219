// Tests of reading the handling files: values the bike cannot use are refused with one line each.
#include "platform/core/Log.h"
#include "platform/vehicles/BikeHandling.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace moto {
namespace {

// Each case writes one number too large for a float, whose limit is about 3.4e38, and loads the
// file. The load must log one error naming the key and leave every checked field at its default. A
// single bad element refuses a whole array: [100, 1e40] does not keep its 100. The process id in
// the file name keeps test processes running side by side apart.
TEST(BikeHandling, NumbersBeyondAFloatAreRefusedAndTheDefaultKept) {
    const BikeHandling defaults;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("moto-handling-" + std::to_string(::getpid()) + ".json");
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {R"({"mass": 1e39})", "mass"},
        {R"({"engineForce": -4e38})", "engineForce"},
        {R"({"frontWheel": [0, 1e39, 0]})", "frontWheel"},
        {R"({"gearForce": [100, 1e40]})", "gearForce"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the load reads it.
        std::ofstream(file) << c.text;
        LogCapture log;
        const BikeHandling h = loadBikeHandling(file);
        EXPECT_EQ(log.count(LogLevel::Error), 1) << log.all();
        EXPECT_TRUE(log.contains(c.key)) << log.all();
        EXPECT_EQ(h.mass, defaults.mass);
        EXPECT_EQ(h.engineForce, defaults.engineForce);
        EXPECT_EQ(h.frontWheel, defaults.frontWheel);
        EXPECT_EQ(h.gearForce, defaults.gearForce);
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace moto
