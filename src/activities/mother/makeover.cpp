/*
 * Turns taps on category and item buttons into changes of the mother's face. A category tap goes
 * through GridSelectionMakeUp, which opens the strip and swaps the first hand hint for the second.
 * An item tap goes to its category's handler, which first calls Begin and stops if the item is
 * refused. Begin finds the highlights through Categories(), so that table, the index enum and the
 * registered handler names have to agree. The base DecorBoard supplies the strips, item checks and
 * shared sounds.
 */
#include "activities/mother/makeover.h"

#include "kit/feedback.h"
#include "kit/remarks.h"
#include "kit/worn.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(MomMakeOver) {
    kit::RegisterDecorBoard(r);
    using M = MomMakeOver;
    r.Field("Blush", &M::Blush)
        .Field("Eyeshade", &M::Eyeshade)
        .Field("LipSticks", &M::LipSticks)
        .Field("Earings", &M::Earings)
        .Field("Neclace", &M::Neclace)
        .Field("EyeBrow", &M::EyeBrow)
        .Field("Lense1", &M::Lense1)
        .Field("Lense2", &M::Lense2)
        .Field("CloseEyeShade", &M::CloseEyeShade)
        .Field("OldLipstick", &M::OldLipstick)
        .Field("OldLense1", &M::OldLense1)
        .Field("OldLense2", &M::OldLense2)
        .Field("OldCloseEye", &M::OldCloseEye)
        .Field("Blushes", &M::Blushes)
        .Field("EyeShades", &M::EyeShades)
        .Field("CloseShades", &M::CloseShades)
        .Field("EyeBrows", &M::EyeBrows)
        .Field("Lipsstick", &M::Lipsstick)
        .Field("Earing", &M::Earing)
        .Field("Lenses", &M::Lenses)
        .Field("Neclaces", &M::Neclaces)
        .Field("BlushShine", &M::BlushShine)
        .Field("EyeshadeShine", &M::EyeshadeShine)
        .Field("BrowsShine", &M::BrowsShine)
        .Field("LipsShine", &M::LipsShine)
        .Field("EaringShine", &M::EaringShine)
        .Field("LenseShine", &M::LenseShine)
        .Field("NeclaceShine", &M::NeclaceShine)
        .Field("Hand1", &M::Hand1)
        .Field("Hand2", &M::Hand2)
        .Field("MomExp", &M::MomExp);
    // Categories() and the Invoke calls refer to methods by these strings, so renaming an entry
    // means changing it there too.
    r.Op("GridSelectionMakeUp", &M::GridSelectionMakeUp)
        .Op("ChangesBlueshes", &M::ChangesBlueshes)
        .Op("ChangesEyeShades", &M::ChangesEyeShades)
        .Op("ChangesEyeBrows", &M::ChangesEyeBrows)
        .Op("ChangesLipStick", &M::ChangesLipStick)
        .Op("ChangesEarings", &M::ChangesEarings)
        .Op("ChangesLenses", &M::ChangesLenses)
        .Op("Neclacechange", &M::Neclacechange)
        .Op("FalseBlushShine", &M::FalseBlushShine)
        .Op("FalseShadesShine", &M::FalseShadesShine)
        .Op("FalseBrowsShine", &M::FalseBrowsShine)
        .Op("FalseLipsShine", &M::FalseLipsShine)
        .Op("FalseLEaringShine", &M::FalseLEaringShine)
        .Op("FalseLenseShine", &M::FalseLenseShine)
        .Op("FalseNeclaceShine", &M::FalseNeclaceShine)
        .Op("OnHand1", &M::OnHand1)
        .Op("OtherHandOn", &M::OtherHandOn)
        .Op("MomSays", &M::MomSays);
}

namespace {
// Indices into Categories(), in the order of the category buttons.
enum { kBlush, kEyeShade, kBrows, kLips, kEarrings, kLenses, kNecklace };
}  // namespace

// Begin indexes this list with the enum above, so rows must keep its order. The entries point into
// this object's own members and are valid only as long as it lives. Eye shadow has two sprite
// lists because one item number dresses both the open and the closed eye.
std::vector<kit::DecorBoard::Category> MomMakeOver::Categories() const {
    return {{"ChangesBlueshes", &BlushShine, {&Blushes}},
            {"ChangesEyeShades", &EyeshadeShine, {&EyeShades, &CloseShades}},
            {"ChangesEyeBrows", &BrowsShine, {&EyeBrows}},
            {"ChangesLipStick", &LipsShine, {&Lipsstick}},
            {"ChangesEarings", &EaringShine, {&Earing}},
            {"ChangesLenses", &LenseShine, {&Lenses}},
            {"Neclacechange", &NeclaceShine, {&Neclaces}}};
}

void MomMakeOver::Start() {
    DecorBoard::Start();
    StartSequence(kit::Remarks(MomExp, 3));  // 1 s, a remark, 6 s, and round again
    // The first hand waits 1.2 s after the start, the same delay the second hand gets after a
    // category is opened.
    Invoke("OnHand1", 1.2f);
}

void MomMakeOver::MomSays() {
    // Draws on the same three remarks as the sequence begun in Start, so an answer to a tap may
    // repeat a timed remark.
    kit::PlayRandomSound(MomExp, 3);
}

void MomMakeOver::OnHand1() {
    kit::SetActive(Hand1, true);
}

void MomMakeOver::OtherHandOn() {
    kit::SetActive(Hand2, true);
}

void MomMakeOver::GridSelectionMakeUp(int num) {
    SoundsPlay();
    // The tap sounds even if no strip opens, but the hands then stay as they are.
    if (!OpenStrip(num)) return;
    kit::SetActive(Hand1, false);
    Invoke("OtherHandOn", 1.2f);
}

// The item handlers, each in the order the design gives -----------------------------------------------

bool MomMakeOver::Begin(int category, int num) {
    // On false nothing has been lit, played or worn, and the calling handler must return at once.
    if (!Item(category, num)) return false;
    // Categories() returns a temporary list, but shine points to a member vector of this object,
    // so the reference passed on outlives that list.
    Highlight(*Categories()[static_cast<std::size_t>(category)].shine, num);
    TaskPlay();
    return true;
}

void MomMakeOver::ChangesBlueshes(int num) {
    if (!Begin(kBlush, num)) return;
    // Blush, lipstick and necklace are answered by one of the mother's remarks; the other four
    // handlers use AppreciationPlay.
    MomSays();
    kit::Wear(Blush.get(), ItemSprite(Blushes, num));
    kit::SetActive(Nextbtn, true);
    ParticlesPlay();
    kit::SetActive(Hand2, false);
}

void MomMakeOver::ChangesEyeShades(int num) {
    if (!Begin(kEyeShade, num)) return;
    AppreciationPlay();
    kit::SetActive(Eyeshade, true);
    if (cc::Object* lids = OldCloseEye.get()) {
        lids->SetActive(false);
        // Zero scale keeps her own closed lids out of sight even if something makes the object
        // active again.
        lids->SetLocalScale({0, 0, 0});
    }
    // Both layers take the same number, so the shade on the closed lids matches the one on the
    // open eyes.
    kit::Wear(CloseEyeShade.get(), ItemSprite(CloseShades, num));
    kit::Wear(Eyeshade.get(), ItemSprite(EyeShades, num));
    ParticlesPlay();
    kit::SetActive(Hand2, false);
}

void MomMakeOver::ChangesEyeBrows(int num) {
    if (!Begin(kBrows, num)) return;
    AppreciationPlay();
    kit::Wear(EyeBrow.get(), ItemSprite(EyeBrows, num));
    ParticlesPlay();
    kit::SetActive(Hand2, false);
}

void MomMakeOver::ChangesLipStick(int num) {
    if (!Begin(kLips, num)) return;
    kit::SetActive(LipSticks, true);
    // Her own lips are made transparent, not inactive, so the object itself stays active beneath
    // the new layer.
    kit::Tint(OldLipstick.get(), {1, 1, 1, 0});
    kit::Wear(LipSticks.get(), ItemSprite(Lipsstick, num));
    MomSays();
    kit::SetActive(Hand2, false);
}

void MomMakeOver::ChangesEarings(int num) {
    if (!Begin(kEarrings, num)) return;
    AppreciationPlay();
    kit::Wear(Earings.get(), ItemSprite(Earing, num));
    ParticlesPlay();
    kit::SetActive(Hand2, false);
}

void MomMakeOver::ChangesLenses(int num) {
    if (!Begin(kLenses, num)) return;
    AppreciationPlay();
    kit::SetActive(Lense1, true);
    kit::SetActive(Lense2, true);
    kit::Tint(OldLense1.get(), {1, 1, 1, 0});
    kit::Tint(OldLense2.get(), {1, 1, 1, 0});
    kit::Wear(Lense1.get(), ItemSprite(Lenses, num));
    kit::Wear(Lense2.get(), ItemSprite(Lenses, num));
    // Lenses and lipstick are the two handlers that finish without ParticlesPlay.
    kit::SetActive(Hand2, false);
}

void MomMakeOver::Neclacechange(int num) {
    if (!Begin(kNecklace, num)) return;
    kit::Wear(Neclace.get(), ItemSprite(Neclaces, num));
    ParticlesPlay();
    MomSays();
    kit::SetActive(Hand2, false);
}

void MomMakeOver::FalseBlushShine() {
    // Each of these seven methods clears a single category's list, so highlights in the other
    // categories stay lit.
    ClearHighlights(BlushShine);
}
void MomMakeOver::FalseShadesShine() {
    ClearHighlights(EyeshadeShine);
}
void MomMakeOver::FalseBrowsShine() {
    ClearHighlights(BrowsShine);
}
void MomMakeOver::FalseLipsShine() {
    ClearHighlights(LipsShine);
}
void MomMakeOver::FalseLEaringShine() {
    ClearHighlights(EaringShine);
}
void MomMakeOver::FalseLenseShine() {
    ClearHighlights(LenseShine);
}
void MomMakeOver::FalseNeclaceShine() {
    ClearHighlights(NeclaceShine);
}

}  // namespace game
