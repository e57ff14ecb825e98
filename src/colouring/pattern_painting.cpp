/*
 * Runs the pattern painting screen and the colouring pages. In BtnsSelection a button press opens
 * a panel, picks a pattern or places a sticker; patterns set the paint layer mask to 1 and
 * stickers set it to 0, so the last choice decides whether the finger paints. In Coloring,
 * SelectionBtn stores the chosen page in CurrentObject and shows it with its touch shapes off, and
 * Enable_Button then opens the first part to touch. The chosen colour's number goes to GameManager
 * as ColorNumberNew.
 */
#include "colouring/pattern_painting.h"

#include "ads/adverts.h"
#include "core/game_manager.h"
#include "kit/feedback.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

namespace {
// Hides by transparency, not by deactivation, and resets each image's tint to white on the way.
// The index is 0-based: 1 among three images gives alphas 0, 1, 0, and an index outside the list,
// such as -1, makes them all transparent.
void Opaque(const std::vector<cc::ObjectRef>& images, int index) {
    for (int k = 0; k < static_cast<int>(images.size()); ++k)
        if (cc::Object* o = images[k].get(); o && o->image)
            o->image->color = {1, 1, 1, k == index ? 1.0f : 0.0f};
}

}  // namespace

// BtnsSelection -------------------------------------------------------------------------------------------

void BtnsSelection::Start() {
    Counter = 0;
    ads::FirstVisit("BtnsSelection");
    ads::StartBanner(*this, "BtnsSelection");
}

// Tool numbers start at 1: i = 2 lights Shinetool[1], opens Panel[1] and drops tray C1. With i = 0
// the highlight index is -1 and no panel fits, so everything closes and goes dark.
void BtnsSelection::ToolsSelection(int i) {
    SoundsPlay();
    for (const cc::ObjectRef& p : Panel) kit::SetActive(p, false);
    Opaque(Shinetool, i - 1);
    if (i >= 1 && i <= static_cast<int>(Panel.size())) kit::SetActive(Panel[i - 1], true);
    // Two moves of 0.8 s each, so the tray rests after 1.6 s.
    if (i == 2) colouring::DropTray(C1, {62, 81.5f, 0}, 0.8f, {62, -81.4f, 0}, 0.8f);
    if (i == 3) colouring::DropTray(C2, {1, 53, 0}, 0.8f, {1, -53.25001f, 0}, 0.8f);
}

// Sets the mask to 1 because an earlier StickersPlace may have left painting off, and closes the
// panels. The Shinetool highlight is not touched, so the last tool stays lit.
void BtnsSelection::SelectPattern(int i) {
    colouring::SetPaintLayerMask(1);
    SoundsPlay();
    for (const cc::ObjectRef& p : Panel) kit::SetActive(p, false);
    Opaque(Shine, i);  // pattern button i lights entry i, not i - 1
    if (cc::PaintCanvas* c = colouring::Canvas()) c->UsePattern(i);
}

// Sticker numbers start at 1: i = 3 lights Shine2[2] but loads "sticker/sticker3". Counter is
// raised before use, so the first copy is named Sticker1.
void BtnsSelection::StickersPlace(int i) {
    colouring::SetPaintLayerMask(0);
    ParticlesPlay();
    AppreciationPlay();
    TaskPlay();
    Opaque(Shine2, i - 1);
    ++Counter;
    // Lands at a random x from -29 to 33.5 and y from -28.5 to 33, at depth 0, after one second.
    // The drag tool arrives only after that glide.
    Temp = colouring::PlaceSticker<StickersDragDiaper>(
        *this, Sticker, Counter, "sticker/sticker" + std::to_string(i), {-29, 33.5f, -28.5f, 33, 0, 1});
    // DeleteStickers looks for this tag before it removes anything. The test is needed because
    // PlaceSticker returns nothing when the template is missing.
    if (cc::Object* t = Temp.get()) t->tag = "Stickers";
}

void BtnsSelection::ShareScreenGame() {
    SoundsPlay();
    kit::ShareScreen("Look at my painting!");
}

void BtnsSelection::Home() {
    kit::LoadScene("SelectionScene");
}

void BtnsSelection::DelayAdLoad() {
    ads::ShowBanner();
}

void BtnsSelection::SoundsPlay() {
    kit::PlayRandomSound(SoundsArray, 4);
}
void BtnsSelection::TaskPlay() {
    kit::PlayRandomSound(TaskArray, 5);
}
void BtnsSelection::AppreciationPlay() {
    kit::PlayRandomSound(Appreciation, 5);
}
void BtnsSelection::ParticlesPlay() {
    kit::PlayRandomParticles(TaskParticles, 6);
}

std::vector<std::string> BtnsSelection::Problems() const {
    std::vector<std::string> out;
    if (!colouring::Canvas()) out.push_back("BtnsSelection: the scene has no PaintCanvas");
    if (!Sticker) out.push_back("BtnsSelection: Sticker is not set");
    // ToolsSelection uses the same number for both lists, so their entries must match one to one.
    if (Shinetool.size() != Panel.size())
        out.push_back("BtnsSelection: one Shinetool highlight per Panel entry");
    for (const auto* list : {&Shinetool, &Shine, &Shine2})
        for (const cc::ObjectRef& r : *list)
            if (!r || !r->image) {
                // Stops at the first bad highlight, so the message appears once however many are
                // wrong. Opaque skips such entries without a word.
                out.push_back("BtnsSelection: every highlight is a UI image");
                return out;
            }
    return out;
}

CC_REGISTER_COMPONENT(BtnsSelection) {
    r.Field("Panel", &BtnsSelection::Panel)
        .Field("Shinetool", &BtnsSelection::Shinetool)
        .Field("Shine", &BtnsSelection::Shine)
        .Field("Shine2", &BtnsSelection::Shine2)
        .Field("C1", &BtnsSelection::C1)
        .Field("C2", &BtnsSelection::C2)
        .Field("Sticker", &BtnsSelection::Sticker)
        .Field("Temp", &BtnsSelection::Temp)
        .Field("Counter", &BtnsSelection::Counter)
        .Field("SoundsArray", &BtnsSelection::SoundsArray)
        .Field("TaskArray", &BtnsSelection::TaskArray)
        .Field("Appreciation", &BtnsSelection::Appreciation)
        .Field("TaskParticles", &BtnsSelection::TaskParticles)
        .Op("ToolsSelection", &BtnsSelection::ToolsSelection)
        .Op("SelectPattern", &BtnsSelection::SelectPattern)
        .Op("StickersPlace", &BtnsSelection::StickersPlace)
        .Op("ShareScreenGame", &BtnsSelection::ShareScreenGame)
        .Op("Home", &BtnsSelection::Home)
        .Op("DelayAdLoad", &BtnsSelection::DelayAdLoad)
        .Op("SoundsPlay", &BtnsSelection::SoundsPlay)
        .Op("TaskPlay", &BtnsSelection::TaskPlay)
        .Op("AppreciationPlay", &BtnsSelection::AppreciationPlay)
        .Op("ParticlesPlay", &BtnsSelection::ParticlesPlay);
}

// With no bounds, Dragged sets the depth to 0 and leaves x and y as the drag has put them.
StickersDragDiaper::StickersDragDiaper() : StickerTool(0, std::nullopt) {}

CC_REGISTER_COMPONENT(StickersDragDiaper) {
    kit::RegisterToolFields(r);
}

// Coloring ------------------------------------------------------------------------------------------------

cc::Handle<Coloring> Coloring::instance;

// Makes this component the one reached through the static handle and clears the state of the page
// and colour. Resetting ColorNumberNew matters because GameManager holds it outside this
// component, so an earlier choice could otherwise carry over.
void Coloring::Start() {
    instance = this;
    kit::PlaySoundOf("ColoringBgSound");
    Counter = 0;
    CurrentObject = 0;
    ObjectName.clear();
    GameManager::Instance().ColorNumberNew = 0;
}

void Coloring::PartShapes(int only) {
    // CurrentObject is a registered field that can be set from outside, so it is checked against
    // both ends of the list; with no page there is nothing to switch.
    cc::Object* page = CurrentObject >= 0 && CurrentObject < static_cast<int>(ColoringObjects.size())
                           ? ColoringObjects[CurrentObject].get()
                           : nullptr;
    if (!page) return;
    cc::World& w = page->world();
    for (std::size_t k = 0; k < page->children().size(); ++k) {
        cc::Object* part = w.Get(page->Child(k));
        cc::Object* touch = part ? w.Get(part->Child(0)) : nullptr;
        // `only` counts from 1 while k counts from 0: only = 1 enables the shape under the first
        // part, and only = 0 matches no part, which turns them all off.
        if (touch && touch->shape) touch->shape->enabled = static_cast<int>(k) + 1 == only;
    }
}

// Pages are numbered from 1, so num = 1 opens ColoringObjects[0]. A number outside the list is
// logged, and the current page and its name stay as they were.
void Coloring::SelectionBtn(int num) {
    kit::SetActive(Selection, false);
    kit::PlaySoundOf("CollectSound4");
    if (num < 1 || num > static_cast<int>(ColoringObjects.size())) {
        cc::Log("Coloring.SelectionBtn: no page " + std::to_string(num));
        return;
    }
    CurrentObject = num - 1;
    for (const cc::ObjectRef& p : ColoringObjects) kit::SetActive(p, false);
    if (cc::Object* page = ColoringObjects[CurrentObject].get()) {
        page->SetActive(true);
        ObjectName = page->name;
    }
    // Must follow the change of CurrentObject, since PartShapes works on the page that it points
    // to. The page thus opens with its parts closed to touch until Enable_Button is called.
    PartShapes(0);
}

// Hides the pages but keeps CurrentObject, so PartShapes still refers to the last page chosen.
void Coloring::OpenSelection() {
    for (const cc::ObjectRef& p : ColoringObjects) kit::SetActive(p, false);
    kit::SetActive(Selection, true);
    kit::PlaySoundOf("CollectSound1");
}

// Opens the first part of the current page to touch and closes the others.
void Coloring::Enable_Button() {
    PartShapes(1);
}

// The number is stored even when it has no sound: with ten sounds, num = 12 becomes the current
// colour in silence.
void Coloring::ColorVoiceSound(int num) {
    GameManager::Instance().ColorNumberNew = num;
    if (num >= 1 && num <= static_cast<int>(ColorSounds.size())) kit::PlaySound(ColorSounds[num - 1]);
}

void Coloring::Play_BUttonCLick() {
    kit::PlaySoundOf("Click1");
}

void Coloring::BackButton() {
    // No scene of that name is in the build list unless one is made: the request is refused with a log line.
    kit::LoadScene("MiniGameSelection");
}

CC_REGISTER_COMPONENT(Coloring) {
    r.Field("Selection", &Coloring::Selection)
        .Field("ColoringObjects", &Coloring::ColoringObjects)
        .Field("ColorSounds", &Coloring::ColorSounds)
        .Field("Counter", &Coloring::Counter)
        .Field("CurrentObject", &Coloring::CurrentObject)
        .Field("ObjectName", &Coloring::ObjectName)
        .Op("SelectionBtn", &Coloring::SelectionBtn)
        .Op("OpenSelection", &Coloring::OpenSelection)
        .Op("Play_BUttonCLick", &Coloring::Play_BUttonCLick)
        .Op("BackButton", &Coloring::BackButton)
        .Op("Enable_Button", &Coloring::Enable_Button)
        .Op("ColorVoiceSound", &Coloring::ColorVoiceSound);
}

}  // namespace game
