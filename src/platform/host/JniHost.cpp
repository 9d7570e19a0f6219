// JNI calls on the host activity, and the native method through which the host's messages come back.
#include "platform/host/JniHost.h"

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"
#include "platform/host/HostContract.h"

#include <jni.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>

namespace moto {
namespace {

// The Java members looked up here; members() lists the same ones for the Java side's check.
constexpr const char* kBridgeSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
// These descriptors are shared by the lookups and members(), so the Java-side check sees the
// signatures that are really used. A changed descriptor changes both.
constexpr const char* kGetField = "(Ljava/lang/String;)Ljava/lang/reflect/Field;";
constexpr const char* kFieldGet = "(Ljava/lang/Object;)Ljava/lang/Object;";
constexpr const char* kGetModifiers = "()I";
constexpr const char* kToString = "()Ljava/lang/String;";

// Text crosses as UTF-16: JNI's own "modified UTF-8" differs from UTF-8 outside the basic plane.

std::string fromJava(JNIEnv* env, jstring s) {
    // A null string from Java becomes empty text, so a message with a null part still arrives.
    if (!s) return {};
    const jsize length = env->GetStringLength(s);
    // The length counts UTF-16 units, not characters: a character outside the basic plane takes
    // two. GetStringRegion copies them into this buffer, so there is nothing to release
    // afterwards.
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(s, 0, length, reinterpret_cast<jchar*>(units.data()));
    return utf8::fromUtf16(units);
}

/// Null, with an exception pending, when the VM is out of memory.
jstring toJava(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf8::toUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

/// Clears the pending exception and says what it was ("java.lang.NoSuchMethodError: Foo").
std::string takeException(JNIEnv* env) {
    // The order matters: few JNI calls are allowed while an exception is pending, so it is
    // fetched, then cleared, and only then asked for its text. The local reference stays valid
    // after the clear.
    const jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "no Java exception";
    env->ExceptionClear();
    std::string text = "a Java exception that cannot describe itself";
    const jclass type = env->GetObjectClass(thrown);
    const jmethodID toString = type ? env->GetMethodID(type, "toString", kToString) : nullptr;
    if (toString) {
        const auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && s) text = fromJava(env, s);
    }
    // The lookup or toString itself may have thrown. Clearing again means the caller can go on
    // using JNI, and the fallback text stands.
    env->ExceptionClear();
    return text;
}

// FindClass wants slashes: "com.motostunt.player.HostBridge" becomes
// "com/motostunt/player/HostBridge". A name already slashed passes unchanged.
std::string slashed(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Narrower than Java's own rule: ASCII only, so the name reads the same in UTF-8 and in the
// modified UTF-8 that GetMethodID takes. "", "1st" and "a-b" are refused.
bool isJavaIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '$';
    });
}

// For error lines: GameVideo1 with the text 7 gives GameVideo1("7"), and a call without texts
// gives ChaPing().
std::string describeCall(std::string_view method, const std::vector<std::string>& args) {
    std::string out(method);
    out += "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", \"" : "\"") + args[i] + "\"";
    return out + ")";
}

/// Local references made inside it are freed when it ends.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, std::size_t capacity) : env_(env) {
        pushed_ = env_->PushLocalFrame(static_cast<jint>(capacity)) == JNI_OK;
        // A failed push leaves an OutOfMemoryError pending. It is cleared here, and the destructor
        // then pops nothing, as a pop would end the frame of some outer caller.
        if (!pushed_) env_->ExceptionClear();
    }
    ~LocalFrame() {
        if (pushed_) env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool ok() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_ = false;
};

// Android's jni.h declares AttachCurrentThread with JNIEnv**, the desktop JDK's with void**.
template <class Vm>
jint attachThread(Vm* vm, JNIEnv** env) {
    // The branch is chosen by which call compiles. This has to be a template: the branch not taken
    // is dropped only when it depends on Vm.
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); }) {
        return vm->AttachCurrentThread(env, nullptr);
    } else {
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
    }
}

// The host's messages arrive on Java threads; they go to the channel of the host that registered
// the bridge last, under this lock so that a host being destroyed is never reached.
std::mutex& receiverMutex() {
    static std::mutex m;
    return m;
}
// Not owned, and read or written only under receiverMutex(). It is null until a bridge is
// registered and again once that host is destroyed.
HostChannel* receiver = nullptr;

// Runs on whichever Java thread sent the message. The texts are copied out before the lock is
// taken, which keeps the locked part short; nothing is delivered here, only queued.
void JNICALL nativeSendMessage(JNIEnv* env, jclass, jstring object, jstring operation, jstring text) {
    std::string o = fromJava(env, object);
    std::string m = fromJava(env, operation);
    std::string t = fromJava(env, text);
    std::lock_guard lock(receiverMutex());
    if (!receiver) {
        // No log line from a foreign thread: the Java side hears of it instead.
        if (const jclass type = env->FindClass("java/lang/IllegalStateException")) {
            // ThrowNew only marks the exception as pending. Java sees it once this function
            // returns, so nothing more may be done here.
            env->ThrowNew(type, "no game host is listening for messages");
        }
        return;
    }
    // The receiver lock is held through the queueing, so ~JniHost waits for a message in progress.
    // The queue's own mutex is taken inside it; code that took the two in the opposite order could
    // deadlock.
    receiver->queueMessage(std::move(o), std::move(m), std::move(t));
}

}  // namespace

// Holds the JNI state behind the header. While connected is true, playerClass, activityField and
// fieldGet are all set; bridgeClass may still be null, as the bridge is optional.
struct JniHost::Impl {
    JniHost& owner;
    JavaVM* vm;
    JniHostSettings settings;
    jclass playerClass = nullptr;  // global references from here on
    jobject activityField = nullptr;
    jclass bridgeClass = nullptr;
    // A method ID, not a reference: it is neither made global nor deleted in release().
    jmethodID fieldGet = nullptr;
    bool connected = false;
    bool bridgeTried = false;
    // Set only when env() attached the thread itself. A thread that was already attached must not
    // be detached by the destructor.
    bool attachedHere = false;
    std::thread::id attachedThread;

    Impl(JniHost& o, JavaVM* v, JniHostSettings s) : owner(o), vm(v), settings(std::move(s)) {}

    // A JNIEnv belongs to one thread, so it is asked for at each use and never stored. A thread
    // unknown to the VM is attached on the way; null means there is no VM or it cannot be reached
    // from here.
    JNIEnv* env() {
        if (!vm) return nullptr;
        JNIEnv* e = nullptr;
        const jint got = vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        if (got == JNI_OK) return e;
        if (got != JNI_EDETACHED || attachThread(vm, &e) != JNI_OK) return nullptr;
        attachedHere = true;
        attachedThread = std::this_thread::get_id();
        return e;
    }

    // Finds the Field object, not the activity. The activity is read through it at every call, so
    // one that Android recreates is picked up without connecting again. After a failure nothing is
    // kept and the next call tries afresh.
    bool connect(std::string& error) {
        if (connected) return true;
        JNIEnv* e = env();
        if (!e) {
            error = vm ? "this thread cannot reach the Java VM" : "there is no Java VM";
            return false;
        }
        LocalFrame frame(e, 16);
        if (!frame.ok()) {
            error = "the Java VM is out of local references";
            return false;
        }
        // On Android FindClass searches the class loader of the calling Java code, and a thread
        // attached from native code gets only the system one. Which thread connects first
        // therefore matters.
        const jclass cls = e->FindClass(slashed(settings.playerClass).c_str());
        if (!cls) {
            error = "no player class " + settings.playerClass + " (" + takeException(e) + ")";
            return false;
        }
        // The field is found by reflection because GetStaticFieldID would need its exact type
        // descriptor. An object's class here is java.lang.Class, which has getField.
        const jclass classType = e->GetObjectClass(cls);
        const jmethodID getField = e->GetMethodID(classType, "getField", kGetField);
        const jstring fieldName = getField ? toJava(e, settings.activityField) : nullptr;
        const jobject field = fieldName ? e->CallObjectMethod(cls, getField, fieldName) : nullptr;
        // Each step above yields null if the one before failed, so this single check covers the
        // whole chain.
        if (!field || e->ExceptionCheck()) {
            error = "the player class " + settings.playerClass + " has no public field " +
                    settings.activityField + " (" + takeException(e) + ")";
            return false;
        }
        const jclass fieldType = e->GetObjectClass(field);
        const jmethodID getModifiers = e->GetMethodID(fieldType, "getModifiers", kGetModifiers);
        const jmethodID get = e->GetMethodID(fieldType, "get", kFieldGet);
        const jint modifiers = getModifiers && get ? e->CallIntMethod(field, getModifiers) : 0;
        if (!getModifiers || !get || e->ExceptionCheck()) {
            error = "cannot read fields by reflection (" + takeException(e) + ")";
            return false;
        }
        constexpr jint kStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC
        // A public static field has modifiers 1 + 8 = 9, and 9 & 8 is 8, so it passes; a public
        // instance field has 1 and is refused. activity() reads with a null object, which works
        // only for static fields.
        if ((modifiers & kStatic) == 0) {
            error = "the field " + settings.playerClass + "." + settings.activityField + " is not static";
            return false;
        }
        // The local references end with the frame, so what later calls need is made global first.
        playerClass = static_cast<jclass>(e->NewGlobalRef(cls));
        activityField = e->NewGlobalRef(field);
        fieldGet = get;
        connected = playerClass && activityField;
        if (!connected) {
            error = "the Java VM is out of global references";
            // One of the two may have been made; release() deletes it, so a later attempt does not
            // leak it.
            release(e);
            return false;
        }
        // The result is not looked at: without a bridge the host is still connected and calls go
        // out.
        registerBridge(e);
        return true;
    }

    // Once per host: a missing bridge is worth one line, not one per call.
    void registerBridge(JNIEnv* e) {
        if (bridgeTried) return;
        bridgeTried = true;
        LocalFrame frame(e, 8);
        const jclass cls = e->FindClass(slashed(settings.bridgeClass).c_str());
        if (!cls) {
            Log::error("jni host: no bridge class ", settings.bridgeClass, " (", takeException(e),
                       "); the host's messages cannot reach the game");
            return;
        }
        // The desktop JDK declares these members as char*, Android as const char*. Pointers into
        // writable strings fit both.
        std::string name = settings.bridgeMethod;
        std::string signature = kBridgeSignature;
        const JNINativeMethod method{name.data(), signature.data(),
                                     reinterpret_cast<void*>(&nativeSendMessage)};
        if (e->RegisterNatives(cls, &method, 1) != JNI_OK) {
            Log::error("jni host: the bridge class ", settings.bridgeClass,
                       " declares no static native void ", settings.bridgeMethod,
                       "(String, String, String) (", takeException(e),
                       "); the host's messages cannot reach the game");
            return;
        }
        // The global reference keeps the bridge class loaded, and with it the registered native
        // method.
        bridgeClass = static_cast<jclass>(e->NewGlobalRef(cls));
        std::lock_guard lock(receiverMutex());
        receiver = &owner;
    }

    /// A local reference to the activity, or null with `error` set.
    jobject activity(JNIEnv* e, std::string& error) {
        // Calls Field.get(null). The result lives in the caller's LocalFrame, so it must not be
        // kept beyond the call.
        const jobject a = e->CallObjectMethod(activityField, fieldGet, static_cast<jobject>(nullptr));
        if (e->ExceptionCheck()) {
            error = "reading " + settings.playerClass + "." + settings.activityField + " failed (" +
                    takeException(e) + ")";
            return nullptr;
        }
        if (!a)
            error = settings.playerClass + "." + settings.activityField + " is null: no activity is running";
        return a;
    }

    // Resetting the pointers makes a second release harmless. bridgeTried is left alone, so the
    // bridge is not tried twice.
    void release(JNIEnv* e) {
        if (!e) return;
        if (playerClass) e->DeleteGlobalRef(playerClass);
        if (activityField) e->DeleteGlobalRef(activityField);
        if (bridgeClass) e->DeleteGlobalRef(bridgeClass);
        playerClass = nullptr;
        activityField = nullptr;
        bridgeClass = nullptr;
        connected = false;
    }
};

// Nothing touches Java yet. A null VM is accepted and shows up as an error on the first connect.
JniHost::JniHost(void* javaVm, JniHostSettings settings)
    : impl_(std::make_unique<Impl>(*this, static_cast<JavaVM*>(javaVm), std::move(settings))) {}

JniHost::~JniHost() {
    {
        // This comes first, so no Java thread can reach the host while the rest is torn down. A
        // host that registered later stays the receiver.
        std::lock_guard lock(receiverMutex());
        if (receiver == this) receiver = nullptr;
    }
    // env() may attach this thread just for the clean-up, so attachedHere is checked only
    // afterwards. Detaching must come last, as the JNIEnv is invalid after it, and a thread can
    // detach only itself.
    impl_->release(impl_->env());
    if (impl_->attachedHere && impl_->attachedThread == std::this_thread::get_id()) {
        impl_->vm->DetachCurrentThread();
    }
}

// No texts give "()V", one gives "(Ljava/lang/String;)V"; three give the same descriptor as
// kBridgeSignature.
std::string JniHost::methodSignature(std::size_t textArguments) {
    std::string signature = "(";
    for (std::size_t i = 0; i < textArguments; ++i) signature += "Ljava/lang/String;";
    return signature + ")V";
}

// Needs no VM, so the list can be built on any machine.
std::vector<JniMember> JniHost::members(const JniHostSettings& settings) {
    using Kind = JniMember::Kind;
    const auto dotted = [](std::string name) {
        std::replace(name.begin(), name.end(), '/', '.');
        return name;
    };
    std::vector<JniMember> out;
    out.push_back({Kind::StaticField, dotted(settings.playerClass), settings.activityField, {}});
    // Driven by the contract table, so a new entry there is checked too. {rewardedVideo, 1}
    // becomes the method GameVideo1 with "(Ljava/lang/String;)V", built by the same function
    // invoke() uses.
    for (const hostcontract::ActivityCall& call : hostcontract::activityCalls) {
        out.push_back({Kind::Method, dotted(settings.playerClass), std::string(call.method),
                       methodSignature(static_cast<std::size_t>(call.textArguments))});
    }
    out.push_back(
        {Kind::NativeMethod, dotted(settings.bridgeClass), settings.bridgeMethod, kBridgeSignature});
    out.push_back({Kind::Method, "java.lang.Class", "getField", kGetField});
    out.push_back({Kind::Method, "java.lang.reflect.Field", "getModifiers", kGetModifiers});
    out.push_back({Kind::Method, "java.lang.reflect.Field", "get", kFieldGet});
    out.push_back({Kind::Method, "java.lang.Throwable", "toString", kToString});
    return out;
}

bool JniHost::connect() {
    std::string error;
    if (impl_->connect(error)) return true;
    Log::error("jni host: ", error);
    return false;
}

// The reason for a false result is dropped rather than logged. It is not a passive query, though:
// it may connect, attach the thread and register the bridge.
bool JniHost::available() const {
    std::string error;
    JNIEnv* e = impl_->connect(error) ? impl_->env() : nullptr;
    if (!e) return false;
    LocalFrame frame(e, 4);
    return frame.ok() && impl_->activity(e, error) != nullptr;
}

// Reached through HostChannel::call, which has already logged the call. Each failure goes through
// fail, giving one error line and false.
bool JniHost::invoke(std::string_view method, const std::vector<std::string>& args) {
    std::string error;
    const auto fail = [&](const std::string& why) {
        Log::error("host call ", describeCall(method, args), " failed: ", why);
        return false;
    };
    if (!isJavaIdentifier(method)) return fail("not a Java method name");
    if (!impl_->connect(error)) return fail(error);
    JNIEnv* e = impl_->env();
    if (!e) return fail("this thread cannot reach the Java VM");
    // One local reference for each text plus eight for the activity, its class and a possible
    // exception: 9 for a call with one text.
    LocalFrame frame(e, args.size() + 8);
    if (!frame.ok()) return fail("the Java VM is out of local references");
    const jobject activity = impl_->activity(e, error);
    if (!activity) return fail(error);

    const std::string signature = methodSignature(args.size());
    const std::string name(method);
    // Looked up on the object's actual class at each call, so inherited methods are found and a
    // different activity class cannot meet a stale ID. The number of texts selects the overload.
    const jmethodID id = e->GetMethodID(e->GetObjectClass(activity), name.c_str(), signature.c_str());
    if (!id) {
        return fail("the activity has no method void " + name + signature + " (" + takeException(e) + ")");
    }
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        values[i].l = toJava(e, args[i]);
        if (!values[i].l) return fail("cannot pass the text to Java (" + takeException(e) + ")");
    }
    // Returns when the Java method does. True therefore means only that it did not throw; an
    // answer such as an earned reward comes later as a queued message.
    e->CallVoidMethodA(activity, id, values.data());
    if (e->ExceptionCheck()) return fail("the host threw " + takeException(e));
    return true;
}

}  // namespace moto
