// The second region shield: its own lookup, city list and a timed interstitial every 30 seconds.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <string>
#include <vector>

namespace moto {

class Registry;

class AdManager1 final : public Component {
public:
    static Handle<AdManager1> _instance;
    /// Made on first use on a kept object named "AdManager1"; later uses return the same one.
    static AdManager1& instance();

    /// True: ads withheld; only this component's lookups change it.
    bool ShieldAddress = true;
    std::string GetjsonText;
    /// True once the 30-second timer has been started.
    bool isInit = false;
    std::vector<std::string> PinBiAddress = {
        "厦门市", "石家庄", "太原市", "沈阳市", "长春市", "哈尔滨市", "南京市", "杭州市", "合肥市", "福州市",
        "南昌市", "济南市", "郑州市", "长沙市", "武汉市", "海口市",   "成都市", "贵阳市", "昆明市", "西安市",
        "兰州市", "西宁市", "北京市", "天津市", "上海市", "重庆市",   "大连市", "青岛市", "广东省"};
    /// "https://host[:port]" of the publisher's location service (MOTO_LOCATION_ENDPOINT overrides).
    std::string LocationEndpoint;

    AdManager1();

    /// Starts a lookup; the first call made while the flag is clear also starts the timer.
    void InitData();
    void ShowYuanSheng();
    void GetUrlText();

    static void registerType(Registry& registry);
};

}  // namespace moto
