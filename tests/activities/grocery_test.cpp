// The shop and the cash counter on their real scene files: prices read from names, the validator's refusals
// (each shown by breaking the loaded scene in one place), a tenth purchase past the catalogue, and the
// countdown's timing.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "activities/shop/cash_counter.h"
#include "activities/shop/grocery.h"
#include "core/game_manager.h"
#include "platform/input/input.h"
#include "platform/runtime.h"
#include "support/scene_test.h"

namespace {

// A price is made of one to six digits and nothing else: 0 and 999999 are prices, while a seventh
// digit, a sign, a space or a letter gives none.
TEST(PriceOf, IsTheWholeNumberChild0IsNamedBy) {
    struct Case {
        const char* name;
        std::optional<int> price;
    };
    const Case cases[] = {{"20", 20},
                          {"0", 0},
                          {"5", 5},
                          {"999999", 999999},
                          {"", std::nullopt},
                          {"-5", std::nullopt},
                          {"20a", std::nullopt},
                          {"Tag", std::nullopt},
                          {"1234567", std::nullopt},
                          {" 5", std::nullopt}};
    // A bare runtime without a scene is enough, as the price depends only on an item and its first
    // child.
    cc::Runtime rt{cc::RuntimeConfig{.root = CC_SOURCE_DIR}};
    cc::Object& item = rt.world().Create("Item");
    EXPECT_EQ(game::PriceOf(item), std::nullopt) << "no child";
    // The same child is renamed for each case, so the item keeps exactly one child throughout.
    cc::Object& tag = rt.world().Create("", item.id());
    for (const Case& c : cases) {
        tag.name = c.name;
        EXPECT_EQ(game::PriceOf(item), c.price) << "'" << c.name << "'";
    }
}

// Loads the shop and keeps its controller. The members are public so that the break functions can
// reach them through a Grocery reference.
class Grocery : public cctest::SceneTest {
  public:
    void SetUp() override {
        Start("GroceryScene");
        shop = game::GroceryScene::instance.get();
        ASSERT_TRUE(shop);
    }
    // The path of an item while it is on the shelf; a bought one is found under the bag instead.
    std::string Item(const std::string& name) { return "Canvas/Shelf/Content/" + name; }
    game::GroceryScene* shop = nullptr;
};

TEST_F(Grocery, TheValidatorRefusesItemsWithoutAPriceAndProductsThatShareAPicture) {
    EXPECT_EQ(shop->Problems(), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Grocery&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"a tag not named by a number", [](Grocery& t) { t.Obj(t.Item("Bread") + "/15").name = "Price"; },
         "'Price'"},
        {"two products, one picture",
         [](Grocery& t) { t.Obj(t.Item("Pear")).image->resource = "shop/apple"; },
         "already shows 'shop/apple'"},
        {"a short catalogue", [](Grocery& t) { t.shop->Panel1.resize(12); }, "needs 17 entries"},
        {"a slot without its tick",
         [](Grocery& t) { t.rt.world().Destroy(t.Obj("Canvas/MainGrid/Slot2/Tick").id()); }, "slot 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start("GroceryScene");
        shop = game::GroceryScene::instance.get();
        c.breakIt(*this);
        // Lets the break take effect before the check: a destroyed tick leaves the world with the
        // next frame, not at the call.
        Frames(1);
        std::vector<std::string> problems = shop->Problems();
        // Exactly one finding, so each break must trip its own check and no other.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
    }
}

TEST_F(Grocery, PurchasesPastTheCatalogueLeaveTheSlotEmptyAndCountOnce) {
    game::GameManager::Instance().cashamount = 1000;
    // Gives the shelf time to slide in before anything is bought.
    Frames(70);
    auto* bag = Obj("bag").Get<game::BagCollider>();
    ASSERT_TRUE(bag);
    bag->AgainNum = game::GroceryScene::kLastCatalogue;  // the catalogue is used up
    // The purchase itself still goes through: the apple costs 10, so 1000 becomes 990 and the
    // counter 1, even though no slot is filled.
    bag->OnContactBegin(Obj(Item("Apple")));
    EXPECT_EQ(shop->num1, 0) << "nothing past the catalogue comes into the slot";
    EXPECT_EQ(game::GameManager::Instance().GroceryCounter, 1);
    EXPECT_EQ(game::GameManager::Instance().cashamount, 990);
    // Waits a second, so a slot that was going to grow would be seen by now.
    Frames(60);
    EXPECT_EQ(Obj("Canvas/MainGrid/Slot1").localScale().x, 0) << "the slot stays empty";
    // The bought apple counts once, however often its contact begins again.
    bag->OnContactBegin(Obj("bag/Apple"));
    EXPECT_EQ(game::GameManager::Instance().GroceryCounter, 1);
    EXPECT_EQ(game::GameManager::Instance().cashamount, 990);
}

TEST_F(Grocery, ThePriceEqualToTheCashBuysAndOneLessOpensThePopUp) {
    game::GameManager& gm = game::GameManager::Instance();
    Frames(70);
    auto* bag = Obj("bag").Get<game::BagCollider>();
    // One short of the price: the pop-up opens, and neither the cash nor the counter may change.
    gm.cashamount = 14;  // the bread costs 15
    bag->OnContactBegin(Obj(Item("Bread")));
    EXPECT_TRUE(Obj("PopCanvas/PopUp").activeSelf());
    EXPECT_EQ(gm.cashamount, 14);
    EXPECT_EQ(gm.GroceryCounter, 0);
    gm.cashamount = 15;
    // The refused bread is still on the shelf under the same path, so it can be tried again. Now
    // 15 against 15 is enough and leaves 0.
    bag->OnContactBegin(Obj(Item("Bread")));
    EXPECT_EQ(gm.cashamount, 0);
    EXPECT_EQ(gm.GroceryCounter, 1);
}

TEST_F(Grocery, TheShelfPausesItsScrollingWhileAnItemIsHeld) {
    Frames(70);  // the shelf has slid in and scrolls
    cc::Object& shelf = Obj("Canvas/Shelf");
    EXPECT_TRUE(shelf.scroll->enabled);
    // The press is on the item, yet it is the shelf's scrolling that must stop, or dragging the
    // apple would move the shelf along with it.
    rt.input().QueueDown({360, 290});  // the apple
    Frames(1);
    EXPECT_FALSE(shelf.scroll->enabled);
    rt.input().QueueMove({700, 600});
    // Several frames with the item held, to show that the pause lasts beyond the frame of the
    // press.
    Frames(3);
    EXPECT_FALSE(shelf.scroll->enabled);
    rt.input().QueueUp();
    Frames(1);
    EXPECT_TRUE(shelf.scroll->enabled);
}

// Has no SetUp of its own, so each test starts the scene itself.
class CashCounter : public cctest::SceneTest {};

TEST_F(CashCounter, TheCountdownShows15Then09AndThePopUpOpensAt00) {
    Start("MiniGameCash");
    auto text = [&] { return Obj("Canvas/Clock/second").text->text; };
    EXPECT_EQ(text(), "15");
    // At 60 frames a second 0.7 s are 42 frames. Six steps take 15 down to 9, shown with two
    // digits as "09".
    Frames(6 * 42 + 1);  // six steps of 0.7 s; the label follows in the next frame
    EXPECT_EQ(text(), "09");
    // Nine more steps bring the count to 0. The extra frame from before still covers the label's
    // delay.
    Frames(9 * 42);
    EXPECT_EQ(text(), "00");
    EXPECT_FALSE(Obj("PopCanvas/PopUp").activeSelf()) << "the step that finds 0 comes one wait later";
    Frames(42);
    EXPECT_TRUE(Obj("PopCanvas/PopUp").activeSelf());
    // Read once the pop-up is open; 120 frames later the number of notes made must be the same.
    const int made = game::GameManager::Instance().cash1amount;
    Frames(120);
    EXPECT_EQ(game::GameManager::Instance().cash1amount, made) << "the spawners stopped";
}

TEST_F(CashCounter, AnyNotePaysItsValueOnlyTheNewestFliesIntoTheTill) {
    Start("MiniGameCash");
    game::GameManager& gm = game::GameManager::Instance();
    Frames(150);  // 2.5 s: three notes of 50 and two of 10 are falling
    // At least two notes of 50 are needed, so that number 1 is no longer the newest of its kind.
    ASSERT_GE(gm.cash3amount, 2);
    // Finds a note by its kind and running number. In this test kind 3 is worth 50 and kind 1 is
    // worth 10.
    auto note = [&](int kind, int n) -> game::cashcollect& {
        cc::Object* o = rt.world().Find(game::NoteName(kind, n));
        EXPECT_NE(o, nullptr) << game::NoteName(kind, n);
        return *o->Get<game::cashcollect>();
    };
    // The older note pays its 50 at once, but the till's picture for this kind must stay as it
    // was, which the two checks after the wait show.
    note(3, 1).CashCollection3();  // an older 50
    EXPECT_EQ(gm.cashamount, 50);
    Frames(45);
    EXPECT_FALSE(Obj("MiniGameCash/Till/BoxCash3").activeSelf());
    EXPECT_TRUE(Obj("MiniGameCash/Till/box3").activeSelf());
    // The count of notes made is also the number of the newest one. It is read only now, as more
    // may have appeared during the wait.
    note(1, gm.cash1amount).CashCollection();  // the newest 10
    EXPECT_EQ(gm.cashamount, 60);
    Frames(40);
    EXPECT_TRUE(Obj("MiniGameCash/Till/BoxCash1").activeSelf()) << "its fly-in ended in the till";
}

TEST_F(CashCounter, TheValidatorRefusesATemplateBoundToAnotherValue) {
    Start("MiniGameCash");
    // The variable can share its name with the namespace, because a name before :: is not looked
    // up among variables.
    auto* game = game::MiniGameCash::instance.get();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->Problems(), std::vector<std::string>{});
    // Binds the third template to the operation of the first, so a note of 50 would pay as a 10.
    // The finding has to name the template.
    game->cash3.get()->button->onClick[0].operation = "CashCollection";
    std::vector<std::string> problems = game->Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cash3"), std::string::npos) << problems[0];
}

}  // namespace
