#pragma once
// The contact-target convention: guards on names and tags, graded work and deliveries.
//
//   void OnContactBegin(cc::Object& other) override {
//       if (!kit::Guard(object(), "towel", other, "Shower")) return;
//       cc::Object& drops = other;
//       if (kit::GradeStep(drops, kTowel, BarTowel.get()) == kit::Grade::Finished) { ...tidy...; }
//   }
#include <string_view>

#include "platform/math.h"
#include "platform/scene/world.h"

namespace game::kit {

/// Acts only when our own object has the expected name and the other carries the expected tag.
bool Guard(const cc::Object& self, std::string_view selfName, const cc::Object& other,
           std::string_view otherTag);
/// The same, matching the other object's name instead of its tag.
bool GuardName(const cc::Object& self, std::string_view selfName, const cc::Object& other,
               std::string_view otherName);

/// The alpha graded work reads and writes: the sprite's, else the UI image's; 0 without either.
float Alpha(const cc::Object& o);
void SetAlpha(cc::Object& o, float a);

/// One kind of graded work: each contact moves the alpha by `step` (raising work is positive,
/// wiping work negative) until it reaches `limit`; the bar fills by |step| per contact.
struct GradedWork {
    float step = 0.1f;
    float limit = 1.0f;
    bool alsoChild0 = false;  ///< child 0 of the faded object changes with it
};

enum class Grade { Stepped, Finished };

/// One contact: if the work is already complete (alpha at or past the limit), disables the faded
/// object's touch shape and answers Finished; otherwise steps the alpha (32-bit arithmetic, so ten
/// steps of 0.1 down from 1 end just below 0) and the bar's fill, and answers Stepped.
Grade GradeStep(cc::Object& faded, const GradedWork& work, cc::Object* bar);

/// Tells a sweep of a tool from a contact that its target's own motion broke and made again. A target
/// that breathes or sways (the baby, and everything under it) moves its touch shape across a tool held
/// still at its edge; only the tool's motion may start a new sweep. The tool's contact target keeps one:
///
///   void Update() override { sweep_.Follow(object()); }
///   void OnContactEnd(cc::Object& other) override { if (Guard(...)) sweep_.Left(object()); }
///   void OnContactBegin(cc::Object& other) override {
///       if (!Guard(...) || !sweep_.Entered(object())) return;
///       ...count the sweep...
///   }
class SweepGate {
  public:
    /// A finger resting on the glass wavers by less than this (world units: one reference pixel).
    static constexpr float kStill = 0.01f;

    /// Every frame: notes whether the tool has moved since its last contact ended.
    void Follow(const cc::Object& tool);
    /// The contact ended: the tool is out until it enters again.
    void Left(const cc::Object& tool);
    /// The contact began: true for a new sweep (the first contact, or the tool has moved since the last
    /// one ended), false when the target came back under a tool held still.
    bool Entered(const cc::Object& tool);

  private:
    bool out_ = false;
    bool moved_ = false;
    cc::Vec3 leftAt_;
};

/// Delivery: the item is consumed (touch shape and tool component removed, path tweens stopped),
/// moved under `into` keeping its world position, and tweened to `localTarget` over `seconds`.
template <class Tool>
void Deliver(cc::Object& item, cc::Object* into, cc::Vec3 localTarget, float seconds);
void DeliverMove(cc::Object& item, cc::Object* into, cc::Vec3 localTarget, float seconds);

}  // namespace game::kit

#include "platform/scene/object.h"

template <class Tool>
void game::kit::Deliver(cc::Object& item, cc::Object* into, cc::Vec3 localTarget, float seconds) {
    item.RemoveShape();
    item.Remove<Tool>();
    DeliverMove(item, into, localTarget, seconds);
}
