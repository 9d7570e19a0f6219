// The game's side of the Android host: ad and page requests, and the rewarded-video callbacks.
#pragma once

#include "ads/AdCallBack.h"
#include "ads/AndroidToolEnum.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <map>
#include <string>
#include <vector>

namespace moto {

class GameObject;
class Registry;

class AndroidTool final : public Component {
public:
    static constexpr const char* objName = "AndroidObj";
    static constexpr const char* gameVideo1 = "GameVideo1";
    static constexpr const char* gameVideo2 = "ChaPing";
    static constexpr const char* gameVideo3 = "BtnChaPing";
    static constexpr const char* gameVideo4 = "KeFu";
    static constexpr const char* gameVideo5 = "MoreGame";
    static constexpr const char* gameVideo6 = "QvorToAndroidExit";
    static constexpr const char* gameVideo7 = "TimerAD";
    static constexpr const char* gameVideo8 = "DeleteAllAD";
    static constexpr const char* Version = "Version";
    static constexpr const char* YinSi = "Hide";
    static constexpr const char* Quit = "QuitGame";

    /// The bridge, made on first use on a kept object named "AndroidObj" so the host can address it.
    static AndroidTool& single();

    bool TestMode = false;
    /// True: the publisher's placements withhold their ads.
    bool ShieldAddress = true;
    std::string GetjsonText;
    std::vector<std::string> PinBiAddress = {"广州市", "厦门市", "北京市", "西安市", "深圳市",
                                             "苏州市", "长沙市", "南京市", "东莞市", "杭州市",
                                             "重庆市", "成都市", "武汉市", "福州市", "上海市"};
    std::map<int, AdCallBack> actions;
    /// "https://host[:port]" of the publisher's location service (MOTO_LOCATION_ENDPOINT overrides).
    std::string LocationEndpoint;

    AndroidTool();

    void onCreated() override;

    /// Replaces the entry for `type` with `callBack`, then asks the host for the video.
    void CallAdEvent(AndroidToolEnum type, AdCallBack callBack);
    void Ad1Func(int i);
    /// The host's success message: runs the callback registered for the code in `iStr`.
    void AdSuccessCallBack(const std::string& iStr);
    void RemoveEvent(AndroidToolEnum type, const AdCallBack& callBack);

    /// An interstitial through `Native` after `time` seconds of game time.
    void ChaPing(float time);
    void Native();
    void ShowBanner();
    void ShowYuanSheng();

    void SetVersion(const std::string& version);
    std::string GetVersion() const;
    void UpdateVersion(GameObject* kefu, GameObject* moregame);
    void InitData() {}
    /// The bridge's own region lookup; nothing in the game starts it.
    void GetUrlText();

    void Ad3Func();
    void KeFu();
    void MoreGame();
    void QuitGame();
    void YinSiButton();
    void ExitCallBack();
    void TimerAD();
    void DeleteAllAD();
    void IniVersion();

    static void registerType(Registry& registry);

private:
    static Handle<AndroidTool> single_;
    void callHost(const char* method, const std::vector<std::string>& args = {});
    /// A host request without further logic: its log line, then the host method.
    void request(const char* logLine, const char* method);
};

}  // namespace moto
