// The wallet and the lock pattern: refusals that leave everything as it was, the dialog shop's button
// colours, and restoring bought items at scene start.
#include <gtest/gtest.h>

#include <climits>

#include "kit/lock_items.h"
#include "kit/lock_pattern.h"
#include "kit/wallet.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace {

using game::kit::AddCoins;
using game::kit::Coins;
using game::kit::CoinText;
using game::kit::SpendCoins;
using game::kit::WriteKey;

// Fixture shared by the tests below. gtest builds a new one for each test, so each has its own
// runtime and world. The helpers hand out references to objects that the world owns, and an empty
// parent id puts the object at the root.
class KitWorld : public ::testing::Test {
  protected:
    // Must stay declared above world: members are initialised in declaration order, and world is a
    // reference taken from rt.
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::World& world = rt.world();

    cc::Object& Make(const std::string& name, cc::ObjectId parent = {}) { return world.Create(name, parent); }
    cc::Object& ButtonObj(const std::string& name, cc::ObjectId parent = {}, bool enabled = true) {
        cc::Object& o = Make(name, parent);
        o.button = cc::Button{};
        o.button->enabled = enabled;
        return o;
    }
    cc::Object& Label(const std::string& name, cc::ObjectId parent = {}) {
        cc::Object& o = Make(name, parent);
        o.text = cc::Text{};
        return o;
    }
};

// Padding counts digits and not the sign, so -5 becomes "-05". INT_MIN is listed because its
// magnitude does not fit an int: negating it before printing would overflow.
TEST(CoinTextTest, ShowsAtLeastTwoDigits) {
    struct Case {
        int coins;
        const char* shown;
    } cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {123, "123"}, {-5, "-05"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_EQ(CoinText(c.coins), c.shown) << c.coins;
}

using WalletTest = KitWorld;

// The cases sit on the edge of the price: 29 coins against 30 are refused, 30 are enough and leave
// 0. A negative price is refused too, since 100 - (-5) would otherwise raise the wallet to 105.
TEST_F(WalletTest, APurchaseNeverTakesTheWalletBelowZero) {
    struct Case {
        int coins, price;
        bool bought;
        int after;
    } cases[] = {
        {0, 30, false, 0}, {29, 30, false, 29}, {30, 30, true, 0}, {31, 30, true, 1}, {100, -5, false, 100}};
    for (const auto& c : cases) {
        // Setting the key directly gives each case its own balance, whatever the case before it
        // left behind.
        WriteKey("TotalCoins", c.coins);
        EXPECT_EQ(SpendCoins(c.price), c.bought) << c.coins << " - " << c.price;
        EXPECT_EQ(Coins(), c.after) << c.coins << " - " << c.price;
    }
}

// INT_MAX - 1 plus 50 does not fit an int, so the sum has to be capped before it overflows. At the
// other end 3 - 10 would be -7, and the wallet stops at 0 instead.
TEST_F(WalletTest, AddingSaturatesAndTakingStopsAtZero) {
    WriteKey("TotalCoins", INT_MAX - 1);
    AddCoins(50);
    EXPECT_EQ(Coins(), INT_MAX);
    WriteKey("TotalCoins", 3);
    AddCoins(-10);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(WalletTest, ARewardedAdvertFinishedAfterItsSceneIsGoneStillPaysOnceAndTouchesNothing) {
    cc::Object& button = Make("AdCoins");
    cc::Object& sound = Make("CoinSound");
    sound.sound = cc::SoundSource{};
    auto* adding = button.Add<game::AddingCoins>();
    adding->CoinSound = &sound;
    // The advert is still pending when the two objects are destroyed below. From then on adding
    // must not be used, as its button is gone.
    adding->CallRewardAd();
    world.Destroy(button.id());
    world.Destroy(sound.id());
    rt.Step();
    ASSERT_TRUE(rt.services().simulatedAds()->Finish());
    rt.Step();
    EXPECT_EQ(Coins(), game::AddingCoins::kReward);
    EXPECT_FALSE(rt.services().simulatedAds()->Finish()) << "one advert, one payment";
    // The literal 50 pins the size of the reward as well, so changing kReward alone fails here.
    EXPECT_EQ(Coins(), 50);
}

// A dialog shop with two items: the fields a controller would hold, viewed as LockFields.
class DialogShopTest : public KitWorld {
  protected:
    // items and locks run in parallel: locks[i] is the overlay parented to items[i].
    std::vector<cc::ObjectRef> items, locks, sounds;
    int count1 = 0, counterBtn = 0;
    cc::ObjectRef obj, objbtn, unlockPanel, coinsText, buyText, buyBtn;
    // Only the style differs from the default rules. The direct purchase tests further down pass
    // {} instead.
    const game::kit::LockRules rules{.style = game::kit::PurchaseStyle::Dialog};

    // Builds the locked state: each item's button is disabled and its overlay is active. The panel
    // starts inactive, so a test can tell that the dialog was opened.
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            cc::Object& item = ButtonObj("Item" + std::to_string(i), {}, false);
            items.emplace_back(&item);
            locks.emplace_back(&ButtonObj("ColourLock" + std::to_string(i), item.id()));
        }
        cc::Object& panel = Make("UnlockPanel");
        panel.SetActive(false);
        unlockPanel = &panel;
        coinsText = &Label("CoinsText1", panel.id());
        buyText = &Label("BuyText", panel.id());
        cc::Object& buy = ButtonObj("BuyBtn", panel.id());
        Label("BuyLabel", buy.id());
        buyBtn = &buy;
    }
    // Returns a struct of pointers into the fixture. Each call gives a new struct over the same
    // state, which is how the index picked in one kit call is still there for the next.
    game::kit::LockFields Fields() {
        game::kit::LockFields f;
        f.LockItems = &items;
        f.LockImage = &locks;
        f.count1 = &count1;
        f.counterBtn = &counterBtn;
        f.Obj = &obj;
        f.Objbtn = &objbtn;
        f.UnlockPanel = &unlockPanel;
        f.SoundsArray = &sounds;
        f.CoinsText1 = &coinsText;
        f.BuyText = &buyText;
        f.BuyBtn = &buyBtn;
        return f;
    }
    // Relies on SetUp giving BuyBtn a single child, the label.
    cc::Object& BuyLabel() { return *world.Get(buyBtn->Child(0)); }
};

TEST_F(DialogShopTest, ShortWalletOpensTheDialogWithADullDisabledBuyButtonAndBuysNothing) {
    WriteKey("TotalCoins", 10);
    game::kit::LockedBrasletIndex(Fields(), 1);
    game::kit::LockedItems(Fields(), rules, 30);
    EXPECT_TRUE(unlockPanel->activeSelf());
    // Both texts show the price of 30, not the 10 coins in the wallet.
    EXPECT_EQ(coinsText->text->text, "30");
    EXPECT_EQ(buyText->text->text, "30");
    EXPECT_FALSE(buyBtn->button->interactable);
    EXPECT_EQ(BuyLabel().text->color, game::kit::kBuyLabelShort);

    game::kit::BuyItems(Fields(), rules);  // the buy still runs (a binding, a script): it only closes
    EXPECT_FALSE(unlockPanel->activeSelf());
    EXPECT_EQ(Coins(), 10);
    EXPECT_TRUE(locks[1]->activeSelf());
    EXPECT_FALSE(items[1]->button->enabled);
}

TEST_F(DialogShopTest, EnoughCoinsBuysTheSelectedItemOnly) {
    WriteKey("TotalCoins", 30);
    game::kit::LockedBrasletIndex(Fields(), 1);
    game::kit::LockedItems(Fields(), rules, 30);
    EXPECT_TRUE(buyBtn->button->interactable);
    EXPECT_EQ(BuyLabel().text->color, game::kit::kBuyLabelEnough);
    game::kit::BuyItems(Fields(), rules);
    EXPECT_EQ(Coins(), 0);
    // A purchase is stored under the overlay's object name, the same key that UnlockItemsPurchased
    // reads back at scene start.
    EXPECT_EQ(game::kit::ReadKey("ColourLock1"), 1);
    EXPECT_EQ(game::kit::ReadKey("ColourLock0"), 0);
    EXPECT_FALSE(locks[1]->activeSelf());
    EXPECT_TRUE(items[1]->button->enabled);
    EXPECT_TRUE(locks[0]->activeSelf());
    EXPECT_FALSE(items[0]->button->enabled);
    EXPECT_FALSE(unlockPanel->activeSelf());
}

// With 100 coins against a price of 30 the wallet cannot be the cause of the refusal; only index 7
// in a list of two can.
TEST_F(DialogShopTest, AnIndexOutsideTheListBuysNothing) {
    WriteKey("TotalCoins", 100);
    game::kit::LockedBrasletIndex(Fields(), 7);
    game::kit::LockedItems(Fields(), rules, 30);
    game::kit::BuyItems(Fields(), rules);
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(unlockPanel->activeSelf());
}

TEST_F(DialogShopTest, SceneStartRestoresExactlyTheItemsWhoseKeyIsOne) {
    WriteKey("ColourLock1", 1);
    WriteKey("ColourLock0", 2);  // only 1 means bought
    game::kit::UnlockItemsPurchased(Fields());
    EXPECT_TRUE(locks[0]->activeSelf());
    EXPECT_FALSE(items[0]->button->enabled);
    EXPECT_FALSE(locks[1]->activeSelf());
    EXPECT_TRUE(items[1]->button->enabled);
}

TEST_F(DialogShopTest, ADirectPurchaseWithNoTappedOverlayBuysNothing) {
    WriteKey("TotalCoins", 100);
    game::kit::LockFields f = Fields();
    // The {} rules choose the direct purchase, with no dialog in between. objbtn was never set, so
    // there is no overlay to buy.
    game::kit::LockedItems(f, {}, 30);  // called with no button pressed: nothing is selected
    EXPECT_EQ(Coins(), 100);
    EXPECT_FALSE(static_cast<bool>(objbtn));
}

TEST_F(DialogShopTest, ADirectPurchaseOfAnOverlayOnNoItemButtonTakesNoCoins) {
    // A lock overlay placed at the root, or on a plain picture: there is no item it could unlock.
    cc::Object& picture = Make("Picture");
    // The first overlay has no parent at all, the second has a parent without a button. Both must
    // be refused before any coins are taken.
    cc::Object* overlays[] = {&ButtonObj("LoneLock"), &ButtonObj("PictureLock", picture.id())};
    for (cc::Object* lock : overlays) {
        WriteKey("TotalCoins", 100);
        game::kit::LockFields f = Fields();
        // objbtn and count1 are changed after f was built, yet BuyItems sees the new values
        // because f points at them.
        objbtn = lock;
        count1 = 30;
        game::kit::BuyItems(f, {});
        EXPECT_EQ(Coins(), 100) << lock->name;
        EXPECT_EQ(game::kit::ReadKey(lock->name), 0) << lock->name;
        EXPECT_TRUE(lock->activeSelf()) << lock->name;
    }
}

}  // namespace
