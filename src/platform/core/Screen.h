// The size and density of the screen (the window on the desktop), set by the backend.
#pragma once

namespace moto {

class Screen {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    /// Dots per inch; the desktop reports its display's value or 96.
    float dpi() const { return dpi_; }
    bool fullscreen() const { return fullscreen_; }

    void setSize(int width, int height) {
        width_ = width > 0 ? width : 1;
        height_ = height > 0 ? height : 1;
    }
    void setDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : 96.0f; }
    void setFullscreen(bool on) { fullscreen_ = on; }

private:
    // Headless runs lay the interface out on the reference size.
    int width_ = 1280;
    int height_ = 720;
    float dpi_ = 96.0f;
    bool fullscreen_ = false;
};

}  // namespace moto
