// The advert layer: the first-visit rule, the placement table, banner pacing, the scene counter, the
// audience handed to the network, consent across runs, and the store and privacy links.
#include "ads/adverts.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/links.h"
#include "core/game_manager.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace {

namespace ads = game::ads;

class AdLayer : public ::testing::Test {
  protected:
    // The game manager is shared by the whole process, so counters such as SceneCounter would
    // otherwise carry over from the test before.
    void SetUp() override { game::GameManager::ResetForNewRun(); }
    // Has to stay above net and keys: members are built in the order of declaration, and both
    // references point into this runtime. Each test gets a new fixture and with it a new runtime.
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::SimulatedAdNetwork& net = *rt.services().simulatedAds();
    cc::KeyStore& keys = *rt.services().keys;

    std::vector<std::string> Interstitials() const {
        std::vector<std::string> out;
        for (const auto& r : net.requests())
            if (r.kind == cc::AdKind::Interstitial) out.push_back(r.placement);
        return out;
    }
};

TEST_F(AdLayer, EveryFirstVisitActivityAsksNothingOnItsFirstStartAndOnceOnEachLaterStart) {
    struct Case {
        const char* activity;
        const char* key;
        const char* placement;
    };
    const Case cases[] = {
        {"BabyBath", "BabyBath", "BabyBath"},
        {"BabyDressing", "BabyDress", "BabyDress"},
        {"BabyRoomDeco", "RoomDec", "RoomDec"},
        {"BagPack", "Pack", "Pack"},
        {"CloseWashing", "Wash", "Wash"},
        {"CookingScene", "Cook", "CookingScene"},
        {"MomMakeOver", "Makeup", "Makeup"},
        {"MomRoomDecoration", "Decor", "Decor"},
        {"MomSpa", "MomSpa", "MomSpa"},
        {"SelectDrawing", "Draw", "DrawingMode"},
        {"BtnsSelection", "DressPaint", "DressPaint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        std::size_t before = Interstitials().size();
        EXPECT_FALSE(keys.Has(c.key));
        // The first call only writes the mark under the key and asks for nothing; the second finds
        // 1 there and asks. Activity, key and placement may all differ, as with "SelectDrawing",
        // "Draw" and "DrawingMode".
        EXPECT_FALSE(ads::FirstVisit(c.activity));
        EXPECT_EQ(keys.GetInt(c.key), 1);
        EXPECT_EQ(Interstitials().size(), before);
        EXPECT_TRUE(ads::FirstVisit(c.activity));
        ASSERT_EQ(Interstitials().size(), before + 1);
        EXPECT_EQ(Interstitials().back(), c.placement);
    }
    // Every first-visit entry of the table is covered above.
    int firstVisit = 0;
    for (const auto& p : ads::Placements()) firstVisit += p.condition == ads::Condition::FirstVisit;
    // Ties the list above to the table: a new first-visit entry without a case here makes the
    // counts differ and fails the test.
    EXPECT_EQ(firstVisit, static_cast<int>(std::size(cases)));
}

TEST_F(AdLayer, AMarkOtherThanOneCountsAsNotVisitedAndIsSetToOne) {
    keys.SetInt("Cook", 7);
    EXPECT_FALSE(ads::FirstVisit("CookingScene"));
    EXPECT_EQ(keys.GetInt("Cook"), 1);
}

TEST_F(AdLayer, UnknownPlacementsAndControllersAreRefusedWithoutARequest) {
    EXPECT_FALSE(ads::Interstitial("Homeloading"));   // a typo of "HomeLoading"
    EXPECT_FALSE(ads::FirstVisit("SelectionScene"));  // asks always, not on first visit
    // The false above is also what a real first visit returns, so the result alone does not prove
    // a refusal. The missing key does, since a first visit would have written its mark.
    EXPECT_FALSE(keys.Has("SelectionScene"));
    EXPECT_TRUE(Interstitials().empty());
    EXPECT_TRUE(ads::Interstitial("HomeLoading"));
    EXPECT_EQ(Interstitials(), std::vector<std::string>{"HomeLoading"});
}

TEST_F(AdLayer, PlacementNamesAreUnique) {
    auto all = ads::Placements();
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i].name, all[j].name);
}

TEST_F(AdLayer, BannerRulesFollowTheActivity) {
    EXPECT_EQ(ads::BannerRuleOf("BathScene"), ads::BannerRule::None);
    EXPECT_EQ(ads::BannerRuleOf("MainMenu"), ads::BannerRule::AtStart);
    EXPECT_EQ(ads::BannerRuleOf("PlayingScene"), ads::BannerRule::AtStart);
    EXPECT_EQ(ads::BannerRuleOf("CookingScene"), ads::BannerRule::AfterDelay);
    EXPECT_EQ(ads::BannerRuleOf("FoldingScene"), ads::BannerRule::AfterDelay);
}

TEST_F(AdLayer, KeepingTheBannerHiddenAsksOnlyAfterTheGameShowedIt) {
    ads::KeepBannerHidden();  // nothing known of this service yet: hide
    ads::KeepBannerHidden();
    ads::ShowBanner();
    ads::KeepBannerHidden();
    ads::KeepBannerHidden();
    std::vector<cc::AdKind> kinds;
    for (const auto& r : net.requests()) kinds.push_back(r.kind);
    // Five calls leave three requests: the first hide, the banner, and the hide after it. The
    // second and the last call find the banner already hidden and ask for nothing.
    EXPECT_EQ(kinds,
              (std::vector<cc::AdKind>{cc::AdKind::HideBanner, cc::AdKind::Banner, cc::AdKind::HideBanner}));
}

TEST_F(AdLayer, TheCashCounterAdvertShowsOnlyWhenItsStartBringsTheCounterToExactlyTwo) {
    auto& gm = game::GameManager::Instance();
    // The counter runs 1, then 2 at the cash counter, which shows the advert and returns it to 0.
    // The next two starts give 1 and 2 again. After three other activities the cash counter makes
    // it 4 and 5, and since only exactly 2 resets it, no advert follows.
    ads::CountScene();  // one other counted activity, then the cash counter: 2
    EXPECT_TRUE(ads::CashCounterAdDue());
    EXPECT_EQ(gm.SceneCounter, 0);
    EXPECT_FALSE(ads::CashCounterAdDue());  // 1
    EXPECT_TRUE(ads::CashCounterAdDue());   // 2
    ads::CountScene();
    ads::CountScene();
    ads::CountScene();  // 3: past 2 for the rest of the run
    EXPECT_FALSE(ads::CashCounterAdDue());
    EXPECT_FALSE(ads::CashCounterAdDue());
    EXPECT_EQ(gm.SceneCounter, 5);
}

TEST_F(AdLayer, TheStoredAgeGivesTheContentRatingAndEveryRequestIsChildDirected) {
    struct Case {
        float age;
        cc::ContentRating rating;
    };
    // The ages sit on both sides of each limit: below 5 gives G, from 5 to below 13 gives PG, and
    // from 13 on gives T. Values such as 4.99 show that the age is not rounded first.
    for (Case c : {Case{0, cc::ContentRating::G}, Case{3, cc::ContentRating::G},
                   Case{4.99f, cc::ContentRating::G}, Case{5, cc::ContentRating::PG},
                   Case{12, cc::ContentRating::PG}, Case{12.99f, cc::ContentRating::PG},
                   Case{13, cc::ContentRating::T}, Case{40, cc::ContentRating::T}}) {
        SCOPED_TRACE(c.age);
        EXPECT_EQ(ads::RatingForAge(c.age), c.rating);
        keys.SetFloat("Age", c.age);
        // Cleared on purpose, so that the true read below can come only from the call to
        // Service(), which also hands over the rating for the age just stored.
        net.SetChildDirected(false);
        ASSERT_NE(ads::Service(), nullptr);
        EXPECT_EQ(net.contentRating(), c.rating);
        EXPECT_TRUE(net.childDirected());
    }
}

TEST(AdConsent, IsKeptAcrossRuns) {
    // The process id keeps test runs going on at the same time out of each other's directory;
    // anything an earlier run left under the same id is removed first.
    std::string dir =
        (std::filesystem::temp_directory_path() / ("cc-consent-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    {
        // The inner block destroys the first runtime before the second one opens the same
        // directory, as when the game is closed and started again.
        cc::Runtime first{cc::RuntimeConfig{.dataDir = dir}};
        ASSERT_FALSE(ads::Service()->policyAccepted());
        ads::AcceptPolicy();
        EXPECT_TRUE(first.services().ads->policyAccepted());
    }
    {
        cc::Runtime second{cc::RuntimeConfig{.dataDir = dir}};
        // Read before Service() is called in this run, because that call is what passes the stored
        // consent on to the network.
        EXPECT_FALSE(second.services().ads->policyAccepted());  // the network itself forgets
        EXPECT_TRUE(ads::Service()->policyAccepted());
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AdLayer, TheStorePageIsBuiltFromTheHostSettingAndPagesOpenOnlyAsWebAddresses) {
    ::unsetenv("CRADLECARE_STORE_HOST");
    EXPECT_EQ(game::links::StorePage(),
              "https://play.google.com/store/apps/details?id=com.quillfen.cradlecare");
    ::setenv("CRADLECARE_STORE_HOST", "https://store.test/", 1);
    // The host ends in a slash and the path begins with one, yet the result has a single slash
    // between them.
    EXPECT_EQ(game::links::StorePage(), "https://store.test/store/apps/details?id=com.quillfen.cradlecare");
    ::unsetenv("CRADLECARE_STORE_HOST");

    // A service made with the game's settings reports the same store page.
    cc::SimulatedAdNetwork configured(game::links::AdvertSettings());
    EXPECT_EQ(configured.rateUsLink(), game::links::StorePage());
    EXPECT_TRUE(configured.childDirected());

    EXPECT_TRUE(game::links::Open(game::links::PrivacyPolicyUrl()));
    EXPECT_FALSE(game::links::Open("file:///etc/passwd"));
    EXPECT_FALSE(game::links::Open("https://x.test/; rm -rf ~"));
    // The list holds one entry, so the two refused calls opened nothing. The second of them does
    // start with https, which shows that the scheme alone is not enough.
    EXPECT_EQ(rt.services().web->opened(), std::vector<std::string>{game::links::PrivacyPolicyUrl()});
}

}  // namespace
