// A shared library opened by its file name while the game runs, and its functions found by name.
#pragma once

#include <string>

namespace moto {

class SharedLibrary {
public:
    /// Opens the library and keeps it open until the process ends: its functions, threads and
    /// callbacks may be in use to the last moment. When it cannot be opened the result is not open and
    /// `error` holds the loader's reason.
    static SharedLibrary open(const char* fileName, std::string& error);

    bool isOpen() const { return handle_ != nullptr; }

    /// Sets `out` to the function named `symbol`. The first name that is missing goes into `error`, so
    /// a run of look-ups reports where it first went wrong.
    template <typename Function>
    bool resolve(const char* symbol, Function& out, std::string& error) const {
        out = reinterpret_cast<Function>(address(symbol));
        if (!out && error.empty()) error = std::string(fileName_) + " has no " + symbol;
        return out != nullptr;
    }

private:
    void* address(const char* symbol) const;

    void* handle_ = nullptr;
    const char* fileName_ = "";
};

}  // namespace moto
