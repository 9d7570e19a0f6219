/*
 * Loads libraries with dlopen; a failed load yields a handle-less object, for which address gives
 * null without asking dlsym.
 */
#include "platform/system/SharedLibrary.h"

#include <dlfcn.h>

namespace moto {

SharedLibrary SharedLibrary::open(const char* fileName, std::string& error) {
    SharedLibrary library;
    library.fileName_ = fileName;
    // RTLD_NOW binds all undefined functions here, so a missing one fails the load, not a later
    // call.
    library.handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library.handle_) {
        const char* why = dlerror();
        error = why ? why : std::string("cannot load ") + fileName;
    }
    return library;
}

void* SharedLibrary::address(const char* symbol) const {
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

}  // namespace moto
