// The Android host behind one interface: void calls by method name with text arguments, messages back.
#pragma once

#include "platform/host/HostCallLog.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Engine;
class OverlayPass;

/// A message from the host: run `operation` with `text` on the scene object named `object`.
struct HostMessage {
    std::string object;
    std::string operation;
    std::string text;

    bool operator==(const HostMessage&) const = default;
};

/// One way of reaching the host: the JNI bridge on a phone, the desktop stand-in, or a recorder for
/// tests. Calls are made on the main thread; messages may be queued from any thread and are
/// delivered on the main thread by the Host module at the start of a frame.
class HostChannel {
public:
    HostChannel() = default;
    virtual ~HostChannel() = default;
    HostChannel(const HostChannel&) = delete;
    HostChannel& operator=(const HostChannel&) = delete;

    /// Calls the void method `method` of the host activity with text arguments. Every call is kept
    /// in callLog(), whatever its result; false and one error line when no host is there or the
    /// call failed.
    bool call(std::string_view method, const std::vector<std::string>& args = {});
    /// A host is there to take calls.
    virtual bool available() const = 0;
    /// A short name for log lines: "jni", "desktop", "recording".
    virtual std::string_view name() const = 0;

    /// Safe from any thread.
    void queueMessage(std::string object, std::string operation, std::string text);
    /// The queued messages, oldest first; the queue is left empty.
    std::vector<HostMessage> takeMessages();

    HostCallLog& callLog() { return callLog_; }
    const HostCallLog& callLog() const { return callLog_; }

    /// Runs on the main thread at the start of every frame, before the queued messages are
    /// delivered; the input state of the frame is already there.
    virtual void update(Engine& /*engine*/) {}
    /// What this channel draws over the game, if anything; the application hands it to the renderer.
    virtual OverlayPass* overlayPass() { return nullptr; }

protected:
    /// The call itself, after it was logged.
    virtual bool invoke(std::string_view method, const std::vector<std::string>& args) = 0;

private:
    HostCallLog callLog_;
    std::mutex queueMutex_;
    std::vector<HostMessage> queue_;
};

}  // namespace moto
