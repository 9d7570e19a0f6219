// dlopen of libzip by its versioned name, as the package installs it; where it is linked in (the
// phone's static build) its functions are taken as they are.
#include "platform/assets/ZipLibrary.h"

#include <mutex>

#include "platform/system/SharedLibrary.h"

namespace moto {
namespace {

// Provides the table of libzip functions that the archive reader calls through. MOTO_ZIP_LIBRARY
// decides at build time how loadNow() fills it: defined, the functions are looked up by name in
// that shared library; otherwise the linked ones are used. load() runs loadNow() once and hands
// out a pointer to the static result, which callers may keep but do not own.
struct Loaded {
    ZipLibrary functions;
    bool ok = false;
    std::string error;
};

#ifdef MOTO_ZIP_LIBRARY
constexpr const char* kLibraryName = MOTO_ZIP_LIBRARY;

Loaded loadNow() {
    Loaded loaded;
    // Kept for the whole run: archives stay open while the game reads them.
    const SharedLibrary library = SharedLibrary::open(kLibraryName, loaded.error);
    if (!library.isOpen()) return loaded;
    ZipLibrary& f = loaded.functions;
    std::string& e = loaded.error;
    bool ok = library.resolve("zip_open", f.open, e);
    // The lookup stands left of && so that it runs even after an earlier one failed; one missing
    // function makes the whole table unusable.
    ok = library.resolve("zip_discard", f.discard, e) && ok;
    ok = library.resolve("zip_get_num_entries", f.getNumEntries, e) && ok;
    ok = library.resolve("zip_get_name", f.getName, e) && ok;
    ok = library.resolve("zip_stat_init", f.statInit, e) && ok;
    ok = library.resolve("zip_stat_index", f.statIndex, e) && ok;
    ok = library.resolve("zip_fopen_index", f.fopenIndex, e) && ok;
    ok = library.resolve("zip_fread", f.fread, e) && ok;
    ok = library.resolve("zip_fclose", f.fclose, e) && ok;
    ok = library.resolve("zip_strerror", f.strerror, e) && ok;
    ok = library.resolve("zip_file_strerror", f.fileStrerror, e) && ok;
    ok = library.resolve("zip_error_init_with_code", f.errorInitWithCode, e) && ok;
    ok = library.resolve("zip_error_strerror", f.errorStrerror, e) && ok;
    ok = library.resolve("zip_error_fini", f.errorFini, e) && ok;
    loaded.ok = ok;
    return loaded;
}
#else
Loaded loadNow() {
    Loaded loaded;
    // Filled by position, so this order must match the order of the members in ZipLibrary.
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
    // Threads arriving together wait for the first one's load. A failure is kept too: later calls
    // get the same error without another try.
    std::call_once(once, [] { loaded = loadNow(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace moto
