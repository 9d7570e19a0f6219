// The testers' prefs command: list every key, get one, set one.
#pragma once

#include <iosfwd>

namespace moto {

struct AppOptions;

/// Returns the process exit code.
int runPrefsCommand(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace moto
