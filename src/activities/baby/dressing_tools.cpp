/*
 * Drives the category icons of both dressing scenes, from press to release, and the contact that
 * dresses the baby. An icon meets the baby while it is still held, so a drop there runs two paths
 * in turn: the contact opens the category and puts on its default item, then the release shows the
 * icon again and opens the same strip. Both paths take the category from the icon's name through
 * CategoryOf, so they agree on it. The helpers in the middle are shared with the mother's
 * dressing, and the scene's name decides which controller hears of a press or release.
 */
#include "activities/baby/dressing_tools.h"

#include <functional>
#include <string>

#include "activities/baby/baby_dressing.h"
#include "activities/mother/mom_dressing.h"
#include "core/game_manager.h"
#include "kit/contact.h"
#include "kit/feedback.h"
#include "kit/worn.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

cc::Handle<BabyDressDrag> BabyDressDrag::instance;
cc::Handle<BabyDressingColl> BabyDressingColl::instance;

CC_REGISTER_COMPONENT(BabyDressDrag) {
    kit::RegisterToolFields(r);
    r.Field("scale", &BabyDressDrag::scale);
}
CC_REGISTER_COMPONENT(BabyDressingColl) {
    r.Field("DressingItems", &BabyDressingColl::DressingItems)
        .Field("DressingScroller", &BabyDressingColl::DressingScroller)
        .Op("IndiOff", &BabyDressingColl::IndiOff);
}

namespace {
// An icon is drawn by an image or by a sprite; the image wins when both exist, and an icon with
// neither is left as it is.
void SetIconColour(cc::Object& icon, cc::Color c) {
    if (icon.image)
        icon.image->color = c;
    else if (icon.sprite)
        icon.sprite->color = c;
}

/// The scene the drag is in decides its own steps.
bool InScene(const char* name) {
    // Without a runtime the answer is no, so the steps of both scenes are skipped.
    cc::Runtime* rt = cc::Runtime::Current();
    return rt && rt->scenes().currentName() == name;
}
bool InBabyDressing() {
    return InScene("BabyDressing");
}
/// The mother's dressing, when that is the scene the drag is in.
MomDressing* MomScene() {
    return InScene("MomDressing") ? MomDressing::instance.get() : nullptr;
}

// An icon rises on its own UI layer and clicks "DragSound"; the strip's "scroller" keeps to its rail.
kit::ToolStyle IconStyle() {
    return {.order = kit::ToolStyle::Order::Canvas,
            .pressOrder = 100,
            .pressSound = true,
            .clamp = kit::kScrollerRail};
}
}  // namespace

// Shared by both dressings ----------------------------------------------------------------------------

cc::Object* ItemAt(const std::vector<cc::ObjectRef>& list, int i) {
    // The sign is tested before the cast: category 0 would give index -1, which as a size_t would
    // be a huge index.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

// Hides by alpha and not by deactivating the object, which therefore stays active for the drag
// that still holds it.
void HideHeldIcon(cc::Object& icon) {
    if (icon.shape) icon.shape->enabled = false;
    SetIconColour(icon, {1, 1, 1, 0});
}

// Sets fixed values, not remembered ones, so it also suits an icon that was never hidden: each
// release calls it, whether or not the baby was touched.
void ShowIcon(cc::Object& icon) {
    SetIconColour(icon, {1, 1, 1, 1});
    if (icon.shape) icon.shape->enabled = true;
}

std::optional<int> IconCategory(const cc::Object& icon, int categories,
                                const std::vector<cc::ObjectRef>& worn,
                                const std::vector<cc::ObjectRef>& strips, std::string_view who) {
    std::optional<int> n = IconNumber(icon.name);
    if (!n) return std::nullopt;  // "scroller" and the like: nothing to open
    // The shorter list decides. With nine worn items and eight strips, "Image8" passes and uses
    // entry 7 of both, while "Image9" is logged and refused.
    if (*n > categories || *n > static_cast<int>(worn.size()) || *n > static_cast<int>(strips.size())) {
        cc::LogWarning(std::string(who) + ": icon '" + icon.name + "' has no strip or worn item");
        return std::nullopt;
    }
    return n;
}

void CheckItemButtons(const cc::World& world, std::string_view component, std::string_view handler,
                      int highlights, int shineOffset, std::string_view prefix,
                      std::vector<std::string>& out) {
    cc::Runtime* rt = cc::Runtime::Current();
    // Stays empty without a runtime or a resource check in the load options; the sprite test is
    // then skipped, but the highlight test still runs.
    std::function<bool(std::string_view, std::string_view)> known;
    if (rt) known = rt->scenes().loadOptions.resourceKnown;
    world.ForEach([&](const cc::Object& o) {
        if (!o.button) return;
        for (const auto& b : o.button->onClick) {
            if (b.component != component || b.operation != handler) continue;
            // With an offset of 1 and five highlights, arguments 1 to 5 light entries 0 to 4, and
            // 6 is reported. The sprite below uses the argument itself, without the offset, so one
            // binding can be reported twice.
            int lit = b.argument - shineOffset;
            // Built by appending: GCC 12 takes "literal" + string for an overlapping copy at -O3.
            std::string where = std::string(1, '\'').append(o.Path()).append("': ").append(b.operation);
            if (!b.hasArgument || lit < 0 || lit >= highlights)
                out.push_back(where + "(" + std::to_string(b.argument) + ") has no highlight (" +
                              std::to_string(highlights) + " of them" +
                              (shineOffset == 0 ? ", counted from 0" : "") + ")");
            std::string sprite = std::string(prefix).append(std::to_string(b.argument));
            if (known && !known("sprite", sprite))
                out.push_back(where + " dresses '" + sprite + "', which is no sprite");
        }
    });
}

// BabyDressDrag ----------------------------------------------------------------------------------------

BabyDressDrag::BabyDressDrag() : DragToolComponent(IconStyle()) {}

void BabyDressDrag::Started() {
    instance = this;
    scale = object().localScale();
}

void BabyDressDrag::Pressed(const cc::PointerEvent&) {
    if (MomDressing* m = MomScene()) m->IconPressed(object());
    // The handle is read only in the baby's scene, so in the mother's scene this block is skipped.
    if (BabyDressing* d = InBabyDressing() ? BabyDressing::instance.get() : nullptr) {
        kit::SetActive(d->IndicationObj, false);
        if (object().name == "Image2") kit::SetActive(d->indication, false);
    }
    // Each press allows the mother's contact area one landing.
    if (MomDressCol* col = MomDressCol::instance.get()) col->once = true;
}

// The part of a release that needs no controller, which is why it can serve when the scene is
// ending.
void BabyDressDrag::Abandoned() {
    ShowIcon(object());
}

// The icon is restored before the early returns below, so none of them can leave it invisible and
// without touches.
void BabyDressDrag::Released() {
    cc::Object& icon = object();
    Abandoned();  // visible and touchable again
    if (MomDressing* m = MomScene()) m->IconReleased(icon);
    if (!InBabyDressing()) return;
    BabyDressing* d = BabyDressing::instance.get();
    if (!d) return;
    kit::SetActive(d->IndicationObj, false);
    BabyDressingColl* coll = BabyDressingColl::instance.get();
    // Without the contact component there are no lists to open from, and the icon only reappears.
    std::optional<int> n = coll ? coll->CategoryOf(icon) : std::nullopt;
    if (n) {
        // Let go anywhere, the icon opens its strip; only a drop on the baby dresses.
        OpenStrip(*d, coll->DressingScroller, *n);
    }
    if (icon.name == "Image2") kit::SetActive(d->indication, false);
}

// BabyDressingColl -------------------------------------------------------------------------------------

void BabyDressingColl::OnDestroy() {
    // Cleared only while it still points here, so a newer instance that has already started keeps
    // its handle.
    if (instance.get() == this) instance.reset();
}

std::optional<int> BabyDressingColl::CategoryOf(const cc::Object& icon) const {
    // Past the seven categories the icon still opens its strip; only its default item is skipped.
    return IconCategory(icon, 99, DressingItems, DressingScroller, "dressing");
}

void BabyDressingColl::IndiOff() {
    if (BabyDressing* d = BabyDressing::instance.get()) {
        kit::SetActive(d->indication, false);
        kit::SetActive(d->HatIndi, false);
    }
}

void BabyDressingColl::OnContactBegin(cc::Object& other) {
    // Every test comes before the first change: a refused contact leaves the icon visible and the
    // open strip as it was.
    if (!kit::Guard(object(), "BabyCol", other, "Items")) return;
    BabyDressing* d = BabyDressing::instance.get();
    std::optional<int> n = CategoryOf(other);
    if (!d || !n) return;
    cc::Log(" Index is = " + std::to_string(*n));
    kit::SetActive(d->indication, false);
    // The icon vanishes while it is held; its release brings it back (the input keeps the release for
    // the object pressed, its shape off or not).
    HideHeldIcon(other);
    IndiOff();
    // Shows entry n - 1 of both lists. The release calls OpenStrip with the same n, so this strip
    // is still the open one afterwards.
    cc::Object* worn = OpenCategory(*d, DressingItems, DressingScroller, *n);
    if (*n <= kDressCategories) {
        const DressCategory& c = DressCategoryOf(*n);
        kit::Wear(worn, c.defaultItem);
        d->IndicationSequence = c.pointerAfterDrop;
        // The table holds a pointer to a GameManager member, so each category names its own flag
        // and no switch is needed.
        GameManager::Instance().*c.dropFlag = true;
    }
    d->TaskPlay();
}

std::vector<std::string> BabyDressingColl::Problems() const {
    std::vector<std::string> out;
    // The first dressing controller found supplies the icons; a scene without one has nothing to
    // check here.
    const BabyDressing* d = nullptr;
    world().ForEach([&](cc::Object& o) {
        if (!d) d = o.Get<BabyDressing>();
    });
    if (!d) return out;
    for (const auto& ref : d->MainItems) {
        const cc::Object* icon = ref.get();
        std::optional<int> n = icon ? IconNumber(icon->name) : std::nullopt;
        // The same limits as in IconCategory, so an icon that would be refused during play is
        // reported here beforehand.
        if (n &&
            (*n > static_cast<int>(DressingItems.size()) || *n > static_cast<int>(DressingScroller.size())))
            out.push_back("icon '" + icon->name + "' is past 'DressingItems' (" +
                          std::to_string(DressingItems.size()) + ") or 'DressingScroller' (" +
                          std::to_string(DressingScroller.size()) + ")");
    }
    return out;
}

}  // namespace game
