// The baby room on its real scene file: the one trash-name rule, the wiping rule in 32-bit steps, the
// targets' guards, toys that land on their slots whatever holds them, what the validator asks of the scene
// data, and handlers given numbers the scene has no item for.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/baby/baby_room.h"
#include "activities/baby/baby_room_tools.h"
#include "kit/contact.h"
#include "kit/feedback.h"
#include "platform/runtime.h"
#include "support/scene_test.h"

namespace {

class BabyRoom : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("BabyRoomDecoration");
        room = game::BabyRoomDeco::instance.get();
        ASSERT_NE(room, nullptr);
    }
    void Wait(float seconds) { Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    static bool Has(const std::vector<std::string>& problems, const std::string& part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    }
    /// Every component of `target` hears a contact begin with `other`.
    static void Touch(cc::Object& target, cc::Object& other) {
        for (auto& comp : target.components()) comp->OnContactBegin(other);
    }

    game::BabyRoomDeco* room = nullptr;
};

TEST(BabyRoomTrash, OneNameRuleForEveryPiece) {
    struct Case {
        const char* name;
        int number;
    };
    const Case cases[] = {{"t1", 1},  {"t3", 3},  {"t5", 5}, {"t6", 0}, {"t0", 0},
                          {"t10", 0}, {"at1", 0}, {"t", 0},  {"T1", 0}, {"", 0}};
    for (const Case& c : cases) EXPECT_EQ(game::babyroom::TrashNumber(c.name), c.number) << c.name;
}

TEST_F(BabyRoom, TheBinKeepsTheFirstPiecesHintRuleAndTakesEveryOtherPiecesHint) {
    // "t1" has no hint child of its own (the controller's TrashAnim is its hint): give it one to see it
    // left alone; "t2" loses its hint when binned.
    cc::Object& first = Obj("Room/TrashPile/t1");
    cc::Object& own = rt.world().Create("OwnChild", first.id());
    cc::Object& second = Obj("Room/TrashPile/t2");
    cc::Object& hint = Obj("Room/TrashPile/t2/Hint2");
    hint.SetActive(true);
    cc::Object& bin = Obj("Room/bin");
    Touch(bin, first);
    Touch(bin, second);
    EXPECT_TRUE(own.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(first.parent(), bin.id());
    EXPECT_EQ(first.Get<game::TrashDrag>(), nullptr);
    EXPECT_FALSE(first.shape.has_value());
    EXPECT_EQ(first.sprite->sortingOrder, game::Bincoll::kOrderInBin);
    EXPECT_EQ(room->trashcounter, 2) << "each of the first four enables the next";
}

TEST_F(BabyRoom, APatchNeedsSixWipesAndTheSeventhOnlySwitchesItOff) {
    cc::Object& water = Obj("Room/water1");
    cc::Object& wiper = Obj("Room/wiper/wipercol");
    game::kit::Tint(rt.world().Find("Arrow4"), {1, 1, 1, 1});
    for (int n = 1; n <= 5; ++n) Touch(wiper, water);
    EXPECT_GT(game::kit::Alpha(water), 0.0f) << "five steps of 0.2 from 1 leave a little in 32 bits";
    Touch(wiper, water);
    EXPECT_LE(game::kit::Alpha(water), 0.0f);
    EXPECT_TRUE(water.shape->enabled);
    EXPECT_EQ(rt.world().Find("Arrow4")->sprite->color.a, 1.0f);
    Touch(wiper, water);
    EXPECT_FALSE(water.shape->enabled);
    EXPECT_EQ(rt.world().Find("Arrow4")->sprite->color.a, 0.0f);
    EXPECT_FALSE(Obj("Room/Sounds/rubingSound").sound->playing);
    // The window is done once both patches are: the frame's check sends the wiper away.
    cc::Object& other = Obj("Room/water2");
    for (int n = 1; n <= 6; ++n) Touch(wiper, other);
    Frames(1);
    EXPECT_TRUE(room->check2);
    EXPECT_FALSE(room->check) << "the floor is not";
}

TEST_F(BabyRoom, TargetsActOnlyOnTheirOwnObjectAndTheExpectedTag) {
    struct Case {
        const char* what;
        const char* target;
        const char* renamedTo;  // the target's own name changed, or null
        const char* other;
        const char* otherTag;
    };
    const Case cases[] = {
        {"mop on window water", "Room/dirt_cleaner/ClenerCollider", nullptr, "Room/water1", "Shower"},
        {"mop renamed", "Room/dirt_cleaner/ClenerCollider", "CleanerCollider", "Room/Dirt1", "Dirt"},
        {"wiper on floor dirt", "Room/wiper/wipercol", nullptr, "Room/Dirt1", "Dirt"},
        {"wiper renamed", "Room/wiper/wipercol", "Wipercol", "Room/water1", "Shower"},
        {"bin and a patch", "Room/bin", nullptr, "Room/Dirt1", "Dirt"},
        {"bin renamed", "Room/bin", "Bin", "Room/TrashPile/t1", "trash"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        cc::Object& target = Obj(c.target);
        if (c.renamedTo) target.name = c.renamedTo;
        cc::Object& other = Obj(c.other);
        other.tag = c.otherTag;
        Touch(target, other);
        EXPECT_EQ(game::kit::Alpha(other), 1.0f);
        EXPECT_TRUE(other.shape.has_value());
        EXPECT_EQ(room->trashcounter, 0) << "nothing binned";
        EXPECT_NE(other.parent(), target.id());
    }
}

TEST_F(BabyRoom, ToysLandWhereTheSlotsAreWhateverHoldsThem) {
    // The third slot moves onto the shelf, which stands elsewhere and is drawn at another scale: its local
    // position is no longer where it is on screen.
    cc::Object& slot = Obj("Room/Slot3");
    cc::Object& shelf = Obj("Room/Shelf");
    shelf.SetLocalScale({2, 2, 1});
    cc::Vec3 onScreen = slot.worldPosition();
    slot.SetParent(shelf.id(), true);
    ASSERT_GT(cc::Length(slot.localPosition() - onScreen), 1.0f);
    room->Start();
    room->PCounter = 2;
    room->ToysClick(4);
    EXPECT_LT(cc::Length(room->Pos - onScreen), 1e-4f);
    Wait(0.99f);
    EXPECT_LT(cc::Length(rt.world().Find("temp")->worldPosition() - onScreen), 0.1f)
        << "it flies to the slot";
    Wait(0.05f);
    EXPECT_EQ(slot.sprite->resource, "toysDeco/4");
    EXPECT_EQ(slot.sprite->color.a, 1.0f);
}

TEST_F(BabyRoom, TheValidatorAsksForTheRoomsPiecesByTheirNames) {
    EXPECT_EQ(room->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(BabyRoom&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"a trash piece misnamed", [](BabyRoom& t) { t.Obj("Room/TrashPile/t3").name = "trash3"; },
         "expected 't3'"},
        {"the first piece missing", [](BabyRoom& t) { t.Obj("Room/TrashPile/t1").name = "t9"; }, "'t1'"},
        {"a stick without its slot", [](BabyRoom& t) { t.Obj("Room/PopUpCrib/Inner/stick2a").name = "slot2"; },
         "'stick2a'"},
        {"a patch left out", [](BabyRoom& t) { t.room->dirt.pop_back(); }, "'dirt' lists 4"},
        {"a toy slot left out", [](BabyRoom& t) { t.room->PositionArray.pop_back(); }, "'PositionArray'"},
        {"a hint missing", [](BabyRoom& t) { t.Obj("Room/Arrow5").name = "Arrow9"; }, "'Arrow5'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.breakIt(*this);
        std::vector<std::string> problems = room->Problems();
        ASSERT_FALSE(problems.empty());
        EXPECT_TRUE(Has(problems, c.message)) << problems[0];
    }
}

TEST_F(BabyRoom, NumbersWithoutAnItemChangeNothingAndNeverCrash) {
    for (int i : {0, -1, 9, 1000}) {
        SCOPED_TRACE(i);
        room->GridEnter(i);
        room->FloorChange(i);
        room->CribChange(i);
        room->ToysClick(i);
        room->Blocks(i);
    }
    Wait(1.2f);
    EXPECT_EQ(Obj("Room/Floors").sprite->resource, "floor/floor1");
    EXPECT_TRUE(Obj("Room/CribPlace/Crib1").activeSelf()) << "the cot stays";
    EXPECT_EQ(room->PCounter, 0) << "no toy flew";
    EXPECT_FALSE(Obj("Canvas/Scroller").activeSelf());
    // A shorter list than the chain needs: the fifth trash piece and a fourth stick have nothing to wake.
    room->trashcounter = 4;
    room->AddDragOnTrash();
    room->cribno = 3;
    room->SticksDrag();
    // The floor is never "done" by a scene short of patches.
    room->dirt.resize(2);
    Frames(1);
    EXPECT_FALSE(room->check);
}

}  // namespace
