// Starts the tests' Java VM once and calls the Java test host's static methods.
#include "host/JavaTestPlayer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace moto::test {
namespace {

// Creates the Java VM of the test process on first use and wraps the static methods of the Java
// test classes in C++ calls. javaVm() keeps the VM, javaEnv() gets the calling thread's
// environment from it, and each wrapper looks its class up by slashed name, calls it and releases
// its local references. A class that is not found is printed and its exception cleared, so callers
// need only test for null.
jclass testClass(JNIEnv* env, const char* slashedName) {
    jclass cls = env->FindClass(slashedName);
    if (!cls) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    return cls;
}

// A pending exception must be cleared before most other JNI calls may be made. ADD_FAILURE records
// the failure but lets the test run on.
void checkNoException(JNIEnv* env) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ADD_FAILURE() << "the Java test host threw";
    }
}

}  // namespace

JavaVM* javaVm() {
    // The initializer runs once. A failed start is remembered as null too, so later calls do not
    // try again.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + MOTO_HOST_TEST_JAR;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            // Misuse of JNI by the host code is reported instead of passing unnoticed.
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // The Java VM leaves SIGINT, SIGTERM and SIGQUIT alone; it still uses SIGSEGV.
            {const_cast<char*>("-Xrs"), nullptr},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // An option the VM does not know stops it from starting instead of being skipped.
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) created = nullptr;
        return created;
    }();
    return vm;
}

JNIEnv* javaEnv() {
    JavaVM* vm = javaVm();
    JNIEnv* env = nullptr;
    // GetEnv does not attach a thread: one that is not attached to the VM gets null here.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

void JavaTestPlayer::start(bool answerVideos) {
    JNIEnv* env = javaEnv();
    // ASSERT returns from start() only, so the calling test goes on with the failure recorded.
    ASSERT_NE(env, nullptr);
    jclass cls = testClass(env, "com/motostunt/test/TestPlayer");
    ASSERT_NE(cls, nullptr);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "start", "(Z)V"),
                              answerVideos ? JNI_TRUE : JNI_FALSE);
    checkNoException(env);
    env->DeleteLocalRef(cls);
}

void JavaTestPlayer::stop() {
    JNIEnv* env = javaEnv();
    ASSERT_NE(env, nullptr);
    jclass cls = testClass(env, "com/motostunt/test/TestPlayer");
    ASSERT_NE(cls, nullptr);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "stop", "()V"));
    checkNoException(env);
    env->DeleteLocalRef(cls);
}

std::vector<std::string> JavaTestPlayer::finish() {
    std::vector<std::string> calls;
    JNIEnv* env = javaEnv();
    if (!env) return calls;
    jclass cls = testClass(env, "com/motostunt/test/TestPlayer");
    if (!cls) return calls;
    auto text = static_cast<jstring>(
        env->CallStaticObjectMethod(cls, env->GetStaticMethodID(cls, "finish", "()Ljava/lang/String;")));
    checkNoException(env);
    // The text is null if the Java method threw, and the list then stays empty. Otherwise each
    // line is one call: "GameVideo1 1" and "ChaPing" on two lines give two entries.
    if (text) {
        const char* chars = env->GetStringUTFChars(text, nullptr);
        std::istringstream lines(chars);
        for (std::string line; std::getline(lines, line);) calls.push_back(line);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(cls);
    return calls;
}

std::string JavaTestPlayer::sendThroughBridge(const std::string& object, const std::string& operation,
                                              const std::string& text) {
    JNIEnv* env = javaEnv();
    // The local frame holds the class, the three strings and, on a refusal, four more references;
    // PopLocalFrame frees them together.
    if (!env || env->PushLocalFrame(16) != JNI_OK) return "no Java VM";
    std::string refused;
    if (jclass cls = testClass(env, "com/motostunt/test/TestBridge")) {
        const char* signature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, "sendMessage", signature),
                                  env->NewStringUTF(object.c_str()), env->NewStringUTF(operation.c_str()),
                                  env->NewStringUTF(text.c_str()));
        if (jthrowable thrown = env->ExceptionOccurred()) {
            // The exception must be cleared before the calls below can run.
            env->ExceptionClear();
            jclass type = env->GetObjectClass(thrown);
            // getName belongs to java.lang.Class, so the method is looked up on the class of the
            // exception's class object.
            jclass classType = env->GetObjectClass(type);
            jmethodID getName = env->GetMethodID(classType, "getName", "()Ljava/lang/String;");
            auto name = static_cast<jstring>(env->CallObjectMethod(type, getName));
            checkNoException(env);
            const char* chars = env->GetStringUTFChars(name, nullptr);
            refused = chars;
            env->ReleaseStringUTFChars(name, chars);
        }
    } else {
        refused = "no bridge class";
    }
    env->PopLocalFrame(nullptr);
    return refused;
}

}  // namespace moto::test
