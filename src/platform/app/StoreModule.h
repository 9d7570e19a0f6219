// Commits the preference store's changes of a frame at that frame's end.
#pragma once

#include "platform/core/EngineModule.h"

namespace moto {

class PreferenceStore;

class StoreModule final : public EngineModule {
public:
    explicit StoreModule(PreferenceStore& store) : store_(store) {}
    void frameEnd(Engine& engine) override;
    /// Written to the disk at once: a phone may stop a backgrounded app without a word.
    void appEvent(Engine& engine, AppEvent event) override;

private:
    PreferenceStore& store_;
};

}  // namespace moto
