// Building the drawn-only copy: one object per object of the bike, one renderer per renderer.
#include "gameplay/BikeMirror.h"

#include "platform/anim/Skeleton.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

namespace moto {
namespace {

// The object of `copyRoot` at the place `original` has below `originalRoot`.
GameObject* counterpart(GameObject& copyRoot, const GameObject& originalRoot, const GameObject* original) {
    // Collects the objects from `original` up to the root, then walks the copy down the same names
    // in reverse. Among siblings of one name the first is taken. A name the copy lacks, such as an
    // object left out because it was switched off, ends the walk with null; the root itself gives
    // `copyRoot`.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = original; o && o != &originalRoot; o = o->parent()) chain.push_back(o);
    GameObject* at = &copyRoot;
    for (auto it = chain.rbegin(); it != chain.rend() && at; ++it) {
        GameObject* next = nullptr;
        for (GameObject* c : at->children()) {
            if (c->name() == (*it)->name()) {
                next = c;
                break;
            }
        }
        at = next;
    }
    return at;
}

}  // namespace

bool BikeMirror::build(Engine& engine, GameObject& bike, const std::string& name, float alpha, glm::vec4 tint) {
    // The tint and the holder for the materials must be set before copy runs, because lookFor
    // reads both.
    tint_ = tint;
    GameObject& looks = engine.createObject(name + "Looks");
    looks_ = &looks;
    GameObject& root = copy(engine, bike, nullptr, alpha);
    root.setName(name);
    root.setTag("Untagged");
    root_ = &root;
    // copy took over the bike's pose relative to its parent, but this root has no parent, so it
    // needs the world pose.
    root.transform().setPositionAndRotation(bike.transform().position(), bike.transform().rotation());
    return rig_.bind(root);
}

// Goes down the tree depth first and returns the finished copy of `from`. The local scale is
// copied along with the pose, so the parts keep their proportions.
GameObject& BikeMirror::copy(Engine& engine, const GameObject& from, GameObject* parent, float alpha) {
    GameObject& to = engine.createObject(from.name(), parent);
    to.setLayer(from.layer());
    to.transform().setLocalPosition(from.transform().localPosition());
    to.transform().setLocalRotation(from.transform().localRotation());
    to.transform().setLocalScale(from.transform().localScale());
    if (const MeshRenderer* original = from.getComponent<MeshRenderer>()) {
        auto* renderer = to.addComponent<MeshRenderer>();
        renderer->setMesh(original->mesh());
        renderer->setSharedMaterial(lookFor(engine, original->sharedMaterial(), alpha));
        renderer->setEnabled(original->enabled());
    }
    for (const GameObject* c : from.children()) {
        // What is switched off (cameras' views, hidden extras) stays out of the copy.
        if (c->activeSelf()) copy(engine, *c, &to, alpha);
    }
    // The rig finds the rider by his skeleton: the copy gets one naming its own bones.
    if (const Skeleton* skeleton = from.getComponent<Skeleton>()) {
        // This has to come after the children are copied, since counterpart looks for each bone in
        // the finished subtree.
        auto* bones = to.addComponent<Skeleton>();
        for (int i = 0; i < Skeleton::kBoneCount; ++i) {
            const auto role = static_cast<HumanBone>(i);
            if (const GameObject* bone = skeleton->bone(role))
                bones->setBone(role, counterpart(to, from, bone));
        }
    }
    return to;
}

// Surfaces that share a material on the bike share one copy here too. The opacity is not part of
// the lookup, which works because one build passes the same `alpha` all the way down.
Material* BikeMirror::lookFor(Engine& engine, Material* original, float alpha) {
    if (alpha >= 1.0f) return original;
    for (auto& [from, copied] : copies_) {
        if (from == original) return copied.get();
    }
    GameObject& holder = engine.createObject("Look", looks_.get());
    auto* look = holder.addComponent<Material>();
    if (original) look->copyFrom(*original);
    look->setShader(MaterialShader::Transparent);
    // With `tint.a` at 0.25, a red of 0.8 and a tint red of 0 mix to 0.6. The material's own alpha
    // is replaced, not multiplied.
    look->color = glm::vec4(glm::mix(glm::vec3(look->color), glm::vec3(tint_), std::clamp(tint_.a, 0.0f, 1.0f)), alpha);
    copies_.emplace_back(original, Handle<Material>(look));
    return look;
}

void BikeMirror::setVisible(bool visible) {
    if (GameObject* root = root_.get()) root->setActive(visible);
    // A rider thrown off has left the tree and goes with it.
    if (GameObject* rider = rig_.rider(); rider && !rider->parent()) rider->setActive(visible);
}

bool BikeMirror::visible() const {
    // A mirror that was not built counts as hidden.
    GameObject* root = root_.get();
    return root && root->activeSelf();
}

}  // namespace moto
