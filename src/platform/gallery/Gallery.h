// The device's photo gallery: the pictures offered for picking and the files the player picked.
#pragma once

#include "platform/core/EngineModule.h"

#include <filesystem>
#include <vector>

namespace moto {

class Engine;

/// A file picked outside the game's own list (dropped onto the window, chosen in a system
/// picker) is queued and seen by the game during the next frame, like input.
class Gallery : public EngineModule {
public:
    /// Installs itself as the engine's Gallery service and frame module.
    explicit Gallery(Engine& engine);
    ~Gallery() override;
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    /// The Gallery of the current engine; null when none was installed.
    static Gallery* current();

    /// The picture files the player can pick from, in name order.
    virtual std::vector<std::filesystem::path> pictures() const = 0;
    /// Where they come from, for the player to see.
    virtual std::filesystem::path folder() const = 0;

    /// Main thread only: the backend calls it from its event loop.
    void queuePicked(std::filesystem::path file) { queued_.push_back(std::move(file)); }
    /// The files picked this frame, oldest first.
    const std::vector<std::filesystem::path>& pickedThisFrame() const { return picked_; }

    void frameBegin(Engine& engine) override;

private:
    Engine& engine_;
    std::vector<std::filesystem::path> queued_;
    std::vector<std::filesystem::path> picked_;
};

}  // namespace moto
