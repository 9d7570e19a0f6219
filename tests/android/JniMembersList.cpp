// Prints every Java member the game's JNI host looks up, one a line, for the Java side's check.
#include "platform/host/JniHost.h"

#include <iostream>

int main() {
    for (const moto::JniMember& m : moto::JniHost::members()) {
        const char* kind = m.kind == moto::JniMember::Kind::StaticField ? "static-field"
                           : m.kind == moto::JniMember::Kind::Method    ? "method"
                                                                        : "native-method";
        std::cout << kind << '\t' << m.className << '\t' << m.name << '\t' << m.signature << '\n';
    }
    return 0;
}
