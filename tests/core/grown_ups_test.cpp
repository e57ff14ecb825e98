// The grown-ups' settings, play summary and progress reset, on a key store of their own.
#include "core/grown_ups.h"

#include <gtest/gtest.h>

#include <climits>

#include "ads/adverts.h"
#include "core/keys.h"
#include "kit/effects.h"
#include "platform/runtime.h"
#include "platform/services/services.h"

namespace {

using game::grownups::Totals;
namespace gu = game::grownups;

TEST(NumberInWords, ReadsAsAGrownUpWritesIt) {
    // Zero to ninety-nine are spelled out, with a hyphen only where there are both tens and ones:
    // 47 has one, 80 does not. 100 and -3 lie outside that range and come back as digits.
    const std::pair<int, const char*> cases[] = {{0, "zero"},          {7, "seven"},         {13, "thirteen"},
                                                 {20, "twenty"},       {21, "twenty-one"},   {47, "forty-seven"},
                                                 {80, "eighty"},       {99, "ninety-nine"},  {100, "100"},
                                                 {-3, "-3"}};
    for (const auto& [n, words] : cases) EXPECT_EQ(gu::NumberInWords(n), words) << n;
}

TEST(GrownUpSettings, AbsentValuesAreTheDefaultsAndEditedOnesAreBroughtIntoRange) {
    cc::KeyStore keys = cc::KeyStore::InMemory();
    gu::Settings s = gu::ReadSettings(keys);
    EXPECT_EQ(s.soundVolume, 1.0f);
    EXPECT_EQ(s.musicVolume, 0.6f);
    EXPECT_FALSE(s.calmMotion);
    EXPECT_EQ(s.playLimitMinutes, 0);
    // Volumes are brought to the nearest end of 0 to 1, so 7 reads as 1 and -1 as 0. Any such
    // nonzero switch value as 5 reads as on. A play limit that is not offered falls back to 0 and
    // not to a neighbouring limit.
    keys.SetFloat(game::keys::kSoundVolume, 7.0f);
    keys.SetFloat(game::keys::kMusicVolume, -1.0f);
    keys.SetInt(game::keys::kCalmMotion, 5);
    keys.SetInt(game::keys::kPlayLimit, 20);  // not a limit the corner offers
    s = gu::ReadSettings(keys);
    EXPECT_EQ(s.soundVolume, 1.0f);
    EXPECT_EQ(s.musicVolume, 0.0f);
    EXPECT_TRUE(s.calmMotion);
    EXPECT_EQ(s.playLimitMinutes, 0);
    // Unlike 20 above, 45 is an offered limit and comes back unchanged.
    gu::WriteSettings(keys, {.soundVolume = 0.3f, .musicVolume = 0.9f, .calmMotion = false, .playLimitMinutes = 45});
    s = gu::ReadSettings(keys);
    EXPECT_EQ(s.soundVolume, 0.3f);
    EXPECT_EQ(s.playLimitMinutes, 45);
}

TEST(PlaySummary, KeepsSevenDaysAndStartsAReusedSlotAfresh) {
    cc::KeyStore keys = cc::KeyStore::InMemory();
    // Days are plain running numbers, so adding 7 gives the same weekday a week later.
    const int monday = 20810;
    gu::Record(keys, monday, {.finished = 2, .coins = 30, .seconds = 600});
    // A second record for a day adds to the first: 2 + 1 finished and 600 + 60 seconds, with the
    // 30 coins kept.
    gu::Record(keys, monday, {.finished = 1, .seconds = 60});
    gu::Record(keys, monday + 1, {.coins = 5});
    EXPECT_EQ(gu::Day(keys, monday), (Totals{3, 30, 660}));
    EXPECT_EQ(gu::Day(keys, monday + 1), (Totals{0, 5, 0}));
    EXPECT_EQ(gu::Day(keys, monday + 2), Totals{});
    EXPECT_EQ(gu::Week(keys, monday + 1), (Totals{3, 35, 660}));
    // Six days on, Monday is still in the week; seven days on it has left it.
    EXPECT_EQ(gu::Week(keys, monday + 6), (Totals{3, 35, 660}));
    // The week ends on the day given and reaches back six more, here from monday + 1, so only that
    // day's five coins are left.
    EXPECT_EQ(gu::Week(keys, monday + 7), (Totals{0, 5, 0}));
    // A week later Monday's slot serves the new Monday: the old counts are not carried into it.
    gu::Record(keys, monday + 7, {.finished = 1});
    EXPECT_EQ(gu::Day(keys, monday + 7), (Totals{1, 0, 0}));
    EXPECT_EQ(gu::Day(keys, monday), Totals{});
    // Counts stay at the top of the int range rather than wrap.
    gu::Record(keys, monday + 7, {.coins = INT_MAX});
    gu::Record(keys, monday + 7, {.coins = 10});
    EXPECT_EQ(gu::Day(keys, monday + 7).coins, INT_MAX);
    // This week begins at monday + 2, so the five coins of monday + 1 are outside it and the full
    // day stands alone.
    EXPECT_EQ(gu::Week(keys, monday + 8).coins, INT_MAX);
}

TEST(ProgressReset, ClearsTheChildsProgressAndKeepsSettingsSummaryAgeAndConsent) {
    cc::KeyStore keys = cc::KeyStore::InMemory();
    // Progress is stored under named keys and under plain strings, and the reset has to reach both
    // kinds.
    const char* progress[] = {game::keys::kTotalCoins, game::keys::kBabyBath, game::keys::kGiftToy,
                              game::keys::kFoodLock1, "isBathStar", "Diaper3"};
    for (const char* k : progress) keys.SetInt(k, 1);
    const char* kept[] = {game::keys::kAge, game::ads::kConsentKey, game::keys::kAppRate,
                          game::keys::kRatePopupCount, game::keys::kPlayLimit, game::keys::kCalmMotion};
    for (const char* k : kept) keys.SetInt(k, 1);
    gu::Record(keys, 20810, {.finished = 4});
    gu::ResetProgress(keys);
    // The keys must be gone, not merely set to zero.
    for (const char* k : progress) EXPECT_FALSE(keys.Has(k)) << k;
    for (const char* k : kept) EXPECT_EQ(keys.GetInt(k), 1) << k;
    EXPECT_EQ(gu::Day(keys, 20810).finished, 4);
}

}  // namespace

// Calm motion: the hints that bob and the buttons that wobble keep still; without it they move.
TEST(CalmMotion, KeepsBobbingHintsAndWobblesStill) {
    for (bool calm : {false, true}) {
        // Each pass has a runtime and key store of its own, and the setting is stored before the
        // effects are added, so they find it whenever they first read it.
        cc::Runtime rt{cc::RuntimeConfig{}};
        rt.services().keys->SetInt(game::keys::kCalmMotion, calm ? 1 : 0);
        cc::Object& arrow = rt.world().Create("Arrow");
        arrow.Add<game::DownArrowEffect>();
        cc::Object& button = rt.world().Create("Button");
        button.Add<game::ButtonEffect>();
        for (int i = 0; i < 20; ++i) rt.Step();
        // Both objects start at zero, so an exact comparison is enough: in calm motion the effect
        // must not shift them even slightly in the 20 frames, a third of a second.
        bool moved = arrow.worldPosition().y != 0.0f;
        bool wobbled = button.localRotation().z != 0.0f;
        EXPECT_EQ(moved, !calm) << "calm " << calm;
        EXPECT_EQ(wobbled, !calm) << "calm " << calm;
    }
}
