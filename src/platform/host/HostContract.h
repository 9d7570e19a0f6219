// The Android host's method and message names that the host layer itself acts on.
#pragma once

#include <string_view>

namespace moto::hostcontract {

/// The scene object that receives the host's messages.
inline constexpr std::string_view messageObject = "AndroidObj";

// Calls on the activity.
inline constexpr std::string_view rewardedVideo = "GameVideo1";  // one argument: the reward code
inline constexpr std::string_view interstitial = "ChaPing";
inline constexpr std::string_view buttonInterstitial = "BtnChaPing";
inline constexpr std::string_view banner = "ShowBanner";
inline constexpr std::string_view customerService = "KeFu";
inline constexpr std::string_view moreGames = "MoreGame";
inline constexpr std::string_view privacyPolicy = "Hide";
inline constexpr std::string_view quitGame = "QuitGame";
inline constexpr std::string_view exitAd = "QvorToAndroidExit";
inline constexpr std::string_view timedAd = "TimerAD";
inline constexpr std::string_view deleteAllAds = "DeleteAllAD";
inline constexpr std::string_view version = "Version";
inline constexpr std::string_view quit = "Quit";

/// A call on the activity and how many texts it passes.
struct ActivityCall {
    std::string_view method;
    int textArguments;
};

/// Every call the game makes on the activity; the Java side must declare each as a public void
/// method with that many String parameters.
inline constexpr ActivityCall activityCalls[] = {
    {rewardedVideo, 1}, {interstitial, 0},    {buttonInterstitial, 0},
    {banner, 0},        {customerService, 0}, {moreGames, 0},
    {privacyPolicy, 0}, {quitGame, 0},        {exitAd, 0},
    {timedAd, 0},       {deleteAllAds, 0},    {version, 0},
    {quit, 0},
};

// Messages to the message object.
inline constexpr std::string_view rewardEarned = "AdSuccessCallBack";  // the code text of the request
inline constexpr std::string_view setVersion = "SetVersion";           // the distribution channel

}  // namespace moto::hostcontract
