// Keyboard and back-key state per frame, fed by the window or by scenario scripts.
#pragma once

#include "platform/core/EngineModule.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace moto {

class Engine;

/// Where the game runs; some settings differ on a web player.
enum class PlatformKind { Desktop, WebPlayer, Android };

class Input final : public EngineModule {
public:
    /// Installs itself as the engine's Input service and frame module.
    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The Input of the current engine; null when none was installed.
    static Input* current();

    /// Key names are case-insensitive: "W", "S", "A", "D", "C", "Escape", "Space", "Left" ...
    bool getKey(std::string_view name) const;
    /// Pressed during this frame.
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    /// The device's back key (Escape on the desktop) was pressed during this frame.
    bool backKeyDown() const { return getKeyDown("Escape"); }

    PlatformKind platform() const { return platform_; }
    void setPlatform(PlatformKind kind) { platform_ = kind; }

    /// Events from the backend or a scenario; they take effect at the start of the next frame.
    void queueKey(std::string_view name, bool down);

    void frameBegin(Engine& engine) override;

    static std::string canonicalKey(std::string_view name);

private:
    struct KeyEvent {
        std::string key;
        bool down;
    };

    Engine& engine_;
    std::vector<KeyEvent> queued_;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
    PlatformKind platform_ = PlatformKind::Desktop;
};

}  // namespace moto
