// The Android host reached through JNI: void calls on the player class's current activity, messages back.
#pragma once

#include "platform/host/HostChannel.h"

#include <memory>
#include <string>
#include <vector>

namespace moto {

struct JniHostSettings {
    /// The class whose static field holds the running activity, dotted or with slashes.
    std::string playerClass = "com.motostunt.player.PlayerActivity";
    /// A public static field of the player class; its declared type does not matter.
    std::string activityField = "currentActivity";
    /// The class that declares `static native void <bridgeMethod>(String object, String method,
    /// String text)`, through which the host sends its messages from any Java thread.
    std::string bridgeClass = "com.motostunt.player.HostBridge";
    std::string bridgeMethod = "sendMessage";
};

/// One Java class member the host reaches through JNI, so the Java side can be checked against it.
struct JniMember {
    enum class Kind { StaticField, Method, NativeMethod };
    Kind kind = Kind::Method;
    std::string className;  ///< dotted
    std::string name;
    std::string signature;  ///< a JNI type descriptor; empty for a field, whose type does not matter
};

/// Each thing that is missing (class, field, method, bridge) or a Java exception thrown by a call
/// becomes one error line; the exception is described in it and cleared.
class JniHost final : public HostChannel {
public:
    /// `javaVm` is the process's JavaVM* (JNI_OnLoad's argument on a phone), passed untyped so that
    /// this header stays free of jni.h; it must outlive the host.
    explicit JniHost(void* javaVm, JniHostSettings settings = {});
    ~JniHost() override;

    /// Opens the player class, finds the activity field and registers the message method. A call
    /// connects by itself; this says early whether it can. The bridge may be missing: calls still
    /// work then, but no message comes back.
    bool connect();
    /// Connected, and the activity field holds an object now.
    bool available() const override;
    std::string_view name() const override { return "jni"; }

    /// What a host with these settings looks up in Java: the player class's static activity
    /// field, a void method on the activity (of the player class) for each call of the host
    /// contract, the bridge's native method, and the JDK's own members it reads through.
    static std::vector<JniMember> members(const JniHostSettings& settings = {});
    /// "(Ljava/lang/String;...)V": a void method of that many text parameters.
    static std::string methodSignature(std::size_t textArguments);

protected:
    bool invoke(std::string_view method, const std::vector<std::string>& args) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace moto
