/*
 * Runs the strip where a drawing is chosen and the screen where it is coloured. The chosen index
 * travels through GameManager: SelectDraw stores it and then loads the colouring scene, where
 * MyColorPaint::Start reads it back and shows that drawing on the canvas. On the colouring screen
 * the tools share two switches, the canvas's paint layer mask and the Stamp flag, and picking a
 * colour, a stamp or a sticker sets both so that one press does one job. Placed stickers turn into
 * StickersDragPaint tools once they have landed, and the bins destroy a tagged sticker that
 * touches them.
 */
#include "colouring/colouring_book.h"

#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/feedback.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

namespace {
constexpr kit::LockRules kColourShop{.style = kit::PurchaseStyle::Dialog};
// Used twice: SelectDraw loads the scene by this name, and MyColorPaint::Start compares the
// current scene's name with it before showing the drawing. A renamed scene must be changed here
// too, or the chosen drawing is not shown.
constexpr const char* kColouringScene = "scene_Tintora_NewUI_UseOnlyMaskForLocking 1";
// Scenes addressed by number instead of name, so reordering the scene list means changing these
// values as well.
constexpr int kHubIndex = 2, kSelectionIndex = 11;

void Interactable(const cc::ObjectRef& r, bool on) {
    if (cc::Object* o = r.get(); o && o->button) o->button->interactable = on;
}

/// Deactivates every entry, then activates entry i - 1 (when there is one).
void OnlyEntry(const std::vector<cc::ObjectRef>& list, int i) {
    for (const cc::ObjectRef& r : list) kit::SetActive(r, false);
    // The number is 1-based. With three entries, i = 3 switches on list[2], while 0 or 4 fails the
    // range test and leaves them all off.
    if (i >= 1 && i <= static_cast<int>(list.size())) kit::SetActive(list[i - 1], true);
}

}  // namespace

// SelectDrawing -------------------------------------------------------------------------------------------

void SelectDrawing::Start() {
    if (cc::Object* c = Content.get())
        cc::Runtime::Current()->motion().Move(*c, {1381, -3, 0}, 0.8f).Ease(cc::Easing::Linear);
    ads::FirstVisit("SelectDrawing");
    ads::StartBanner(*this, "SelectDrawing");
}

// Returns one message per fault found in the scene's set-up; an empty list means that these checks
// passed.
std::vector<std::string> SelectDrawing::Problems() const {
    std::vector<std::string> out;
    if (!Content) out.push_back("SelectDrawing: Content (the strip) is not set");
    if (!Left || !Left->button) out.push_back("SelectDrawing: Left is not a button");
    if (!Right || !Right->button) out.push_back("SelectDrawing: Right is not a button");
    // Start slides the object in the Content field, but the arrows look theirs up by name, so a
    // filled field alone does not make them work.
    if (!world().Find("Content"))
        out.push_back("SelectDrawing: the arrows slide the object named \"Content\"; there is none");
    return out;
}

// Slides the strip to x = -880 in one second. The opposite arrow is disabled for that time so that
// a slide the other way cannot start and compete for the same object; the callback enables it
// again.
void SelectDrawing::MoveLeft() {
    Interactable(Right, false);
    cc::Object* content = world().Find("Content");
    if (!content) return;
    // The reference is copied into the callback and resolved again when the slide ends;
    // Interactable then ignores a button that no longer exists.
    cc::ObjectRef right = Right;
    cc::Runtime::Current()->motion().MoveX(*content, -880, 1).OnComplete(this, [right] {
        Interactable(right, true);
    });
}

// Mirror of MoveLeft: the strip goes to x = 1350 and Left is the arrow held back for the second.
void SelectDrawing::MoveRight() {
    Interactable(Left, false);
    cc::Object* content = world().Find("Content");
    if (!content) return;
    cc::ObjectRef left = Left;
    cc::Runtime::Current()->motion().MoveX(*content, 1350, 1).OnComplete(this, [left] {
        Interactable(left, true);
    });
}

// The index must be in GameManager before the load is requested, because the next scene's
// MyColorPaint::Start takes it from there. It is stored as given, with no range check.
void SelectDrawing::SelectDraw(int i) {
    SoundsPlay();
    GameManager::Instance().SelectedDraw = i;
    kit::LoadScene(kColouringScene);
}

void SelectDrawing::ExitGame() {
    cc::Runtime::Current()->scenes().LoadScene(kHubIndex);
}

void SelectDrawing::SoundsPlay() {
    kit::PlayRandomSound(SoundsArray, 4);
}

void SelectDrawing::DelayAdLoad() {
    ads::ShowBanner();
}

CC_REGISTER_COMPONENT(SelectDrawing) {
    r.Field("SoundsArray", &SelectDrawing::SoundsArray)
        .Field("Left", &SelectDrawing::Left)
        .Field("Right", &SelectDrawing::Right)
        .Field("Content", &SelectDrawing::Content)
        .Op("SelectDraw", &SelectDrawing::SelectDraw)
        .Op("MoveLeft", &SelectDrawing::MoveLeft)
        .Op("MoveRight", &SelectDrawing::MoveRight)
        .Op("ExitGame", &SelectDrawing::ExitGame)
        .Op("SoundsPlay", &SelectDrawing::SoundsPlay)
        .Op("DelayAdLoad", &SelectDrawing::DelayAdLoad);
}

// MyColorPaint --------------------------------------------------------------------------------------------

void MyColorPaint::Start() {
    // Stamp and both counters are registered fields, yet the screen begins with stamping off and
    // numbering at 0 whatever they held before.
    Stamp = false;
    kit::UnlockItemsPurchased(kit::LockFieldsOf(*this));
    StampCounter = 0;
    Counter = 0;
    // The canvas of this scene shows the drawing chosen on the selection strip.
    if (cc::PaintCanvas* canvas = colouring::Canvas())
        if (cc::Runtime::Current()->scenes().currentName() == kColouringScene)
            canvas->ShowDrawing(GameManager::Instance().SelectedDraw);
    if (Wallet) StartSequence(kit::RefreshWalletLabels({Wallet}));
}

// While Stamp is on, each new press puts down one copy of StampImage. The flag stays set
// afterwards, so one choice of stamp serves many presses until ColorSelection or StickersPlace
// clears it.
void MyColorPaint::Update() {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!Stamp || !rt->input().wentDown()) return;
    cc::Object* stamp = StampImage.get();
    if (!stamp) return;
    // The position given here is provisional: a few lines further on the copy moves to the
    // pointer's x and y, with its depth fixed at -2.
    cc::Object& copy = world().Instantiate(*stamp, cc::Vec3{6, 0, -2}, stamp->parent());
    // The name uses the counter before it is raised, so the first stamp is StampImage0, whereas
    // the first sticker is Sticker1.
    copy.name = "StampImage" + std::to_string(StampCounter);
    ++StampCounter;
    copy.SetActive(true);
    cc::Vec3 at = rt->input().worldPosition();
    copy.SetWorldPosition({at.x, at.y, -2});
    Temp = &copy;
    // Every stamp answers the press: it pops onto the paper.
    cc::Vec3 size = copy.localScale();
    // The full size was read beforehand because it is the target of the animation. A stamp of
    // scale 1 starts at 0.5 and grows back in 0.25 s, passing slightly beyond 1 before it settles,
    // as OutBack does.
    copy.SetLocalScale({size.x * 0.5f, size.y * 0.5f, size.z});
    rt->motion().Scale(copy, size, 0.25f).Ease(cc::Easing::OutBack);
    rt->audio().PlayOneShot("pop");
}

// Ends stamping as well as enabling paint; with Stamp left on, the next press would both paint and
// drop a stamp.
void MyColorPaint::ColorSelection(int i) {
    SoundsPlay();
    Stamp = false;
    colouring::SetPaintLayerMask(1);
    OnlyEntry(PanelColors, i);
}

// Changes panels only: the mask and Stamp keep their values, so a chosen stamp remains active
// while the player looks through the tools.
void MyColorPaint::ToolSelection(int i) {
    SoundsPlay();
    OnlyEntry(MainPanels, i);
    // The tray needs 0.8 s to reach y = 280 and another 0.5 s to come to rest at -252, 1.3 s in
    // all.
    if (i == 2) colouring::DropTray(C1, {0, 280, 0}, 0.8f, {0, -252, 0}, 0.5f);
    if (i == 3) colouring::DropTray(C2, {0, 287, 0}, 0.8f, {0, -322, 0}, 0.5f);
}

// The picture is set on the template StampImage itself, which Update copies at the next press.
// Painting goes off so that the press leaves a stamp and no paint.
void MyColorPaint::stampSelection(int num) {
    SoundsPlay();
    ParticlesPlay();
    AppreciationPlay();
    if (cc::Object* s = StampImage.get(); s && s->sprite)
        s->sprite->resource = "Stamps/" + std::to_string(num);
    colouring::SetPaintLayerMask(0);
    Stamp = true;
}

// Painting stays off after this call until a colour is picked or a held sticker is let go, since
// StickerTool::Released sets the mask back to 1.
void MyColorPaint::StickersPlace(int i) {
    colouring::SetPaintLayerMask(0);
    Stamp = false;
    SoundsPlay();
    ParticlesPlay();
    AppreciationPlay();
    ++Counter;
    // The braces hold the x range, the y range, the depth and the time: the sticker lands at a
    // random x from -70 to 66 and y from -32 to 51, at depth -3, after 0.5 s. Temp2 is empty if
    // the template is missing.
    Temp2 = colouring::PlaceSticker<StickersDragPaint>(
        *this, Sticker, Counter, "Paintstickers/" + std::to_string(i), {-70, 66, -32, 51, -3, 0.5f});
}

void MyColorPaint::ShareScreenGame() {
    SoundsPlay();
    kit::ShareScreen("Look at my colouring!");
}

void MyColorPaint::ExitGame() {
    SoundsPlay();
    cc::Runtime::Current()->scenes().LoadScene(kSelectionIndex);
}

void MyColorPaint::BackGame() {
    ExitGame();
}

// The purchase state lives in this component's fields, and LockFieldsOf hands them to the shared
// kit code. LockedItems and BuyItems must pass the same rules, kColourShop, so that both follow
// the dialog style.
void MyColorPaint::LockedItems(int price) {
    kit::LockedItems(kit::LockFieldsOf(*this), kColourShop, price);
}
void MyColorPaint::BuyItems() {
    kit::BuyItems(kit::LockFieldsOf(*this), kColourShop);
}
void MyColorPaint::LockedBrasletIndex(int index) {
    kit::LockedBrasletIndex(kit::LockFieldsOf(*this), index);
}
void MyColorPaint::ClosePanel() {
    kit::ClosePanel(&UnlockPanel);
}

void MyColorPaint::SoundsPlay() {
    kit::PlayRandomSound(SoundsArray, 4);
}
void MyColorPaint::TaskPlay() {
    kit::PlayRandomSound(TaskArray, 5);
}
void MyColorPaint::AppreciationPlay() {
    kit::PlayRandomSound(Appreciation, 5);
}
void MyColorPaint::ParticlesPlay() {
    kit::PlayRandomParticles(TaskParticles, 6);
}

// Update silently does nothing without StampImage, so this report is what reveals the gap.
std::vector<std::string> MyColorPaint::Problems() const {
    std::vector<std::string> out;
    if (!colouring::Canvas()) out.push_back("MyColorPaint: the scene has no PaintCanvas");
    if (!StampImage) out.push_back("MyColorPaint: StampImage is not set");
    if (!Sticker) out.push_back("MyColorPaint: Sticker is not set");
    if (LockItems.size() != LockImage.size())
        out.push_back("MyColorPaint: LockItems and LockImage differ in length");
    return out;
}

CC_REGISTER_COMPONENT(MyColorPaint) {
    kit::RegisterLockFields(r);
    r.Field("PanelColors", &MyColorPaint::PanelColors)
        .Field("MainPanels", &MyColorPaint::MainPanels)
        .Field("C1", &MyColorPaint::C1)
        .Field("C2", &MyColorPaint::C2)
        .Field("Stamp", &MyColorPaint::Stamp)
        .Field("StampImage", &MyColorPaint::StampImage)
        .Field("Temp", &MyColorPaint::Temp)
        .Field("StampCounter", &MyColorPaint::StampCounter)
        .Field("Sticker", &MyColorPaint::Sticker)
        .Field("Temp2", &MyColorPaint::Temp2)
        .Field("Counter", &MyColorPaint::Counter)
        .Field("TaskArray", &MyColorPaint::TaskArray)
        .Field("Appreciation", &MyColorPaint::Appreciation)
        .Field("TaskParticles", &MyColorPaint::TaskParticles)
        .Field("Wallet", &MyColorPaint::Wallet)
        .Op("ColorSelection", &MyColorPaint::ColorSelection)
        .Op("ToolSelection", &MyColorPaint::ToolSelection)
        .Op("stampSelection", &MyColorPaint::stampSelection)
        .Op("StickersPlace", &MyColorPaint::StickersPlace)
        .Op("ShareScreenGame", &MyColorPaint::ShareScreenGame)
        .Op("ExitGame", &MyColorPaint::ExitGame)
        .Op("BackGame", &MyColorPaint::BackGame)
        .Op("LockedItems", &MyColorPaint::LockedItems)
        .Op("BuyItems", &MyColorPaint::BuyItems)
        .Op("LockedBrasletIndex", &MyColorPaint::LockedBrasletIndex)
        .Op("ClosePanel", &MyColorPaint::ClosePanel)
        .Op("SoundsPlay", &MyColorPaint::SoundsPlay)
        .Op("TaskPlay", &MyColorPaint::TaskPlay)
        .Op("AppreciationPlay", &MyColorPaint::AppreciationPlay)
        .Op("ParticlesPlay", &MyColorPaint::ParticlesPlay);
}

// The sticker tool and the bins -----------------------------------------------------------------------------

StickersDragPaint::StickersDragPaint() : StickerTool(-3, Bounds{-72, 66, -32, 45}) {}

// PlaceSticker attaches this component at run time, through MakeTool, after the sticker's glide.
CC_REGISTER_COMPONENT(StickersDragPaint) {
    kit::RegisterToolFields(r);
}

// Both sides are checked: the other object by its tag, this one by its name. A bin with another
// name therefore removes nothing, which Problems reports.
void DeleteStickers::OnContactBegin(cc::Object& other) {
    const std::string& bin = object().name;
    if (other.tag == "Stickers" && (bin == "Delete1" || bin == "Delete2")) world().Destroy(other.id());
}

// Gives at most one message: a wrong name is returned first and hides a missing trigger shape
// until the name is right.
std::vector<std::string> DeleteStickers::Problems() const {
    const std::string& bin = object().name;
    if (bin != "Delete1" && bin != "Delete2")
        return {"DeleteStickers: a bin is named \"Delete1\" or \"Delete2\", not \"" + bin + "\""};
    if (!object().shape || !object().shape->trigger) return {"DeleteStickers: the bin needs a trigger shape"};
    return {};
}

CC_REGISTER_COMPONENT(DeleteStickers) {}

}  // namespace game
