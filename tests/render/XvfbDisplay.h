// A private Xvfb server for the window tests of one test process, started on first use.
#pragma once

#include <string>

namespace moto::test {

class XvfbDisplay {
public:
    /// Whether the Xvfb program is installed at all; window tests skip when it is not.
    static bool installed();
    /// Starts the server once per process and points DISPLAY at it, with Mesa's software GL;
    /// false and the reason when it does not come up.
    static bool start(std::string& error);
};

}  // namespace moto::test

/// Skips the test when Xvfb is missing and fails it when Xvfb is there but does not start.
#define MOTO_REQUIRE_XVFB()                                                                    \
    do {                                                                                       \
        if (!::moto::test::XvfbDisplay::installed())                                           \
            GTEST_SKIP() << "Xvfb is not installed (apt-get install xvfb): no window to test"; \
        std::string xvfbError_;                                                                \
        ASSERT_TRUE(::moto::test::XvfbDisplay::start(xvfbError_)) << xvfbError_;               \
    } while (false)
