/*
 * Turns contacts between a tool and its target into progress. The guards are plain exact matches
 * with no side effects, so a handler can test them first and return. GradeStep keeps no counter:
 * the faded object's own alpha is the progress, read and written through Alpha and SetAlpha.
 * SweepGate does hold state, and relies on Left, Follow and Entered being called in step with the
 * tool's contacts and frames.
 */
#include "kit/contact.h"

#include <cmath>

#include "platform/motion/motion.h"
#include "platform/runtime.h"

namespace game::kit {

bool Guard(const cc::Object& self, std::string_view selfName, const cc::Object& other,
           std::string_view otherTag) {
    return self.name == selfName && other.tag == otherTag;
}

bool GuardName(const cc::Object& self, std::string_view selfName, const cc::Object& other,
               std::string_view otherName) {
    return self.name == selfName && other.name == otherName;
}

float Alpha(const cc::Object& o) {
    if (o.sprite) return o.sprite->color.a;
    if (o.image) return o.image->color.a;
    return 0;
}

void SetAlpha(cc::Object& o, float a) {
    if (o.sprite)
        o.sprite->color.a = a;
    else if (o.image)
        o.image->color.a = a;
}

Grade GradeStep(cc::Object& faded, const GradedWork& work, cc::Object* bar) {
    float a = Alpha(faded);
    // Tested before stepping, so the contact that reaches the limit still answers Stepped: from 0
    // with step 0.5 and limit 1, the third contact finishes.
    bool done = work.step >= 0 ? a >= work.limit : a <= work.limit;
    if (done) {
        if (faded.shape) faded.shape->enabled = false;
        return Grade::Finished;
    }
    SetAlpha(faded, a + work.step);
    if (work.alsoChild0)
        if (cc::Object* child = faded.world().Get(faded.Child(0)))
            SetAlpha(*child, Alpha(*child) + work.step);
    if (bar && bar->image) bar->image->fillAmount += std::fabs(work.step);
    return Grade::Stepped;
}

void SweepGate::Follow(const cc::Object& tool) {
    // Measured from where the contact ended, not frame to frame, so a slow drift adds up; once
    // set, moving back does not clear it.
    if (out_ && !moved_ && cc::Length(tool.worldPosition() - leftAt_) > kStill) moved_ = true;
}

void SweepGate::Left(const cc::Object& tool) {
    out_ = true;
    moved_ = false;
    leftAt_ = tool.worldPosition();
}

bool SweepGate::Entered(const cc::Object& tool) {
    Follow(tool);
    bool fresh = !out_ || moved_;
    out_ = false;
    return fresh;
}

void DeliverMove(cc::Object& item, cc::Object* into, cc::Vec3 localTarget, float seconds) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (rt) rt->motion().StopPaths(item);
    // Reparent before the move starts, since localTarget is read in the new parent's space.
    if (into) item.SetParent(into->id(), true);
    if (rt) rt->motion().Move(item, localTarget, seconds);
}

}  // namespace game::kit
