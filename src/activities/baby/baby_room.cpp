/*
 * Runs the baby room from cleaning through repair to decoration. Each chore ends by starting the
 * next, mostly from the completion callback of a motion, while Update polls the alpha of the dirt
 * patches to learn when the floor and the window are done. MopCome and AfterCrib are entry points
 * that no method of the class calls itself; between them mop, wiper and sticks follow on their
 * own. The counters and the two check flags hold the progress, so each step must advance them
 * exactly once. Decoration handlers take one-based item numbers and pass Highlight before they
 * change the room.
 */
#include "activities/baby/baby_room.h"

#include <map>

#include "activities/baby/baby_room_tools.h"
#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/drag_tool.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

cc::Handle<BabyRoomDeco> BabyRoomDeco::instance;

CC_REGISTER_COMPONENT(BabyRoomDeco) {
    using C = BabyRoomDeco;
    // These strings are the names the fields are known by outside the code, odd spellings such as
    // FLoorshine included, so renaming a member must leave its string alone. Progress values such
    // as check and PCounter are registered too, which is why Start sets them again instead of
    // relying on their initial values.
    r.Field("Bin", &C::Bin)
        .Field("TrashAnim", &C::TrashAnim)
        .Field("Trashes", &C::Trashes)
        .Field("Mop", &C::Mop)
        .Field("Wiper", &C::Wiper)
        .Field("dirt", &C::dirt)
        .Field("PopUpCrib", &C::PopUpCrib)
        .Field("ArrowCrib", &C::ArrowCrib)
        .Field("Sticks", &C::Sticks)
        .Field("GRid", &C::GRid)
        .Field("GridCon", &C::GridCon)
        .Field("Scroller", &C::Scroller)
        .Field("Scrollers", &C::Scrollers)
        .Field("Gridshine", &C::Gridshine)
        .Field("Floors", &C::Floors)
        .Field("Walls", &C::Walls)
        .Field("Floor2", &C::Floor2)
        .Field("Wall2", &C::Wall2)
        .Field("Mat", &C::Mat)
        .Field("Curtains", &C::Curtains)
        .Field("Hangings", &C::Hangings)
        .Field("Cribs", &C::Cribs)
        .Field("PositionArray", &C::PositionArray)
        .Field("BLocks", &C::BLocks)
        .Field("FLoorshine", &C::FLoorshine)
        .Field("Wallshine", &C::Wallshine)
        .Field("Matshine", &C::Matshine)
        .Field("Curtainshine", &C::Curtainshine)
        .Field("Hangingshine", &C::Hangingshine)
        .Field("Cribshine", &C::Cribshine)
        .Field("toyshine", &C::toyshine)
        .Field("Alphashine", &C::Alphashine)
        .Field("Next", &C::Next)
        .Field("BabyInCot", &C::BabyInCot)
        .Field("StarsClick", &C::StarsClick)
        .Field("starstext", &C::starstext)
        .Field("check", &C::check)
        .Field("check2", &C::check2)
        .Field("trashcounter", &C::trashcounter)
        .Field("cribno", &C::cribno)
        .Field("PCounter", &C::PCounter)
        .Field("NextCount", &C::NextCount)
        .Field("Pos1", &C::Pos1)
        .Field("Pos2", &C::Pos2)
        .Field("Pos3", &C::Pos3)
        .Field("Pos4", &C::Pos4)
        .Field("Pos", &C::Pos)
        .Field("shared", &C::shared);
    // SoundsArray, TaskArray, Appreciation, TaskParticles and their four operations.
    kit::RegisterFeedback(r);
    // LockItems, LockImage, count1, counterBtn, Obj, Objbtn, the three panels (SoundsArray is the
    // feedback's).
    kit::RegisterLockFields(r);
    // Operations are reached by these strings. Invoke below names ShowReward and NextBtn in the
    // same spelling, so a rename has to be made in both places.
    r.Op("AddDragOnTrash", &C::AddDragOnTrash)
        .Op("MopCome", &C::MopCome)
        .Op("CribBroken", &C::CribBroken)
        .Op("SticksDrag", &C::SticksDrag)
        .Op("AfterCrib", &C::AfterCrib)
        .Op("GridEnter", &C::GridEnter)
        .Op("FloorChange", &C::FloorChange)
        .Op("WallsChange", &C::WallsChange)
        .Op("CarpetsChange", &C::CarpetsChange)
        .Op("CurtainsChange", &C::CurtainsChange)
        .Op("CribDecorationsChange", &C::CribDecorationsChange)
        .Op("CribChange", &C::CribChange)
        .Op("ToysClick", &C::ToysClick)
        .Op("Blocks", &C::Blocks)
        .Op("NextBtn", &C::NextBtn)
        .Op("ShowReward", &C::ShowReward)
        .Op("Celebrate", &C::Celebrate)
        .Op("NextBtnAfter2star", &C::NextBtnAfter2star)
        .Op("Home", &C::Home)
        .Op("ShareScreenGame", &C::ShareScreenGame)
        .Op("LockedItems", &C::LockedItems)
        .Op("BuyItems", &C::BuyItems)
        .Op("LockedBrasletIndex", &C::LockedBrasletIndex)
        .Op("CrossUnlock", &C::CrossUnlock)
        .Op("CrossNeedMore", &C::CrossNeedMore)
        .Op("CrossVideo", &C::CrossVideo);
}

namespace {
constexpr const char* kHub = "SelectionScene";
constexpr kit::LockRules kShop{};  // a tap on the lock buys at once
constexpr cc::Color kShown{1, 1, 1, 1};
constexpr cc::Color kHidden{1, 1, 1, 0};
constexpr cc::Color kHalf{1, 1, 1, 0.5f};

// Where the chain puts things, in the room's own units (reference pixels).
constexpr cc::Vec3 kBinIn{443, -131, 0};
constexpr cc::Vec3 kMopIn{433, 137, 0};
constexpr cc::Vec3 kMopGone{3643, -16, 0};
constexpr cc::Vec3 kWiperIn{411, 89, 0};
constexpr cc::Vec3 kWiperGone{2662, -16, 0};
constexpr cc::Vec3 kGridUp{1.85f, 324.3504f, 0};
constexpr cc::Vec3 kGridDown{1.85f, -324.3503f, 0};
// After a change the overlay is parked at its out position, and the next change slides it in from
// there.
constexpr cc::Vec3 kFloorIn{0, -20, 0}, kFloorOut{0, -392, 0};
constexpr cc::Vec3 kWallIn{0, 0, 0}, kWallOut{0, 579, 0};
constexpr cc::Vec3 kCribBounce{0, -39, 0};
// A local position, unlike Pos, which is in world space.
constexpr cc::Vec3 kTempRest{30, 1, 1};
/// The touch shape a mop or wiper gets when it arrives (its own units).
constexpr cc::Vec3 kToolBox{1.6f, 2.2f, 1};
/// The baby shows in the cot this long before the reward screen opens.
constexpr float kCotBeforeReward = 2.5f;

// Dereferences the current runtime without a test, so these helpers may run only while a runtime
// exists.
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}
cc::Motion& Motion() {
    return Rt().motion();
}
// Gives null both for an empty reference and for a child that cannot be found, so callers can pass
// the result on to SetSprite, which accepts null.
cc::Object* ChildOf(const cc::ObjectRef& ref, std::size_t i) {
    cc::Object* o = ref.get();
    return o ? o->world().Get(o->Child(i)) : nullptr;
}
// An object may carry a sprite or an image. The sprite wins when both are there, and an object
// with neither is left as it is.
void SetSprite(cc::Object* o, const std::string& name) {
    if (!o) return;
    if (o->sprite)
        o->sprite->resource = name;
    else if (o->image)
        o->image->resource = name;
}
using kit::At;
// Builds resource names: prefix "floor/floor" with 3 gives "floor/floor3".
std::string Numbered(const char* prefix, int i) {
    return std::string(prefix).append(std::to_string(i));
}
// An empty reference reads as fully transparent, so Clean counts an empty patch entry as done.
float AlphaOf(const cc::ObjectRef& ref) {
    const cc::Object* o = ref.get();
    return o ? kit::Alpha(*o) : 0.0f;
}
// Tests the half-open range from..to. With five patches, 0 to 3 covers the floor's 0, 1, 2 and 3
// to 5 covers the window's 3 and 4. With only four patches the floor can still finish, but the
// window never does.
bool Clean(const std::vector<cc::ObjectRef>& patches, std::size_t from, std::size_t to) {
    if (patches.size() < to) return false;  // scene data short of patches: never "done" by accident
    for (std::size_t i = from; i < to; ++i)
        if (AlphaOf(patches[i]) > 0) return false;
    return true;
}
}  // namespace

// Start -----------------------------------------------------------------------------------------------

void BabyRoomDeco::Start() {
    // Set before anything else so that tools reporting through the handle find this room.
    instance = this;
    check = check2 = false;
    trashcounter = cribno = PCounter = NextCount = 0;
    ads::CountScene();
    ads::FirstVisit("BabyRoomDeco");
    kit::UnlockItemsPurchased(kit::LockFieldsOf(*this));
    GameManager::Instance().Stcikno = 0;
    // The toys fly to where the slots are on screen, whatever holds them.
    cc::Vec3* slots[kToySlots] = {&Pos1, &Pos2, &Pos3, &Pos4};
    // Slot k is measured once, in world space. An empty entry leaves its Pos field at the value it
    // already had.
    for (int i = 0; i < kToySlots; ++i)
        if (cc::Object* slot = At(PositionArray, i)) *slots[i] = slot->worldPosition();
    // The trash animation waits for the bin to arrive, 0.3 seconds after the start.
    if (cc::Object* bin = Bin.get())
        Motion().Move(*bin, kBinIn, 0.3f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
            kit::SetActive(TrashAnim, true);
        });
    ads::StartBanner(*this, "BabyRoomDeco");
}

void BabyRoomDeco::OnDestroy() {
    // Clears the handle only if it still names this room; a newer room that has already run Start
    // keeps its own entry.
    if (instance.get() == this) instance.reset();
}

// Polls instead of waiting for a report: rubbing only has to lower a patch's alpha, and the next
// frame notices it. The flags make sure each chore is closed once.
void BabyRoomDeco::Update() {
    kit::ShowWallet(starstext);
    // A clean patch's arrow goes at once: no arrow points at a spot that is already done.
    static constexpr const char* kPatchArrows[] = {"Arrow1", "Arrow2", "Arrow3", "Arrow4", "Arrow5"};
    // Patch i belongs to arrow i + 1, so dirt[3] hides Arrow4. The loop runs until both chores are
    // done, which also covers an arrow that ToolIn shows over a patch that is already clean. Empty
    // entries are skipped here.
    if (!check || !check2)
        for (std::size_t i = 0; i < dirt.size() && i < std::size(kPatchArrows); ++i)
            if (dirt[i].get() && AlphaOf(dirt[i]) <= 0) kit::Tint(world().Find(kPatchArrows[i]), kHidden);
    if (!check && Clean(dirt, 0, 3)) FloorDone();
    if (!check2 && Clean(dirt, 3, 5)) WindowDone();
}

// Trash -----------------------------------------------------------------------------------------------

void BabyRoomDeco::AddDragOnTrash() {
    // Pieces are released one at a time. The first call gives counter 1 and enables element 0;
    // with four pieces the fifth call finds nothing left and returns. The counter advances even
    // when the entry is empty, so the next call moves on to the following piece.
    ++trashcounter;
    if (trashcounter > static_cast<int>(Trashes.size())) return;
    cc::Object* piece = At(Trashes, trashcounter - 1);
    if (!piece) return;
    // Tool and shape are both off until the piece's turn, so both must be switched on before it
    // can be dragged.
    if (auto* tool = piece->Get<TrashDrag>()) tool->SetEnabled(true);
    if (piece->shape) piece->shape->enabled = true;
    if (cc::Object* hint = piece->world().Get(piece->Child(0))) hint->SetActive(true);
}

// Floor and window ------------------------------------------------------------------------------------

void BabyRoomDeco::ToolIn(const cc::ObjectRef& tool, cc::Vec3 to, std::vector<std::string> arrows) {
    cc::Object* o = tool.get();
    if (!o) return;
    // The callback keeps a reference and looks the object up again on arrival, because the tool
    // may be gone by then. The arrow names are copied into it for the same reason: the caller's
    // list does not outlive the call.
    cc::ObjectRef ref = tool;
    Motion().Move(*o, to, 0.3f).Ease(cc::Easing::Linear).OnComplete(this, [this, ref, arrows] {
        for (const auto& arrow : arrows) kit::Tint(world().Find(arrow), kShown);
        cc::Object* t = ref.get();
        if (!t) return;
        // The drag tool is added only on arrival, so the player cannot grab the tool while it is
        // still gliding. The test keeps a tool that is already there from getting a second one.
        if (!t->Get<BabyRoomDrag>()) kit::MakeTool<BabyRoomDrag>(*t, kToolBox);
        if (cc::Object* hint = t->world().Get(t->Child(2))) hint->SetActive(true);
    });
}

// Arrows and sound are dealt with before the tool is looked up, so they stop even when the tool
// reference is empty.
void BabyRoomDeco::ToolDone(const cc::ObjectRef& tool, std::initializer_list<const char*> arrows) {
    for (const char* arrow : arrows) kit::Tint(world().Find(arrow), kHidden);
    babyroom::StopRubbing();
    cc::Object* o = tool.get();
    if (!o) return;
    kit::RetireTool<BabyRoomDrag>(*o);
    // Child 0 carries the contact shape. With it off, the tool touches nothing on its way out of
    // the room.
    if (cc::Object* contact = o->world().Get(o->Child(0)); contact && contact->shape)
        contact->shape->enabled = false;
}

void BabyRoomDeco::MopCome() {
    ToolIn(Mop, kMopIn, {"Arrow1", "Arrow2", "Arrow3"});
}

void BabyRoomDeco::FloorDone() {
    // Set first, since Update tests this flag every frame and would otherwise end the floor again
    // and restart the mop's exit.
    check = true;
    ToolDone(Mop, {"Arrow1", "Arrow2", "Arrow3"});
    MopOut();
}

void BabyRoomDeco::MopOut() {
    cc::Object* mop = Mop.get();
    if (!mop) return;
    // The exit takes 1.0 second in all, 0.4 waiting and 0.6 moving. The wiper is called from the
    // callback, so the two tools are never in the room together.
    Motion().Move(*mop, kMopGone, 0.6f).Delay(0.4f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        CelebrationFeedback();
        ToolIn(Wiper, kWiperIn, {"Arrow4", "Arrow5"});
    });
}

void BabyRoomDeco::WindowDone() {
    // Same guard as for the floor: without it Update would call this again on the next frame.
    check2 = true;
    ToolDone(Wiper, {"Arrow4", "Arrow5"});
    WiperOut();
}

void BabyRoomDeco::WiperOut() {
    // The praise comes at once here, while the mop's comes after its exit, so the broken crib
    // appears without a second celebration.
    CelebrationFeedback();
    cc::Object* wiper = Wiper.get();
    if (!wiper) return;
    Motion().Move(*wiper, kWiperGone, 0.6f).Delay(0.4f).Ease(cc::Easing::Linear).OnComplete(this, [this] {
        CribBroken();
    });
}

// The crib --------------------------------------------------------------------------------------------

void BabyRoomDeco::CribBroken() {
    kit::SetActive(PopUpCrib, true);
    kit::SetActive(ArrowCrib, true);
    SticksDrag();
}

void BabyRoomDeco::SticksDrag() {
    // Works like the trash pieces but stops at the fixed kSticks instead of the list's size.
    // CribBroken makes the first call, which enables element 0; the fourth call only logs.
    ++cribno;
    if (cribno > kSticks) {
        cc::Log("done");
        return;
    }
    cc::Object* stick = At(Sticks, cribno - 1);
    if (!stick) return;
    if (auto* tool = stick->Get<StickDrag>()) tool->SetEnabled(true);
    if (stick->shape) stick->shape->enabled = true;
    if (cc::Object* hint = stick->world().Get(stick->Child(0))) hint->SetActive(true);
}

// Swaps the crib puzzle for the decoration grid. The grid opens even when there is no list content
// to scroll.
void BabyRoomDeco::AfterCrib() {
    kit::SetActive(PopUpCrib, false);
    kit::SetActive(ArrowCrib, false);
    kit::SetActive(GRid, true);
    cc::Object* content = GridCon.get();
    if (!content) return;
    cc::ObjectRef ref(content);
    // A scroll hint: the list runs up and back, so the child sees there is more of it.
    Motion().Move(*content, kGridUp, 0.8f).Ease(cc::Easing::Linear).OnComplete(this, [ref] {
        // The second run starts when the first ends, so the whole hint lasts 1.6 seconds and ends
        // at y -324.
        if (cc::Object* c = ref.get()) Motion().Move(*c, kGridDown, 0.8f).Ease(cc::Easing::Linear);
    });
}

// Decoration ------------------------------------------------------------------------------------------

void BabyRoomDeco::GridEnter(int i) {
    // Categories count from 1, so category 1 is element 0. The test comes before anything is
    // hidden, so a bad number leaves the open strip and its highlight as they were.
    if (!At(Scrollers, i - 1)) {
        cc::Log("baby room: no category " + std::to_string(i));
        return;
    }
    for (const auto& strip : Scrollers) kit::SetActive(strip, false);
    // Category highlights are switched by alpha and stay active, unlike the item highlights, which
    // Highlight turns on and off as objects.
    for (const auto& shine : Gridshine) kit::Tint(shine.get(), kHidden);
    TaskPlay();
    kit::Tint(At(Gridshine, i - 1), kHalf);
    if (cc::Object* strip = At(Scrollers, i - 1)) strip->SetActive(true);
    kit::SetActive(Scroller, true);
    kit::SetActive(Next, true);
}

bool BabyRoomDeco::Highlight(const std::vector<cc::ObjectRef>& shines, int i) {
    // A number the category has no item for is bad scene data: it must not put a missing picture in the room.
    if (i < 1 || i > static_cast<int>(shines.size())) {
        cc::Log("baby room: no item " + std::to_string(i) + " in this category");
        return false;
    }
    for (const auto& shine : shines) kit::SetActive(shine, false);
    // The range test above makes this index valid: with five items, 5 becomes element 4, while 0
    // and 6 have already been turned away. All highlights go off first, so choosing the same item
    // twice still leaves exactly one on.
    kit::SetActive(shines[static_cast<std::size_t>(i - 1)], true);
    return true;
}

// The overlay's child 0 carries the new picture over the old one, and the room keeps its old
// picture until the slide ends 0.4 seconds later.
void BabyRoomDeco::SlideIn(const cc::ObjectRef& overlay, const cc::ObjectRef& room, const std::string& sprite,
                           cc::Vec3 in, cc::Vec3 out) {
    cc::Object* o = overlay.get();
    if (!o) return;
    cc::Object* picture = ChildOf(overlay, 0);
    SetSprite(picture, sprite);
    kit::Tint(picture, kShown);
    cc::ObjectRef ref = overlay, target = room;
    Motion().Move(*o, in, 0.4f).Ease(cc::Easing::Linear).OnComplete(this, [ref, target, sprite, out] {
        // Hiding the overlay and changing the room happen in the same callback, so the old picture
        // does not show through in between. The overlay then travels back unseen.
        kit::Tint(ChildOf(ref, 0), kHidden);
        SetSprite(target.get(), sprite);
        if (cc::Object* back = ref.get()) Motion().Move(*back, out, 0.1f);
    });
}

void BabyRoomDeco::FloorChange(int i) {
    // A rejected number ends the handler before any picture, motion or praise; the other item
    // handlers follow the same rule.
    if (!Highlight(FLoorshine, i)) return;
    SlideIn(Floor2, Floors, Numbered("floor/floor", i), kFloorIn, kFloorOut);
    CelebrationFeedback();
}

void BabyRoomDeco::WallsChange(int i) {
    if (!Highlight(Wallshine, i)) return;
    SlideIn(Wall2, Walls, Numbered("wall/", i), kWallIn, kWallOut);
    CelebrationFeedback();
}

void BabyRoomDeco::CarpetsChange(int i) {
    if (!Highlight(Matshine, i)) return;
    // The mat is switched on along with its picture, so the first choice also makes it appear if
    // it was hidden.
    kit::SetActive(Mat, true);
    SetSprite(Mat.get(), Numbered("carpet/", i));
    CelebrationFeedback();
}

void BabyRoomDeco::CurtainsChange(int i) {
    if (!Highlight(Curtainshine, i)) return;
    kit::SetActive(Curtains, true);
    // The curtain object and its drapes use different pictures: item 2 gives "curtain/b2" here and
    // "curtain/2" for both drapes.
    SetSprite(Curtains.get(), Numbered("curtain/b", i));
    // Child 0 is the left drape; the right one (child 1) matches it, so the pair never shows two patterns.
    for (std::size_t k = 0; k < 2; ++k) SetSprite(ChildOf(Curtains, k), Numbered("curtain/", i));
    CelebrationFeedback();
}

void BabyRoomDeco::CribDecorationsChange(int i) {
    if (!Highlight(Hangingshine, i)) return;
    kit::SetActive(Hangings, true);
    SetSprite(Hangings.get(), Numbered("crib_decoration/item_", i));
    CelebrationFeedback();
}

void BabyRoomDeco::CribChange(int i) {
    if (!Highlight(Cribshine, i)) return;
    // All cribs go off first, so only the chosen one can show. Highlight checked the number
    // against the highlights, not against Cribs, so the lookup that follows has its own test.
    for (const auto& crib : Cribs) kit::SetActive(crib, false);
    if (cc::Object* crib = At(Cribs, i - 1)) {
        crib->SetActive(true);
        cc::ObjectRef ref(crib);
        // The crib drops to y -39 and then returns to 0, half a second each way, so it ends at its
        // origin.
        Motion().Move(*crib, kCribBounce, 0.5f).Ease(cc::Easing::OutBounce).OnComplete(this, [ref] {
            if (cc::Object* c = ref.get()) Motion().Move(*c, {0, 0, 0}, 0.5f).Ease(cc::Easing::OutBounce);
        });
    }
    CelebrationFeedback();
}

void BabyRoomDeco::ToysClick(int i) {
    if (!Highlight(toyshine, i)) return;
    // Cycles through the slots 1, 2, 3, 4 and back to 1: at 4 the sum is 5, which equals kToySlots
    // + 1. A fifth toy therefore takes the place of the first.
    PCounter = PCounter + 1 == kToySlots + 1 ? 1 : PCounter + 1;
    const cc::Vec3 slots[kToySlots] = {Pos1, Pos2, Pos3, Pos4};
    // These positions were measured in Start, so a slot that moves afterwards would still have
    // toys flying to its old place.
    Pos = slots[PCounter - 1];
    std::string sprite = Numbered("toysDeco/", i);
    if (cc::Object* temp = world().Find("temp")) {
        SetSprite(temp, sprite);
        cc::ObjectRef ref(temp);
        // The flight is in world space because the flying picture and the slots may hang under
        // different parents. The slot takes the toy's picture only on landing.
        Motion().WorldMove(*temp, Pos, 1.0f).OnComplete(this, [this, ref, sprite] {
            // The slot the counter names now: a second toy tapped mid-flight takes this one's place.
            if (cc::Object* slot = At(PositionArray, PCounter - 1)) {
                SetSprite(slot, sprite);
                kit::Tint(slot, kShown);
            }
            // Back to its resting place, ready to carry the next toy.
            if (cc::Object* t = ref.get()) t->SetLocalPosition(kTempRest);
        });
    }
    CelebrationFeedback();
}

void BabyRoomDeco::Blocks(int i) {
    if (!Highlight(Alphashine, i)) return;
    // The item number picks the picture and the random number picks the block, so a new choice may
    // replace the picture on a block that is already showing.
    int r = Rt().random().Range(1, kBlocks + 1);
    if (cc::Object* block = At(BLocks, r - 1)) {
        SetSprite(block, Numbered("alphat_toy/", i));
        kit::Tint(block, kShown);
    }
    TaskPlay();
    AppreciationPlay();
}

// The end ---------------------------------------------------------------------------------------------

void BabyRoomDeco::NextBtn() {
    // The count decides what the button does: the first call closes the decoration, any later one
    // leaves for the hub. Celebrate also ends here, so its delayed call counts as a press.
    ++NextCount;
    if (NextCount == 1) {
        // The room is done: the strips step aside and the baby lies in the new cot, then the stars.
        kit::SetActive(Scroller, false);
        kit::SetActive(GRid, false);
        kit::SetActive(BabyInCot, true);
        CelebrationFeedback();
        Invoke("ShowReward", kCotBeforeReward);
        return;
    }
    kit::LoadScene(kHub);
}

// A method of its own so that Invoke can call it by name after the delay.
void BabyRoomDeco::ShowReward() {
    kit::ShowRewardScreen(StarsClick);
}

void BabyRoomDeco::Celebrate() {
    CelebrationFeedback();
    // Two seconds of praise, then the same step as a press of Next: the closing scene if nothing
    // was pressed before, otherwise the hub.
    Invoke("NextBtn", 2.0f);
}

void BabyRoomDeco::NextBtnAfter2star() {
    kit::SetActive(Next, true);
}

void BabyRoomDeco::Home() {
    kit::LoadScene(kHub);
}

void BabyRoomDeco::ShareScreenGame() {
    SoundsPlay();
    // Only a share that reports success is counted.
    if (kit::ShareScreen("Look at the baby's new room!")) ++shared;
}

// The lock pattern ------------------------------------------------------------------------------------

void BabyRoomDeco::LockedItems(int price) {
    // The shop logic works on this room's own lock fields, gathered by LockFieldsOf. LockedItems
    // and BuyItems must be given the same rules, since they are two steps of one purchase.
    kit::LockedItems(kit::LockFieldsOf(*this), kShop, price);
}
void BabyRoomDeco::BuyItems() {
    kit::BuyItems(kit::LockFieldsOf(*this), kShop);
}
void BabyRoomDeco::LockedBrasletIndex(int num) {
    kit::LockedBrasletIndex(kit::LockFieldsOf(*this), num);
}
void BabyRoomDeco::CrossUnlock() {
    kit::ClosePanel(&UnlockPanel);
}
void BabyRoomDeco::CrossNeedMore() {
    kit::ClosePanel(&NotEnoughPanel);
}
void BabyRoomDeco::CrossVideo() {
    kit::ClosePanel(&VideoPanel);
}

// Scene data ------------------------------------------------------------------------------------------

std::vector<std::string> BabyRoomDeco::Problems() const {
    // Starts from the base class's findings, so the feedback's own scene data is reported along
    // with the room's.
    std::vector<std::string> out = FeedbackController::Problems();
    auto count = [&](const std::vector<cc::ObjectRef>& list, std::size_t n, const char* what) {
        if (list.size() != n)
            out.push_back(std::string("'")
                              .append(what)
                              .append("' lists ")
                              .append(std::to_string(list.size()))
                              .append("; the room needs exactly ")
                              .append(std::to_string(n)));
    };
    // Four entries, not five: t1 is not in this list and is looked for by name further down.
    count(Trashes, 4, "Trashes");
    count(dirt, 5, "dirt");
    count(Sticks, kSticks, "Sticks");
    // PCounter runs from 1 to kToySlots, so each of those numbers needs a slot behind it.
    count(PositionArray, kToySlots, "PositionArray");
    count(BLocks, kBlocks, "BLocks");
    // GridEnter uses one index for both lists, so a strip without its highlight would open
    // unmarked.
    count(Gridshine, Scrollers.size(), "Gridshine");
    // The pieces answer to their exact names, the bin's and the hints' rule alike.
    for (std::size_t i = 0; i < Trashes.size(); ++i)
        if (const cc::Object* piece = Trashes[i].get();
            piece && babyroom::TrashNumber(piece->name) != static_cast<int>(i) + 2)
            out.push_back(std::string("'Trashes' element ")
                              .append(std::to_string(i))
                              .append(" is '")
                              .append(piece->name)
                              .append("'; expected 't")
                              .append(std::to_string(i + 2))
                              .append("'"));
    std::map<std::string, int> names;
    // One pass over the world collects the names; afterwards only their presence matters, not how
    // often they occur.
    world().ForEach([&](cc::Object& o) { ++names[o.name]; });
    for (const auto& ref : Sticks)
        if (const cc::Object* stick = ref.get(); stick && !names.count(stick->name + "a"))
            out.push_back(
                std::string("no object '").append(stick->name).append("a' (the slot of a crib stick)"));
    // These objects are found by name, so a renamed one fails without an error while playing.
    // Without "temp", for example, ToysClick still highlights and celebrates the toy, but no
    // picture ever reaches the slot.
    for (const char* name : {"t1", "temp", "rubingSound", "trashsound", "water1", "water2", "Arrow1",
                             "Arrow2", "Arrow3", "Arrow4", "Arrow5", "Arrow6"})
        if (!names.count(name)) out.push_back(std::string("no object '").append(name).append("'"));
    return out;
}

}  // namespace game
