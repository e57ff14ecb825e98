/*
 * Puts a tapped room item into the mother's room and keeps the highlights in step with it. Each
 * item handler first goes through Choose, which refuses a number without an item and otherwise
 * resets the highlights and gives the praise; only then does the handler change the picture. Floor
 * and wall share SlideIn, where an overlay carries the new sprite in and hands it to the real
 * floor or wall at the end. The category numbers, the rows of Categories and the handler names
 * registered for the scene have to agree with one another.
 */
#include "activities/mother/mom_room.h"

#include "kit/feedback.h"
#include "kit/worn.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace game {

CC_REGISTER_COMPONENT(MomRoomDecoration) {
    kit::RegisterDecorBoard(r);
    using M = MomRoomDecoration;
    r.Field("MainShine", &M::MainShine)
        .Field("Floor", &M::Floor)
        .Field("Wall", &M::Wall)
        .Field("Floor2", &M::Floor2)
        .Field("Wall2", &M::Wall2)
        .Field("Curtains", &M::Curtains)
        .Field("BedSheet", &M::BedSheet)
        .Field("Pillow", &M::Pillow)
        .Field("Lamp", &M::Lamp)
        .Field("Carpet", &M::Carpet)
        .Field("SideTable", &M::SideTable)
        .Field("OldBedsheet", &M::OldBedsheet)
        .Field("OldPillow", &M::OldPillow)
        .Field("Floors", &M::Floors)
        .Field("Walls", &M::Walls)
        .Field("CurtainsBacks", &M::CurtainsBacks)
        .Field("CurtainsLeft", &M::CurtainsLeft)
        .Field("CurtainsRight", &M::CurtainsRight)
        .Field("BedSheets", &M::BedSheets)
        .Field("Pillows", &M::Pillows)
        .Field("Lamps", &M::Lamps)
        .Field("Carpets", &M::Carpets)
        .Field("Tables", &M::Tables)
        .Field("floorShine", &M::floorShine)
        .Field("WallShine", &M::WallShine)
        .Field("CurtainShine", &M::CurtainShine)
        .Field("BedShine", &M::BedShine)
        .Field("PillowsShine", &M::PillowsShine)
        .Field("LampShine", &M::LampShine)
        .Field("CarpetShine", &M::CarpetShine)
        .Field("TableShine", &M::TableShine)
        .Field("Arrow2", &M::Arrow2)
        .Field("Light", &M::Light)
        .Field("co", &M::co);
    // The item handlers' names here are spelled exactly as in the rows of Categories, so renaming
    // one means changing both places.
    r.Op("GridSelectionDecoration", &M::GridSelectionDecoration)
        .Op("FloorChange", &M::FloorChange)
        .Op("WallsChange", &M::WallsChange)
        .Op("CurtainsChange", &M::CurtainsChange)
        .Op("BedSheetChange", &M::BedSheetChange)
        .Op("PillowChange", &M::PillowChange)
        .Op("LampChange", &M::LampChange)
        .Op("CarpetsChange", &M::CarpetsChange)
        .Op("SideTableChange", &M::SideTableChange)
        .Op("FalseFloorShine", &M::FalseFloorShine)
        .Op("lightOff", &M::lightOff);
}

namespace {
// Each value is the index of its row in Categories, which Choose looks up by number: kBedSheet is
// 3, the fourth row. Reordering either list alone would light another strip's highlights.
enum { kFloor, kWall, kCurtains, kBedSheet, kPillow, kLamp, kCarpet, kTable };

// Does nothing for an empty reference or an object without an image. It leaves visibility alone,
// so SlideIn and CurtainsChange activate their targets themselves.
void SetImageSprite(const cc::ObjectRef& ref, const std::string& sprite) {
    if (cc::Object* o = ref.get(); o && o->image) o->image->resource = sprite;
}
}  // namespace

// One row per category, in the order of the enum above. The curtains name three sprite lists
// because a single item number picks the back, the left and the right piece together, so those
// lists must stay parallel.
std::vector<kit::DecorBoard::Category> MomRoomDecoration::Categories() const {
    return {{"FloorChange", &floorShine, {&Floors}},
            {"WallsChange", &WallShine, {&Walls}},
            {"CurtainsChange", &CurtainShine, {&CurtainsBacks, &CurtainsLeft, &CurtainsRight}},
            {"BedSheetChange", &BedShine, {&BedSheets}},
            {"PillowChange", &PillowsShine, {&Pillows}},
            {"LampChange", &LampShine, {&Lamps}},
            {"CarpetsChange", &CarpetShine, {&Carpets}},
            {"SideTableChange", &TableShine, {&Tables}}};
}

// The strips -------------------------------------------------------------------------------------------

void MomRoomDecoration::GridSelectionDecoration(int num) {
    // The tap sounds even when OpenStrip refuses the number; the button's highlight changes only
    // once a strip has opened.
    SoundsPlay();
    if (!OpenStrip(num)) return;
    LightOne(MainShine, num);
}

// Extends the board's own clearing with the category buttons' highlights, which live in this
// class.
void MomRoomDecoration::FalseObject() {
    DecorBoard::FalseObject();
    ClearHighlights(MainShine);
}

// Despite its name it clears the highlights of all eight strips, not just the floor's, and also
// hides the first hint.
void MomRoomDecoration::FalseFloorShine() {
    kit::SetActive(Arrow2, false);
    for (const Category& c : Categories()) ClearHighlights(*c.shine);
}

bool MomRoomDecoration::Choose(int category, int num) {
    // The check comes before any change, so a refused number leaves highlights and hint as they
    // were and the caller stops too.
    if (!Item(category, num)) return false;
    // Clearing has to come before lighting, or the newly chosen item's highlight would be wiped as
    // well.
    FalseFloorShine();
    LightOne(*Categories()[static_cast<std::size_t>(category)].shine, num);
    ParticlesPlay();
    TaskPlay();
    AppreciationPlay();
    return true;
}

// The items --------------------------------------------------------------------------------------------

void MomRoomDecoration::SlideIn(const cc::ObjectRef& overlay, const cc::ObjectRef& base,
                                const std::string& sprite, float in, float out, float seconds) {
    cc::Object* o = overlay.get();
    if (!o) return;
    SetImageSprite(overlay, sprite);
    // The previous slide ended by making the overlay fully transparent; without this reset a
    // second choice would slide in unseen.
    kit::Tint(o, {1, 1, 1, 1});
    cc::Motion& motion = cc::Runtime::Current()->motion();
    // A newer choice mid-slide takes over from where the overlay is.
    motion.Kill(*o);
    // The callback runs after this function has returned, so it keeps its own copies of both
    // references and of the sprite name rather than the caller's parameters.
    cc::ObjectRef ov = overlay, b = base;
    std::string chosen = sprite;
    // The overlay turns transparent and the base takes the sprite in the same callback, so the
    // picture seems to stay where it landed. Only then does the overlay travel back, already
    // invisible, ready for the next choice. For the floor that means 0.5 seconds to y -377, then
    // 0.1 seconds out to -1013.
    motion.Move(*o, {0, in, 0}, seconds).Ease(cc::Easing::Linear).OnComplete(this, [ov, b, chosen, out] {
        kit::Tint(ov.get(), {1, 1, 1, 0});
        SetImageSprite(b, chosen);
        if (cc::Object* back = ov.get()) cc::Runtime::Current()->motion().Move(*back, {0, out, 0}, 0.1f);
        kit::SetActive(b, true);
    });
}

void MomRoomDecoration::FloorChange(int i) {
    if (!Choose(kFloor, i)) return;
    SlideIn(Floor2, Floor, ItemSprite(Floors, i), kFloorIn, kFloorOut, 0.5f);
    // Only a floor brings up the next button, and it does so at once, without waiting for the
    // slide to finish.
    kit::SetActive(Nextbtn, true);
}

void MomRoomDecoration::WallsChange(int i) {
    if (!Choose(kWall, i)) return;
    // The wall has its own rest positions, 317 in and 1093 out, and a slightly shorter slide than
    // the floor.
    SlideIn(Wall2, Wall, ItemSprite(Walls, i), kWallIn, kWallOut, 0.4f);
}

void MomRoomDecoration::CurtainsChange(int num) {
    if (!Choose(kCurtains, num)) return;
    cc::Object* back = Curtains.get();
    if (!back) return;
    back->SetActive(true);
    SetImageSprite(Curtains, ItemSprite(CurtainsBacks, num));
    // Index 0 is the left curtain and 1 the right, matching the child order under the curtain back
    // that the loop relies on. A child that is absent or has no image is skipped.
    const std::string* sides[2] = {&ItemSprite(CurtainsLeft, num), &ItemSprite(CurtainsRight, num)};
    for (std::size_t k = 0; k < 2; ++k)
        if (cc::Object* side = back->world().Get(back->Child(k)); side && side->image)
            side->image->resource = *sides[k];
}

void MomRoomDecoration::BedSheetChange(int num) {
    if (!Choose(kBedSheet, num)) return;
    // The room's own sheet is a separate object, so it must be hidden or it would stay in the room
    // along with the chosen one.
    kit::SetActive(OldBedsheet, false);
    kit::Wear(BedSheet.get(), ItemSprite(BedSheets, num));
}

void MomRoomDecoration::PillowChange(int num) {
    if (!Choose(kPillow, num)) return;
    kit::SetActive(OldPillow, false);
    kit::Wear(Pillow.get(), ItemSprite(Pillows, num));
}

void MomRoomDecoration::PlayAnimation(const cc::ObjectRef& ref, const char* state) {
    if (cc::Object* o = ref.get())
        if (auto* anim = o->Get<cc::Animator>()) {
            // Enabling and resetting first lets a second lamp or carpet replay the animation from
            // its beginning instead of carrying on from the last one.
            anim->SetEnabled(true);
            anim->Reset();
            anim->Play(state, true);
        }
}

void MomRoomDecoration::LampChange(int num) {
    if (!Choose(kLamp, num)) return;
    kit::Wear(Lamp.get(), ItemSprite(Lamps, num));
    PlayAnimation(Lamp, "LampAnim");
}

void MomRoomDecoration::CarpetsChange(int num) {
    if (!Choose(kCarpet, num)) return;
    kit::Wear(Carpet.get(), ItemSprite(Carpets, num));
    PlayAnimation(Carpet, "Matanim");
}

void MomRoomDecoration::SideTableChange(int num) {
    if (!Choose(kTable, num)) return;
    kit::Wear(SideTable.get(), ItemSprite(Tables, num));
}

// The light --------------------------------------------------------------------------------------------

void MomRoomDecoration::lightOff() {
    // Toggles in both directions: from the initial 0 the first press gives 1 and shows the light,
    // the next gives 0 and hides it.
    co = co == 0 ? 1 : 0;
    kit::SetActive(Light, co == 1);
}

}  // namespace game
