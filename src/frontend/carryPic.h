// Carries the player's picture across scene loads to the frames of the ride's end panels.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>

namespace moto {

class RawImage;
class Registry;
struct Picture;

class carryPic final : public Component {
public:
    static Handle<carryPic> instance;

    /// Null shows the frames' own scene picture.
    std::shared_ptr<const Picture> profilePic;
    Handle<RawImage> compDlgPic;
    Handle<RawImage> failDlgPic;

    /// The first holder registers and is kept across loads; later copies remove themselves.
    void onCreated() override;
    /// Once the ride's end panels are there: finds their two frames and gives them the picture.
    void setProfPic();

    static void registerType(Registry& registry);
};

}  // namespace moto
