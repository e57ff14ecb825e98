/*
 * Moves a drag tool between its resting, held and put-away looks by switching pictures, particles,
 * sound and hint. It relies on a fixed child layout: child 0 is the hint, child 1 the in-use
 * picture, and child 1's own child 0 the particles. The HintedTool hooks look up the entry for the
 * object's name and apply the same helpers that PutAwayLook uses at the end of a stage. A missing
 * child, picture or player is skipped.
 */
#include "kit/hinted_tool.h"

#include "platform/media/media.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"

namespace game::kit {

namespace {
cc::Object* ChildOf(cc::Object& o, std::size_t i) {
    return o.world().Get(o.Child(i));
}

// Switches the picture, not the object: deactivating a held tool would also hide child 1, which
// has to show in its place.
void SetPicture(cc::Object* o, bool on) {
    if (!o) return;
    if (o->sprite) o->sprite->enabled = on;
    if (o->image) o->image->enabled = on;
}

void SetParticles(cc::Object* water, bool on) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt || !water || !water->particles) return;
    if (on)
        rt->particles().Play(*water);
    else
        rt->particles().Stop(*water);
}

void SetSound(std::string_view name, bool on) {
    cc::Runtime* rt = cc::Runtime::Current();
    // An empty name marks a tool without a running sound, so callers pass the field on without
    // testing it.
    if (!rt || name.empty()) return;
    cc::Object* s = rt->world().Find(name);
    if (!s || !s->sound) return;
    if (on)
        rt->audio().Play(*s);
    else if (rt->audio().IsPlaying(*s))
        rt->audio().Stop(*s);
}

void SetPlayer(cc::Object& hint, bool on) {
    if (auto* anim = hint.Get<cc::Animator>()) anim->SetEnabled(on);
}
}  // namespace

const ToolLook* LookOf(std::span<const ToolLook> looks, std::string_view name) {
    for (const ToolLook& l : looks)
        if (l.name == name) return &l;
    return nullptr;
}

void ShowHint(cc::Object& tool, bool on) {
    cc::Object* hint = ChildOf(tool, 0);
    if (!hint) return;
    SetPlayer(*hint, on);
    hint->SetActive(on);
}

void RetireHint(cc::Object& tool) {
    cc::Object* hint = ChildOf(tool, 0);
    if (!hint) return;
    SetPlayer(*hint, false);
    hint->SetActive(false);
    // ShowHint sets only the player and the active flag, so calling it later does not undo this
    // scale.
    hint->SetLocalScale({0, 0, 0});
}

void ShowInUse(cc::Object& tool, const ToolLook& look, bool held) {
    if (!look.inUse) return;
    SetPicture(&tool, !held);
    cc::Object* inUse = ChildOf(tool, 1);
    SetPicture(inUse, held);
    // ChildOf needs an object, hence the test; SetPicture and SetParticles accept null themselves.
    SetParticles(inUse ? ChildOf(*inUse, 0) : nullptr, held);
}

void HintedTool::Pressed(const cc::PointerEvent&) {
    const ToolLook* look = LookOf(Looks(), object().name);
    // A tool missing from the list keeps its hint and its picture as they are.
    if (!look) return;
    ShowHint(object(), false);
    ShowInUse(object(), *look, true);
    if (look->soundOnPress) SetSound(look->sound, true);
}

void HintedTool::Released() {
    const ToolLook* look = LookOf(Looks(), object().name);
    if (!look) return;
    ShowHint(object(), true);
    ShowInUse(object(), *look, false);
    SetSound(look->sound, false);
}

// Same clean-up as Released, except that the hint is not brought back.
void HintedTool::Abandoned() {
    if (const ToolLook* look = LookOf(Looks(), object().name)) {
        ShowInUse(object(), *look, false);
        SetSound(look->sound, false);
    }
}

cc::Vec3 DrawnBox(const cc::Object& o) {
    // Both sides must be positive, otherwise a unit box is used, so the touch shape never ends up
    // flat.
    if (o.sprite && o.sprite->size.x > 0 && o.sprite->size.y > 0)
        return {o.sprite->size.x, o.sprite->size.y, 1};
    return {1, 1, 1};
}

void PutAwayLook(cc::Object& tool, const ToolLook* look, std::optional<int> restingOrder) {
    RetireHint(tool);
    // Done here because ShowInUse returns early for a tool without an in-use look, and `look` may
    // be null.
    SetPicture(&tool, true);
    if (look && look->inUse) ShowInUse(tool, *look, false);
    if (look) SetSound(look->sound, false);
    if (tool.sprite && restingOrder) tool.sprite->sortingOrder = *restingOrder;
}

void GlideHome(const cc::Component& owner, cc::Object& tool, cc::Vec3 rest, float seconds,
               std::function<void()> then) {
    cc::Runtime* rt = cc::Runtime::Current();
    // Without a runtime `then` does not run either, so a stage chained to it does not begin.
    if (!rt) return;
    rt->motion().Move(tool, rest, seconds).Ease(cc::Easing::Linear).OnComplete(&owner, std::move(then));
}

}  // namespace game::kit
