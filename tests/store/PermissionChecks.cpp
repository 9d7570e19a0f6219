// Drops and restores the thread's file-permission overrides with capget and capset.
#include "store/PermissionChecks.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace moto::test {
namespace {

// While an object of the class lives, its thread goes without these three overrides, so that file
// permissions bind it even as root. The constructor clears those in effect and remembers them, and
// the destructor adds them back, which has to happen on the same thread.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Version 3 uses two data structs; these capabilities are in the first. Pid 0 means the
    // calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

PermissionChecks::PermissionChecks() {
    __user_cap_data_struct data[2]{};
    if (!capabilities(data, false)) throw std::runtime_error("capget failed");
    saved_ = data[0].effective & kOverrides;
    if (saved_ == 0) return;
    data[0].effective &= ~kOverrides;
    if (!capabilities(data, true)) throw std::runtime_error("capset failed");
    changed_ = true;
}

PermissionChecks::~PermissionChecks() {
    if (!changed_) return;
    __user_cap_data_struct data[2]{};
    if (capabilities(data, false)) {
        data[0].effective |= saved_;
        capabilities(data, true);
    }
}

}  // namespace moto::test
