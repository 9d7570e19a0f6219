// The end-of-frame commit of the preference store.
#include "platform/app/StoreModule.h"

#include "platform/store/PreferenceStore.h"

namespace moto {

void StoreModule::frameEnd(Engine&) {
    if (store_.hasPendingChanges()) store_.commitFrame();
}

void StoreModule::appEvent(Engine&, AppEvent event) {
    if (event == AppEvent::WillEnterBackground || event == AppEvent::DidEnterBackground ||
        event == AppEvent::Terminating)
        store_.flush();
}

}  // namespace moto
