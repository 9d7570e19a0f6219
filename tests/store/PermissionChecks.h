// Makes file permissions apply to the calling thread even when the tests run as root.
#pragma once

namespace moto::test {

/// Root passes every permission check, so a read-only file would not be read-only to it. While this
/// lives the thread's effective capabilities lack the overrides; they come back when it ends.
class PermissionChecks {
public:
    PermissionChecks();
    ~PermissionChecks();
    PermissionChecks(const PermissionChecks&) = delete;
    PermissionChecks& operator=(const PermissionChecks&) = delete;

private:
    unsigned saved_ = 0;
    bool changed_ = false;
};

}  // namespace moto::test
