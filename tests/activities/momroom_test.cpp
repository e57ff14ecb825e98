// The mother's room on its real scene file: highlights across all eight strips, the category buttons'
// highlight, the next button only for a floor, a floor chosen mid-slide, bad numbers ignored, and the
// validator's checks on item buttons and the curtain lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/mother/mom_room.h"
#include "platform/runtime.h"
#include "support/scene_test.h"

namespace {

using Room = game::MomRoomDecoration;

// The tests call the room's handlers directly on the loaded scene, then compare highlights,
// pictures and active flags on its objects. A shared table of the eight item handlers lets one
// loop put the same demand on each category. The floor is the one choice followed through time, by
// stepping frames while its overlay slides in and hands its picture to the floor beneath.
class MomRoom : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("MomRoomDecoration");
        room = rt.world().FindComponent<Room>();
        ASSERT_TRUE(room);
    }
    bool Lit(int strip, int item) {
        return Obj("Canvas/GridSelection/Strip" + std::to_string(strip) + "/Item" + std::to_string(item) +
                   "/Shine")
            .image->enabled;
    }
    bool CategoryLit(int n) {
        return Obj("Canvas/Categories/Cat" + std::to_string(n) + "/Shine").image->enabled;
    }
    // Adding 0.5 rounds to the nearest frame where the cast alone would cut down: 0.35 s gives 21
    // frames even if the float product falls just under 21.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    Room* room = nullptr;
};

struct Handler {
    const char* what;
    std::function<void(Room&, int)> choose;
};
// The order matters: row k must be the handler of Strip k + 1, as the highlight test works out the
// strip from the index. The "floor" text is also compared, to leave that row out of the next
// button's loop.
const Handler kHandlers[] = {
    {"floor", [](Room& r, int n) { r.FloorChange(n); }},
    {"wall", [](Room& r, int n) { r.WallsChange(n); }},
    {"curtains", [](Room& r, int n) { r.CurtainsChange(n); }},
    {"bed sheet", [](Room& r, int n) { r.BedSheetChange(n); }},
    {"pillow", [](Room& r, int n) { r.PillowChange(n); }},
    {"lamp", [](Room& r, int n) { r.LampChange(n); }},
    {"carpet", [](Room& r, int n) { r.CarpetsChange(n); }},
    {"side table", [](Room& r, int n) { r.SideTableChange(n); }},
};

TEST_F(MomRoom, AnItemClearsTheHighlightsOfAllEightStripsAndLightsItsOwn) {
    for (int k = 0; k < 8; ++k) {
        kHandlers[k].choose(*room, 3);
        // All 48 highlights are checked after every choice. With the wall's item 3 chosen,
        // Strip2/Item3 must be lit and Strip1/Item3, left lit by the floor, must have gone out.
        for (int strip = 1; strip <= 8; ++strip)
            for (int item = 1; item <= 6; ++item)
                EXPECT_EQ(Lit(strip, item), strip == k + 1 && item == 3) << kHandlers[k].what << " " << strip;
    }
}

TEST_F(MomRoom, OpeningACategoryLightsItsButtonAndHidesTheStripBefore) {
    room->GridSelectionDecoration(1);
    EXPECT_TRUE(CategoryLit(1));
    room->GridSelectionDecoration(4);
    EXPECT_FALSE(CategoryLit(1));
    EXPECT_TRUE(CategoryLit(4));
    EXPECT_FALSE(Obj("Canvas/GridSelection/Strip1").activeSelf());
    EXPECT_TRUE(Obj("Canvas/GridSelection/Strip4").activeSelf());
}

TEST_F(MomRoom, OnlyAFloorShowsTheNextButton) {
    cc::Object& next = Obj("RewardCanvas/Nextbtn");
    for (const Handler& h : kHandlers) {
        if (std::string(h.what) == "floor") continue;
        h.choose(*room, 1);
        EXPECT_FALSE(next.activeSelf()) << h.what;
    }
    room->FloorChange(1);
    EXPECT_TRUE(next.activeSelf());
}

TEST_F(MomRoom, AFloorChosenMidSlideTakesOverAndTheOverlayEndsOffScreen) {
    room->FloorChange(2);
    Seconds(0.2f);
    room->FloorChange(4);
    // Past the first slide's end: it must not hide the second one or lay its floor down.
    Seconds(0.35f);
    EXPECT_EQ(Obj("RoomCanvas/Floor2").image->color.a, 1);
    EXPECT_EQ(Obj("RoomCanvas/Floor").image->resource, "momroom/floor1");
    // Now 0.6 s after the second choice and 0.8 s after the first. Floor 4 is laid down somewhere
    // between 0.35 s and 0.6 s after it was chosen, and the overlay turns transparent by then.
    Seconds(0.25f);
    EXPECT_EQ(Obj("RoomCanvas/Floor").image->resource, "momroom/floor4");
    EXPECT_EQ(Obj("RoomCanvas/Floor2").image->color.a, 0);
    Seconds(0.2f);
    EXPECT_EQ(Obj("RoomCanvas/Floor2").localPosition(), (cc::Vec3{0, Room::kFloorOut, 0}));
}

TEST_F(MomRoom, NumbersOutsideTheListsChangeNothing) {
    for (const Handler& h : kHandlers)
        for (int bad : {0, -3, 7}) h.choose(*room, bad);
    room->GridSelectionDecoration(0);
    room->GridSelectionDecoration(9);
    // Longer than the 0.6 s in which a chosen floor is laid down, so a slide wrongly started by a
    // bad number would have changed the floor by the checks below.
    Seconds(0.7f);
    EXPECT_FALSE(Obj("RewardCanvas/Nextbtn").activeSelf());
    EXPECT_TRUE(Obj("Canvas/Arrow2").activeSelf());
    EXPECT_EQ(Obj("RoomCanvas/Lamp").image->resource, "momroom/lamp1");
    EXPECT_TRUE(Obj("RoomCanvas/OldPillow").activeSelf());
    EXPECT_EQ(Obj("RoomCanvas/Floor").image->resource, "momroom/floor1");
    EXPECT_FALSE(Obj("Canvas/GridSelection").activeSelf());
}

TEST_F(MomRoom, TheValidatorRefusesItemButtonsThatCannotWork) {
    EXPECT_EQ(room->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(MomRoom&)> breakIt;
        const char* message;
    };
    // Curtains need an entry in every list, so dropping the last right-hand one spoils item 6
    // alone. The lamp button loses its argument altogether, which is a different failure from a
    // number out of range.
    const Case cases[] = {
        {"a right curtain list shorter than the others", [](MomRoom& t) { t.room->CurtainsRight.pop_back(); },
         "CurtainsChange(6) has no highlight or picture"},
        {"a lamp button without a number",
         [](MomRoom& t) {
             t.Obj("Canvas/GridSelection/Strip6/Item1").button->onClick[0].hasArgument = false;
         },
         "LampChange"},
    };
    for (const Case& c : cases) {
        // Loads the scene again and refreshes room, so the curtain list cut short in the first
        // case is whole when the lamp button is broken.
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = room->Problems();
        ASSERT_EQ(problems.size(), 1u) << c.what;
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << c.what << ": " << problems[0];
    }
}

}  // namespace
