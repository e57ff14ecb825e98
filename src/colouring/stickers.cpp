/*
 * Creates stickers, glides them onto the picture and keeps the finger from painting while one is
 * dragged. CopySticker makes the copy, GlideSticker sends it to a random spot and, after a short
 * wait, calls back so that the caller can turn it into a tool. StickerTool then drives the same
 * paint layer mask that the screens set.
 */
#include "colouring/stickers.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/time/sequence.h"

namespace game::colouring {

// Searches the current world on each call, so no canvas pointer is kept across a scene change. The
// result is null without a world or a canvas, and callers must test it.
cc::PaintCanvas* Canvas() {
    cc::World* w = cc::World::Current();
    return w ? w->FindComponent<cc::PaintCanvas>() : nullptr;
}

void SetPaintLayerMask(int mask) {
    if (cc::PaintCanvas* c = Canvas()) c->paintLayerMask = mask;
}

// Without a canvas the answer is 0, the same as painting switched off.
int PaintLayerMask() {
    cc::PaintCanvas* c = Canvas();
    return c ? c->paintLayerMask : 0;
}

void DropTray(const cc::ObjectRef& tray, cc::Vec3 over, float first, cc::Vec3 rest, float second) {
    cc::Object* o = tray.get();
    cc::Runtime* rt = cc::Runtime::Current();
    if (!o || !rt) return;
    // The callback keeps the id, not the pointer, because the tray may be destroyed before the
    // first move ends.
    cc::ObjectId id = o->id();
    rt->motion().Move(*o, over, first).Ease(cc::Easing::Linear).OnComplete([id, rest, second] {
        if (cc::Runtime* r = cc::Runtime::Current())
            r->motion().Move(id, rest, second).Ease(cc::Easing::Linear);
    });
}

cc::Object* CopySticker(const cc::ObjectRef& sticker, int number, const std::string& sprite) {
    cc::Object* original = sticker.get();
    if (!original) {
        cc::LogWarning("stickers: the sticker template is missing; no sticker made");
        return nullptr;
    }
    cc::World& w = original->world();
    cc::Object& copy = w.Instantiate(*original, cc::Vec3{5.33f, 1.85f, 0}, original->parent());
    copy.name = "Sticker" + std::to_string(number);
    copy.SetActive(true);
    if (copy.sprite) copy.sprite->resource = sprite;
    return &copy;
}

namespace {
// A moment after it lands, as the scene's own timing has it, the sticker becomes a tool.
cc::Sequence BecomeTool(cc::ObjectId id, std::function<void(cc::Object&)> arrived) {
    // The parameters are taken by value so that they live on across this wait; the sticker is
    // looked up again afterwards, as it may have gone.
    co_await cc::Wait(0.001f);
    if (cc::Object* o = cc::World::Current() ? cc::World::Current()->Get(id) : nullptr) arrived(*o);
}
}  // namespace

void GlideSticker(cc::Component& owner, cc::Object& copy, const StickerArrival& to,
                  std::function<void(cc::Object&)> arrived) {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return;
    float x = rt->random().Range(to.xMin, to.xMax);
    float y = rt->random().Range(to.yMin, to.yMax);
    cc::ObjectId id = copy.id();
    cc::ComponentId ownerId = owner.id();
    rt->motion()
        .Move(copy, {x, y, to.z}, to.seconds)
        .Ease(cc::Easing::Linear)
        .OnComplete(ownerId, [id, ownerId, arrived] {
            // The wait runs as a sequence on the owner, so the owner is looked up again too. If it
            // has gone, the sticker never becomes a tool.
            cc::World* world = cc::World::Current();
            if (cc::Component* c = world ? world->FindComponent(ownerId) : nullptr)
                c->StartSequence(BecomeTool(id, arrived));
        });
}

StickerTool::StickerTool(float z, std::optional<Bounds> bounds)
    : DragToolComponent({.pressOrder = 400, .returnHome = false}), z_(z), bounds_(bounds) {}

// Copies made by CopySticker are called "Sticker" plus a number, so this returns at once for them.
void StickerTool::Arrows(bool held) {
    if (object().name != "Juicer") return;
    cc::World& w = world();
    if (cc::Object* a = w.Find("Arrow"); a && a->sprite) a->sprite->color.a = held ? 0.0f : 1.0f;
    if (cc::Object* a = w.Find("Arrow2"); a && a->sprite) a->sprite->color.a = held ? 1.0f : 0.0f;
}

void StickerTool::Pressed(const cc::PointerEvent&) {
    SetPaintLayerMask(0);  // no painting while a sticker moves
    Arrows(true);
}

void StickerTool::Dragged() {
    cc::Object& o = object();
    cc::Vec3 w = o.worldPosition();
    // The depth is set in world space before the local position is read; the other way round, the
    // clamp below would write the old depth back. With maxX = 66, a local x of 80 becomes 66.
    o.SetWorldPosition({w.x, w.y, z_});
    if (!bounds_) return;
    cc::Vec3 p = o.localPosition();
    p.x = std::clamp(p.x, bounds_->minX, bounds_->maxX);
    p.y = std::clamp(p.y, bounds_->minY, bounds_->maxY);
    o.SetLocalPosition(p);
}

// Sets 1 whatever the mask was before the press, which is how painting returns after StickersPlace
// has switched it off.
void StickerTool::Released() {
    SetPaintLayerMask(1);
    Arrows(false);
}

// Thrown in a bin while held: no release comes, but painting must come back all the same.
void StickerTool::Abandoned() {
    SetPaintLayerMask(1);
    Arrows(false);
}

}  // namespace game::colouring
