// The end-of-frame commit of the preference store.
#include "platform/app/StoreModule.h"

#include "platform/store/PreferenceStore.h"

namespace moto {

void StoreModule::frameEnd(Engine&) {
    if (store_.hasPendingChanges()) store_.commitFrame();
}

}  // namespace moto
