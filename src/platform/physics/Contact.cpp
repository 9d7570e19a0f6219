// Helpers of the contact record.
#include "platform/physics/Contact.h"

#include "platform/physics/Collider.h"

namespace moto {

GameObject& Contact::otherObject() const {
    return otherCollider->gameObject();
}

}  // namespace moto
