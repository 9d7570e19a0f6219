// The recording URL backend: installing itself and keeping the addresses.
#include "platform/core/RecordingUrlOpener.h"

namespace moto {

RecordingUrlOpener::RecordingUrlOpener() {
    setCurrent(this);
}

RecordingUrlOpener::~RecordingUrlOpener() {
    if (current() == this) setCurrent(nullptr);
}

void RecordingUrlOpener::openChecked(const std::string& url) {
    opened.push_back(url);
}

}  // namespace moto
