// The picture holder; it reaches the ride's end panels by their registered names, not their header.
#include "frontend/carryPic.h"

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Picture.h"
#include "platform/ui/RawImage.h"

namespace moto {
namespace {

/// The raw image on the object in the field `name` of `owner`, or none.
Handle<RawImage> rawImageIn(Component& owner, const char* name) {
    // Looks the field up through the owner's registered type. An unregistered type, an unknown
    // field name or a field that holds no object gives an empty handle instead of an error.
    const TypeInfo* type = owner.type();
    const FieldInfo* field = type ? type->field(name) : nullptr;
    if (!field || field->kind != Value::Kind::Object) return {};
    Object* target = field->get(owner).asObject();
    GameObject* object = detail::objectOf(target);
    return Handle<RawImage>(object ? object->getComponent<RawImage>() : nullptr);
}

}  // namespace

Handle<carryPic> carryPic::instance;

void carryPic::onCreated() {
    // A scene that is loaded again brings another holder. It destroys its own object and returns
    // before touching instance, so the first holder keeps its place and its picture.
    if (instance && instance.get() != this) {
        engine().destroy(gameObject());
        return;
    }
    instance = this;
    engine().keepAcrossLoads(gameObject());
}

// Needs the ride's scene to be loaded. While both frames are held it returns early, so a
// profilePic changed after that is not passed on by another call.
void carryPic::setProfPic() {
    if (compDlgPic && failDlgPic) return;
    Component* ends = nullptr;
    for (Component* c : engine().components()) {
        // The first component with this registered name is taken; renaming that type or its two
        // fields in the registry would break the link without a compile error.
        if (c->typeName() == "CompFailSet") {
            ends = c;
            break;
        }
    }
    // Without end panels both handles stay as they were, so a later call can search again.
    if (!ends) return;
    compDlgPic = rawImageIn(*ends, "compDlgPic");
    failDlgPic = rawImageIn(*ends, "failDlgPic");
    for (const Handle<RawImage>& frame : {compDlgPic, failDlgPic}) {
        // A null profilePic is handed over as well, and a frame that was not found is skipped.
        if (RawImage* image = frame.get()) image->setPicture(profilePic);
    }
}

void carryPic::registerType(Registry& registry) {
    registry.add<carryPic>("carryPic")
        .field("instance", &carryPic::instance)
        .field("compDlgPic", &carryPic::compDlgPic)
        .field("failDlgPic", &carryPic::failDlgPic)
        .computed<glm::vec2>("profilePicSize",
                             [](carryPic& c) {
                                 // No picture reads as size (0, 0).
                                 return c.profilePic ? glm::vec2(c.profilePic->width, c.profilePic->height)
                                                     : glm::vec2(0.0f);
                             })
        .op("setProfPic", &carryPic::setProfPic);
}

}  // namespace moto
