// The system clipboard, through the backend installed: the window's, or a text kept in the process.
#pragma once

#include <string>

namespace moto {

/// Game code calls Clipboard::setText. The desktop window installs the system clipboard; without
/// a window (headless, tests) the text is kept in the process so that it can still be read back.
class Clipboard {
public:
    virtual ~Clipboard() = default;

    static void setText(const std::string& text);
    static std::string text();

    /// The backend from now on; null for the in-process one. The caller keeps it alive and takes
    /// it out again before it goes.
    static void setCurrent(Clipboard* clipboard);
    static Clipboard* current();

protected:
    /// False when the system refused; the text is then kept in the process instead.
    virtual bool put(const std::string& text) = 0;
    virtual std::string get() const = 0;
};

}  // namespace moto
