// Finding the bike's parts and the rider's bones, and moving them to a recorded pose.
#include "gameplay/RideRig.h"

#include "platform/anim/Skeleton.h"
#include "platform/core/GameObject.h"

#include <string_view>

namespace moto {
namespace {

// Ties a bike's object tree to a pose in both directions. Binding stores handles to the body,
// wheels, rider, seat and bones, along with the rider's seated local transforms. Capturing and
// applying then work through those handles and pass over any that are empty. Binding has to come
// first and with the rider seated, because his parent at that moment becomes the seat that later
// decides whether he is on or off.
GameObject* child(GameObject& parent, std::string_view name) {
    for (GameObject* c : parent.children()) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

}  // namespace

bool RideRig::bind(GameObject& bike) {
    *this = RideRig{};
    GameObject* body = child(bike, "Body");
    // The reset above has already dropped any earlier binding, so a failure here leaves the rig
    // empty.
    if (!body) return false;
    bike_ = &bike;
    parts_[0] = body;
    parts_[1] = child(bike, "FrontWheel");
    parts_[2] = child(bike, "RearWheel");
    Skeleton* skeleton = bike.getComponentInChildren<Skeleton>(true);
    // A bike without a skeleton still counts as bound; boneCount() is then 0 and capture() never
    // reports a rider off.
    if (!skeleton) return true;
    GameObject& rider = skeleton->gameObject();
    rider_ = &rider;
    seat_ = rider.parent();
    riderSeated_ = {rider.transform().localPosition(), rider.transform().localRotation()};
    for (int i = 0; i < RidePose::kMaxBones; ++i) {
        GameObject* bone = skeleton->bone(static_cast<HumanBone>(i));
        bones_[static_cast<std::size_t>(i)] = bone;
        if (bone)
            bonesSeated_[static_cast<std::size_t>(i)] = {bone->transform().localPosition(),
                                                         bone->transform().localRotation()};
    }
    return true;
}

int RideRig::boneCount() const {
    return rider_.get() ? RidePose::kMaxBones : 0;
}

void RideRig::capture(RidePose& pose) const {
    pose.events = 0;
    GameObject* bike = bike_.get();
    if (!bike) return;
    pose.bikePosition = bike->transform().position();
    pose.bikeRotation = bike->transform().rotation();
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (GameObject* part = parts_[i].get()) pose.parts[i] = part->transform().localRotation();
    }
    GameObject* rider = rider_.get();
    pose.riderOff = rider && rider->parent() != seat_.get();
    // For a seated rider the remaining rider fields keep whatever the pose held before, so check
    // riderOff before reading them.
    if (!pose.riderOff) return;
    pose.riderPosition = rider->transform().position();
    pose.riderRotation = rider->transform().rotation();
    // Bone 0 is the only one whose position is recorded; the others carry rotations alone.
    if (GameObject* hips = bones_[0].get()) pose.hipsPosition = hips->transform().localPosition();
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (GameObject* bone = bones_[i].get()) pose.bones[i] = bone->transform().localRotation();
    }
}

void RideRig::apply(const RidePose& pose) {
    GameObject* bike = bike_.get();
    if (!bike) return;
    bike->transform().setPositionAndRotation(pose.bikePosition, pose.bikeRotation);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (GameObject* part = parts_[i].get()) part->transform().setLocalRotation(pose.parts[i]);
    }
    GameObject* rider = rider_.get();
    if (!rider) return;
    if (pose.riderOff) {
        // Detaches once, on the first thrown pose; after that he has no parent and is only moved.
        if (rider->parent()) rider->setParent(nullptr, true);
        rider->transform().setPositionAndRotation(pose.riderPosition, pose.riderRotation);
        if (GameObject* hips = bones_[0].get()) hips->transform().setLocalPosition(pose.hipsPosition);
        for (std::size_t i = 0; i < bones_.size(); ++i) {
            if (GameObject* bone = bones_[i].get()) bone->transform().setLocalRotation(pose.bones[i]);
        }
        return;
    }
    // Still seated, so the seated pose is restored only on the change from off to on.
    if (rider->parent() == seat_.get()) return;
    // Back on the seat in the pose he was bound in.
    rider->setParent(seat_.get(), false);
    rider->transform().setLocalPosition(riderSeated_.position);
    rider->transform().setLocalRotation(riderSeated_.rotation);
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (GameObject* bone = bones_[i].get()) {
            // Positions are restored too, since a thrown pose overwrites that of bone 0.
            bone->transform().setLocalPosition(bonesSeated_[i].position);
            bone->transform().setLocalRotation(bonesSeated_[i].rotation);
        }
    }
}

}  // namespace moto
