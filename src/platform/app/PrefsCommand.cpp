// Reads and writes the store through the same layer as the game, so types and rules are the same.
#include "platform/app/PrefsCommand.h"

#include "platform/app/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace moto {
namespace {

// Runs one list, get or set against the preference store and turns the outcome into an exit code.
// The store is opened first; values go to out and complaints to err, so the output can be piped. A
// set checks numeric text against the requested type before it changes the store, and succeeds
// only after a flush.
const char* typeName(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

void print(std::ostream& out, const PrefValue& v) {
    std::visit([&out](const auto& x) { out << x; }, v);
}

}  // namespace

int runPrefsCommand(const AppOptions& o, std::ostream& out, std::ostream& err) {
    // Testers read the output; the store's routine info lines would only be in the way.
    Log::setLevel(LogLevel::Warn);
    PreferenceStore store;
    const std::filesystem::path dir =
        o.dataDir.empty() ? PreferenceStore::defaultDataDir() : std::filesystem::path(o.dataDir);
    // A set says what became of it in its own one line.
    if (o.prefsAction == "set") Log::silence();
    const StoreOpenResult opened = store.open(dir);
    Log::setLevel(LogLevel::Warn);
    // A full disk still lets the stored values be read; a set could not be written.
    if (opened.status == StoreOpenStatus::Failed && (!opened.retryLater || o.prefsAction == "set")) {
        err << "motostunt prefs: " << opened.message << "\n";
        return kExitFailed;
    }
    // The game owns the store while it runs: a key set beside it would be overwritten by its next
    // commit, or never seen by it. Reading shows its last commit.
    if (opened.status == StoreOpenStatus::Locked && o.prefsAction == "set") {
        const std::string who = opened.owner.empty() ? "another process" : "the game (pid " + opened.owner + ")";
        err << "motostunt prefs: nothing set: " << who << " is using " << store.path().string()
            << "; close it and set the key again\n";
        return kExitFailed;
    }
    if (opened.status == StoreOpenStatus::Recovered) err << "motostunt prefs: " << opened.message << "\n";
    // A read-only store is still listed; a set would only reach memory, so it fails.
    if (opened.status == StoreOpenStatus::ReadOnly && o.prefsAction == "set") {
        err << "motostunt prefs: " << opened.message << "\n";
        return kExitFailed;
    }

    if (o.prefsAction == "list") {
        for (const PrefEntry& e : store.entries()) {
            out << e.key << "\t" << typeName(e.type()) << "\t";
            print(out, e.value);
            out << "\n";
        }
        return kExitPassed;
    }
    if (o.prefsAction == "get") {
        const std::optional<PrefValue> v = store.get(o.prefsKey);
        if (!v) {
            err << "motostunt prefs: no key \"" << o.prefsKey << "\"\n";
            return kExitFailed;
        }
        print(out, *v);
        out << "\n";
        return kExitPassed;
    }
    // set
    char* end = nullptr;
    errno = 0;
    if (o.prefsType == "int") {
        const long long v = std::strtoll(o.prefsValue.c_str(), &end, 10);
        if (o.prefsValue.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
            err << "motostunt prefs: \"" << o.prefsValue << "\" is not a 32-bit integer\n";
            return kExitBadInput;
        }
        store.setInt(o.prefsKey, static_cast<std::int32_t>(v));
    } else if (o.prefsType == "float") {
        const float v = std::strtof(o.prefsValue.c_str(), &end);
        if (o.prefsValue.empty() || *end != '\0' || !std::isfinite(v)) {
            err << "motostunt prefs: \"" << o.prefsValue << "\" is not a number\n";
            return kExitBadInput;
        }
        store.setFloat(o.prefsKey, v);
    } else {
        store.setString(o.prefsKey, o.prefsValue);
    }
    if (!store.flush()) {
        err << "motostunt prefs: the store could not be written\n";
        return kExitFailed;
    }
    return kExitPassed;
}

}  // namespace moto
