/*
 * Drives a simulated advert network through its show, hide and close calls and checks three things
 * it exposes: the request log, the state of the screen, and the reward callback. Time passes only
 * when a test calls Update, so advert lengths are exact and nothing waits for real. A request is
 * logged whether or not it puts an advert on screen, and a reward is paid only by a rewarded
 * advert that reaches its end. The last tests cover store links, the privacy page and the consent
 * settings.
 */
#include "platform/services/ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cc {
namespace {

/// A network with the default 3 s interstitial and 5 s rewarded advert, and a reward counter.
class SimulatedAds : public ::testing::Test {
  protected:
    // Flattens the log to "kind:placement" so that order and content can be compared in one step.
    // Requests without a placement, such as banners, end in a bare colon.
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& r : net.requests()) out.push_back(std::string(ToString(r.kind)) + ":" + r.placement);
        return out;
    }
    // The callback counts into the fixture through this, so it must not be called after the
    // fixture is gone.
    std::function<void()> Pay() {
        return [this] { ++rewards; };
    }

    SimulatedAdNetwork net;
    int rewards = 0;
};

TEST_F(SimulatedAds, LogsEveryRequestInOrderWithItsPlacementAndRealTime) {
    net.SetReady(AdKind::Interstitial, false);
    net.showBanner();
    net.Update(Seconds(0.5));
    net.showInterstitial("BabyBath");  // not ready: logged all the same
    net.Update(Seconds(1.0));
    net.showRewarded(Pay(), "AddingCoins");
    net.hideBanner();
    net.showMediumRect();
    net.hideMediumRect();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"banner:", "interstitial:BabyBath", "rewarded:AddingCoins",
                                                 "hide-banner:", "medium-rect:", "hide-medium-rect:"}));
    ASSERT_EQ(net.requests().size(), 6u);
    // Times are the sum of the Updates made before each request: 0, then 0.5, then 0.5 + 1.0 =
    // 1.5.
    EXPECT_EQ(net.requests()[0].time, Seconds(0));
    EXPECT_EQ(net.requests()[1].time, Seconds(0.5));
    EXPECT_EQ(net.requests()[2].time, Seconds(1.5));
}

TEST_F(SimulatedAds, StampsRequestsWithTheGivenClock) {
    double now = 42;
    // The clock reads now by reference, so changing the variable moves time without any Update.
    // Both values are exact in binary, which allows the plain comparison below.
    SimulatedAdNetwork clocked({}, [&now] { return Seconds(now); });
    clocked.showInterstitial("a");
    now = 43.25;
    clocked.showBanner();
    EXPECT_EQ(clocked.requests()[0].time, Seconds(42));
    EXPECT_EQ(clocked.requests()[1].time, Seconds(43.25));
}

TEST_F(SimulatedAds, AnInterstitialClosesItselfAfterThreeSecondsOrOnATap) {
    net.showInterstitial("Hub");
    ASSERT_TRUE(net.screen().interstitialShowing);
    EXPECT_EQ(net.screen().placement, "Hub");
    // 179 frames come to about 2.98 s, just under the 3 s length; the one after them completes it
    // and closes the advert.
    for (int i = 0; i < 179; ++i) net.Update(Seconds(1.0 / 60));
    EXPECT_TRUE(net.screen().interstitialShowing);
    EXPECT_NEAR(net.screen().interstitialShownFor.value, 179.0 / 60, 1e-9);
    net.Update(Seconds(1.0 / 60));
    EXPECT_FALSE(net.screen().interstitialShowing);

    net.showInterstitial("Hub");  // stays ready after being shown
    EXPECT_TRUE(net.hasInterstitial());
    net.Update(Seconds(1));
    EXPECT_TRUE(net.TapClose());
    EXPECT_FALSE(net.screen().interstitialShowing);
    // With nothing on screen there is nothing to close, and the result says so.
    EXPECT_FALSE(net.TapClose());
}

TEST_F(SimulatedAds, WhatIsNotReadyOrWouldCoverAnotherAdvertIsOnlyLogged) {
    net.SetReady(AdKind::Interstitial, false);
    EXPECT_FALSE(net.hasInterstitial());
    net.showInterstitial("a");
    EXPECT_FALSE(net.screen().interstitialShowing);
    net.SetReady(AdKind::Banner, false);
    net.showBanner();
    EXPECT_FALSE(net.screen().bannerVisible);

    net.SetReady(AdKind::Interstitial, true);
    net.showInterstitial("first");
    net.showInterstitial("second");
    // The rewarded request arrives while "first" covers the screen, so it is logged and its
    // callback dropped, not queued.
    net.showRewarded(Pay(), "coins");
    EXPECT_EQ(net.screen().placement, "first");
    EXPECT_FALSE(net.screen().rewardedShowing);
    // Ten seconds outlast the 3 s interstitial followed by a 5 s rewarded advert, so one kept
    // waiting behind it would have had time to pay.
    net.Update(Seconds(10));
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(net.requests().size(), 5u);
}

// One way for a rewarded advert to end and the reward count expected from it. The name becomes
// part of the test's name, so it must be unique and made of letters and digits.
struct RewardedEnding {
    const char* name;
    void (*end)(SimulatedAdNetwork&);
    int rewards;
};

// Joins the fixture's network and reward counter with a parameter, so the one test body below runs
// once for each row of the table.
class RewardedAdvert : public SimulatedAds, public ::testing::WithParamInterface<RewardedEnding> {};

TEST_P(RewardedAdvert, PaysOnceOnlyWhenWatchedToTheEnd) {
    net.showRewarded(Pay(), "AddingCoins");
    ASSERT_TRUE(net.screen().rewardedShowing);
    EXPECT_EQ(net.screen().rewardedLength, Seconds(5));
    GetParam().end(net);
    EXPECT_EQ(rewards, GetParam().rewards);
    EXPECT_FALSE(net.screen().rewardedShowing);
    // Nothing afterwards pays again.
    net.Update(Seconds(60));
    EXPECT_FALSE(net.Finish());
    EXPECT_FALSE(net.Close());
    EXPECT_EQ(rewards, GetParam().rewards);
}

const RewardedEnding kEndings[] = {
    {"Finished", [](SimulatedAdNetwork& n) { n.Finish(); }, 1},
    {"PlayedOut",
     [](SimulatedAdNetwork& n) {
         // 300 frames of 1/60 s are exactly the 5 s length, so the advert ends by time alone, with
         // no call to Finish.
         for (int i = 0; i < 300; ++i) n.Update(Seconds(1.0 / 60));
     },
     1},
    {"ClosedEarly",
     [](SimulatedAdNetwork& n) {
         n.Update(Seconds(4.9));
         n.Close();
     },
     0},
    {"ClosedThenFinished",
     [](SimulatedAdNetwork& n) {
         // Closing gives up the reward, and the Finish after it finds no advert to complete.
         n.Close();
         n.Finish();
     },
     0},
    {"AlmostWatched",
     [](SimulatedAdNetwork& n) {
         // 0.01 s short of the end the advert is still showing, and closing it then pays nothing:
         // the length is not rounded.
         n.Update(Seconds(4.99));
         EXPECT_TRUE(n.screen().rewardedShowing);
         n.Close();
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Endings, RewardedAdvert, ::testing::ValuesIn(kEndings),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SimulatedAds, ARewardedAdvertThatIsNotReadyNeverPays) {
    net.SetReady(AdKind::Rewarded, false);
    net.showRewarded(Pay(), "AddingCoins");
    EXPECT_FALSE(net.screen().rewardedShowing);
    EXPECT_FALSE(net.Finish());
    EXPECT_EQ(rewards, 0);
}

TEST_F(SimulatedAds, TheRewardMayAskForTheNextAdvert) {
    net.showRewarded(
        [this] {
            // The callback asks for a new advert while Finish is still running. The finished one
            // has to be off the screen before the callback is called, or the new request would
            // count as covering it and only be logged.
            ++rewards;
            net.showRewarded(Pay(), "again");
        },
        "first");
    EXPECT_TRUE(net.Finish());
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(net.screen().rewardedShowing);
    EXPECT_EQ(net.screen().placement, "again");
    EXPECT_TRUE(net.Finish());
    EXPECT_EQ(rewards, 2);
}

TEST_F(SimulatedAds, BannerAndMediumRectangleShowAndHideRepeatedly) {
    net.showBanner();
    // The second call of each pair finds the banner already as asked and leaves it so.
    net.showBanner();
    EXPECT_TRUE(net.screen().bannerVisible);
    net.hideBanner();
    net.hideBanner();
    EXPECT_FALSE(net.screen().bannerVisible);
    net.showMediumRect();
    EXPECT_TRUE(net.screen().mediumRectVisible);
    net.hideMediumRect();
    EXPECT_FALSE(net.screen().mediumRectVisible);
}

TEST(AdLinks, AreBuiltFromTheSettingsWithTheIdEncoded) {
    AdSettings s;
    // This host ends in a slash and the one passed to StorePageLink below does not; both must give
    // a link with a single slash before the path.
    s.storeHost = "https://shop.example/";
    s.applicationId = "com.example.game";
    // The space and the ampersand have to be encoded, because a bare "&" would end the id and
    // begin another query parameter.
    s.developerId = "Maker & Sons";
    SimulatedAdNetwork net(s);
    EXPECT_EQ(net.rateUsLink(), "https://shop.example/store/apps/details?id=com.example.game");
    EXPECT_EQ(net.moreGamesLink(), "https://shop.example/store/apps/developer?id=Maker%20%26%20Sons");
    EXPECT_EQ(StorePageLink("https://s.example", "a=b#c"),
              "https://s.example/store/apps/details?id=a%3Db%23c");
}

TEST(AdLinks, ThePrivacyPageGoesThroughTheWebOpener) {
    AdSettings s;
    s.privacyPolicyUrl = "https://maker.example/privacy";
    SimulatedAdNetwork net(s);
    std::vector<std::string> opened;
    net.visitPrivacyPolicy();  // no opener yet: a message, no crash
    net.SetWebOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    net.visitPrivacyPolicy();
    // Exactly one page was opened: the call made before there was an opener is not kept and
    // replayed later.
    EXPECT_EQ(opened, std::vector<std::string>{"https://maker.example/privacy"});
}

TEST(AdConsent, FollowsTheGateAndKeepsTheChildDirectedSettings) {
    SimulatedAdNetwork net;
    EXPECT_FALSE(net.policyAccepted());
    EXPECT_TRUE(net.childDirected());
    EXPECT_EQ(net.contentRating(), ContentRating::G);
    // The rating and the child-directed flag are changed before consent, to show that accepting
    // the policy and starting the networks do not put the defaults back.
    net.SetContentRating(ContentRating::T);
    net.SetChildDirected(false);
    net.acceptPolicy();
    net.initializeNetworks();
    EXPECT_TRUE(net.policyAccepted());
    EXPECT_TRUE(net.networksInitialized());
    EXPECT_EQ(net.contentRating(), ContentRating::T);
    EXPECT_FALSE(net.childDirected());

    AdSettings earlier;
    earlier.policyAccepted = true;
    // Consent given in an earlier session arrives through the settings and holds without another
    // acceptPolicy call.
    EXPECT_TRUE(SimulatedAdNetwork(earlier).policyAccepted());
}

}  // namespace
}  // namespace cc
