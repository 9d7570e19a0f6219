// The toast operations of the publisher layer; a toast is the phone's, and the game shows none.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace moto {

class Registry;

class ShowToast final : public Component {
public:
    /// Not read.
    static std::string toastString;

    static void showToastMessage(const std::string& /*toastMsg*/) {}
    static void showToast() {}

    static void registerType(Registry& registry);
};

}  // namespace moto
