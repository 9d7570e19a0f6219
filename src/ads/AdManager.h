// The publisher's account configuration and a few direct host shortcuts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>
#include <string>

namespace moto {

class Registry;

/// Lives on a kept object "AdManager" once `single` made it. The configuration is class-wide and
/// carried with the app; nothing in the game reads it. The values here are placeholders of the
/// right form: the real account's values come from the environment (loadPublisherSettings) or
/// from a scene that sets these fields on an AdManager.
class AdManager final : public Component {
public:
    static bool TestMode;
    /// Age rating in years.
    static int AgeLimit;
    static std::string Company;
    /// The customer-service line: "客服邮箱：" followed by the support address.
    static std::string Email;
    /// A configured moment, local time.
    static int Year;
    static int Month;
    static int Day;
    static int Hour;
    /// 9 decimal digits.
    static std::string AppId;
    /// 32 lower-case hexadecimal digits each.
    static std::string VideoId;
    static std::string CustomId;
    static std::string BannerId;

    static constexpr const char* emailPrefix = "客服邮箱：";

    /// Made on first use on a kept object named "AdManager"; later uses return the same one.
    static AdManager& single();

    /// Replaces the account values from MOTO_AD_COMPANY, MOTO_AD_EMAIL (the address),
    /// MOTO_AD_APP_ID, MOTO_AD_VIDEO_ID, MOTO_AD_CUSTOM_ID and MOTO_AD_BANNER_ID where set; a value
    /// of the wrong form is one error line and the old value stays. Runs when the object is made.
    static void loadPublisherSettings();
    static bool isAppId(const std::string& text);
    static bool isPlacementId(const std::string& text);

    void onCreated() override;

    void ShowBanner() {}
    /// `Native` after 1 s of game time.
    void ShowNative();
    void Native();
    void ShowVideo(const std::function<void()>& action);
    void ShowVideo() { ShowVideo({}); }

    static void Quit() {}
    /// True when the host can take calls; the JNI host owns the player class and activity handles
    /// and opens them again itself when they were lost.
    static bool CheckNull();

    static void ShowAndroidBanner();
    static void ShowAndroidNative();
    static void ShowAndroidKeFu();
    static void ShowAndroidMoreGame();
    static void ShowAndroidPrivacy();
    static void AndroidQuitGame();
    /// "GameVideo1" with `action` as its one text argument, handed to the host as it is.
    static void ShowAndroidVideo(const std::string& action);

    static void registerType(Registry& registry);

private:
    static Handle<AdManager> single_;
    static void callHost(const char* shortcut, const char* method, const std::string* arg = nullptr);
};

}  // namespace moto
