// libzip loaded when an archive is first opened rather than with the program: a folder of assets,
// the desktop's usual case, never needs it nor the compression and crypto libraries it pulls in.
#pragma once

#include <zip.h>

#include <string>

namespace moto {

/// The libzip functions the archive reader calls, looked up once per process.
struct ZipLibrary {
    decltype(&zip_open) open = nullptr;
    decltype(&zip_discard) discard = nullptr;
    decltype(&zip_get_num_entries) getNumEntries = nullptr;
    decltype(&zip_get_name) getName = nullptr;
    decltype(&zip_stat_init) statInit = nullptr;
    decltype(&zip_stat_index) statIndex = nullptr;
    decltype(&zip_fopen_index) fopenIndex = nullptr;
    decltype(&zip_fread) fread = nullptr;
    decltype(&zip_fclose) fclose = nullptr;
    decltype(&zip_strerror) strerror = nullptr;
    decltype(&zip_file_strerror) fileStrerror = nullptr;
    decltype(&zip_error_init_with_code) errorInitWithCode = nullptr;
    decltype(&zip_error_strerror) errorStrerror = nullptr;
    decltype(&zip_error_fini) errorFini = nullptr;

    /// The library, loaded by the first call from any thread; null when it cannot be, with why in
    /// `error` (the same text on every call).
    static const ZipLibrary* load(std::string& error);
};

}  // namespace moto
