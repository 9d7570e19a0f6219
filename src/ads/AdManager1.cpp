// The kept AdManager1 object, its lookups and the repeating timed interstitial.
#include "ads/AdManager1.h"

#include "ads/AndroidTool.h"
#include "ads/RegionLookup.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace moto {

// Keeps one AdManager1 across scene loads, starts its region lookups and, once ads are not
// withheld, a repeating timer for interstitials. The timer does not call the host itself: it asks
// AndroidTool, which makes the request after a further delay.
Handle<AdManager1> AdManager1::_instance;

AdManager1::AdManager1() : LocationEndpoint(RegionLookup::placeholderEndpoint) {}

AdManager1& AdManager1::instance() {
    if (AdManager1* live = _instance.get()) return *live;
    Engine& engine = Engine::current();
    GameObject& object = engine.createObject("AdManager1");
    engine.keepAcrossLoads(object);
    AdManager1* manager = object.addComponent<AdManager1>();
    _instance = manager;
    return *manager;
}

void AdManager1::InitData() {
    GetUrlText();
    // The flag starts out true, so a call before it is cleared only starts a lookup, and InitData
    // has to be called again later to start the timer. `isInit` keeps further calls from adding a
    // second timer.
    if (!isInit && !ShieldAddress) {
        isInit = true;
        // Fires at 30, 60 and 90 seconds and so on; with the one-second delay in ShowYuanSheng,
        // the requests follow at about 31, 61 and 91.
        invokeRepeating("ShowYuanSheng", 30.0f, 30.0f);
    }
}

void AdManager1::ShowYuanSheng() {
    Log::info("执行");
    AndroidTool::single().ChaPing(1.0f);
}

void AdManager1::GetUrlText() {
    startRoutine(RegionLookup::run({ShieldAddress, GetjsonText, PinBiAddress, false},
                                   RegionLookup::endpoint(LocationEndpoint)));
}

void AdManager1::registerType(Registry& registry) {
    registry.add<AdManager1>("AdManager1")
        .field("ShieldAddress", &AdManager1::ShieldAddress)
        .field("GetjsonText", &AdManager1::GetjsonText)
        .field("isInit", &AdManager1::isInit)
        .field("PinBiAddress", &AdManager1::PinBiAddress)
        .field("LocationEndpoint", &AdManager1::LocationEndpoint)
        .op("InitData", &AdManager1::InitData)
        .op("ShowYuanSheng", &AdManager1::ShowYuanSheng)
        .op("GetUrlText", &AdManager1::GetUrlText);
}

}  // namespace moto
