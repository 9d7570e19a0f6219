// The embedded Java VM of the host tests (one per process) and the Java test host inside it.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace moto::test {

/// Started on first use with the tests' Java classes on its class path; never destroyed, since a
/// process can hold only one Java VM in its life.
JavaVM* javaVm();
JNIEnv* javaEnv();

/// Drives com.motostunt.test.TestPlayer, the host activity of the tests.
struct JavaTestPlayer {
    static constexpr const char* className = "com.motostunt.test.TestPlayer";
    static constexpr const char* bridgeName = "com.motostunt.test.TestBridge";

    /// Sets currentActivity; with `answerVideos` GameVideo1 answers from another Java thread.
    static void start(bool answerVideos);
    static void stop();
    /// Waits for the answering Java threads, then returns the calls the host saw, in order.
    static std::vector<std::string> finish();
    /// Sends a message through the bridge as the host would; returns the Java exception's class
    /// name when it was refused, empty otherwise.
    static std::string sendThroughBridge(const std::string& object, const std::string& operation,
                                         const std::string& text);
};

}  // namespace moto::test
