// dlopen of libzip by its versioned name, as the package installs it; where it is linked in (the
// phone's static build) its functions are taken as they are.
#include "platform/assets/ZipLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace moto {
namespace {

struct Loaded {
    ZipLibrary functions;
    bool ok = false;
    std::string error;
};

#ifdef MOTO_ZIP_LIBRARY
constexpr const char* kLibraryName = MOTO_ZIP_LIBRARY;

template <typename Function>
bool resolve(void* handle, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string(kLibraryName) + " has no " + name;
    return out != nullptr;
}

Loaded loadNow() {
    Loaded loaded;
    // Kept for the whole run: archives stay open while the game reads them.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        loaded.error = why ? why : std::string("cannot load ") + kLibraryName;
        return loaded;
    }
    ZipLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    bool ok = resolve(handle, "zip_open", f.open, e);
    ok = resolve(handle, "zip_discard", f.discard, e) && ok;
    ok = resolve(handle, "zip_get_num_entries", f.getNumEntries, e) && ok;
    ok = resolve(handle, "zip_get_name", f.getName, e) && ok;
    ok = resolve(handle, "zip_stat_init", f.statInit, e) && ok;
    ok = resolve(handle, "zip_stat_index", f.statIndex, e) && ok;
    ok = resolve(handle, "zip_fopen_index", f.fopenIndex, e) && ok;
    ok = resolve(handle, "zip_fread", f.fread, e) && ok;
    ok = resolve(handle, "zip_fclose", f.fclose, e) && ok;
    ok = resolve(handle, "zip_strerror", f.strerror, e) && ok;
    ok = resolve(handle, "zip_file_strerror", f.fileStrerror, e) && ok;
    ok = resolve(handle, "zip_error_init_with_code", f.errorInitWithCode, e) && ok;
    ok = resolve(handle, "zip_error_strerror", f.errorStrerror, e) && ok;
    ok = resolve(handle, "zip_error_fini", f.errorFini, e) && ok;
    loaded.ok = ok;
    return loaded;
}
#else
Loaded loadNow() {
    Loaded loaded;
    loaded.functions = {&zip_open,        &zip_discard,  &zip_get_num_entries, &zip_get_name,
                        &zip_stat_init,   &zip_stat_index, &zip_fopen_index,  &zip_fread,
                        &zip_fclose,      &zip_strerror, &zip_file_strerror,  &zip_error_init_with_code,
                        &zip_error_strerror, &zip_error_fini};
    loaded.ok = true;
    return loaded;
}
#endif

}  // namespace

const ZipLibrary* ZipLibrary::load(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = loadNow(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace moto
