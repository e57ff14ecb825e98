// Achievements: the list file's checks, reporting and unlocking, the panel's fill and claims, the notices'
// order, the reward screens' reports, and progress that outlives the run.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "achievements/achievement_list.h"
#include "achievements/achievement_manager.h"
#include "achievements/achievement_updater.h"
#include "achievements/rgf.h"
#include "kit/activity_events.h"
#include "kit/wallet.h"
#include "platform/runtime.h"
#include "platform/scene/value.h"
#include "platform/services/services.h"
#include "support/scene_test.h"

namespace {

using game::AchievementManager;
using game::AchievementUpdater;
using game::RGF_GameData;
using game::RGF_GlobalConstant;

// The list file -------------------------------------------------------------------------------------------

cc::Value Parse(const std::string& json) {
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return one.
    cc::Value v;
    std::string error;
    EXPECT_TRUE(cc::Value::FromJson(json, v, error)) << error;
    return v;
}

std::string Entry(const std::string& extra, const std::string& key = "bath",
                  const std::string& name = "Bath Time") {
    // The text of extra goes in right after the target, so it must bring its own leading comma.
    // The 5 is the only one in the default entry, which lets a case below find and replace it.
    return R"({"Key": ")" + key + R"(", "Name": ")" + name +
           R"(", "IconIncomplete": "a", "IconComplete": "b", "TargetProgress": 5)" + extra + "}";
}

TEST(AchievementList, AGoodEntryReadsWithItsReportsAndDefaults) {
    std::vector<game::Achievement> list;
    std::vector<std::string> errors;
    // No checks are passed here, so the scene names are taken as they are. The streamed
    // errors.front() is evaluated only when the read fails, which matters because errors is empty
    // on success.
    ASSERT_TRUE(game::ReadAchievementList(
        Parse(R"({"achievements": [)" +
              Entry(R"(, "reportedBy": {"rewardScreens": ["BathScene"], "progress": 2.5})") + "," +
              Entry("", "dress", "Stylist") + "]}"),
        "list", list, errors))
        << errors.front();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].TargetProgress, 5);
    EXPECT_FLOAT_EQ(list[0].progressPerReward, 2.5f);
    EXPECT_TRUE(list[0].CountsRewardScreenOf("BathScene"));
    EXPECT_FALSE(list[0].CountsRewardScreenOf("BabyDressing"));
    EXPECT_TRUE(list[1].rewardScreens.empty());
}

TEST(AchievementList, MistakesRefuseTheWholeListWithTheEntryNamed) {
    // The field says holds a part of the first error, not the whole text, so the wording around it
    // can change without breaking a case.
    struct Case {
        const char* what;
        std::string entries;
        const char* says;
    };
    // Besides its progress under Key, an achievement takes the store keys Key + "unlock" and "is"
    // + Name. That is why two entries named Bath Time collide on 'isBath Time' although their keys
    // differ, and why an entry with the key bathunlock collides with the unlock key of bath.
    const Case cases[] = {
        {"a target of 0",
         R"({"Key": "k", "Name": "N", "IconIncomplete": "a", "IconComplete": "b", "TargetProgress": 0})",
         "'TargetProgress' must be a number above 0"},
        {"a negative target", Entry("").replace(Entry("").find("5"), 1, "-3"), "'TargetProgress' must be"},
        {"no target", R"({"Key": "k", "Name": "N", "IconIncomplete": "a", "IconComplete": "b"})",
         "'TargetProgress' is missing"},
        {"no key", R"({"Name": "N", "IconIncomplete": "a", "IconComplete": "b", "TargetProgress": 1})",
         "'Key' is missing"},
        {"two achievements on one key", Entry("") + "," + Entry("", "bath", "Other"),
         "store key 'bath' is already used"},
        {"a claim key shared", Entry("") + "," + Entry("", "other", "Bath Time"), "store key 'isBath Time'"},
        {"a progress key that is another's unlock key", Entry("") + "," + Entry("", "bathunlock", "X"),
         "store key 'bathunlock'"},
        {"an unknown field", Entry(R"(, "Target": 3)"), "unknown field 'Target'"},
        {"a report of nothing", Entry(R"(, "reportedBy": {"rewardScreens": ["S"], "progress": 0})"),
         "'reportedBy.progress' must be"},
        {"a scene not in the build list", Entry(R"(, "reportedBy": {"rewardScreens": ["Nowhere"]})"),
         "names 'Nowhere', which is not in the build list"},
        {"an icon that is no sprite", Entry("").replace(Entry("").find("\"b\""), 3, "\"nope\""),
         "the icon 'nope' is no sprite"},
    };
    game::AchievementChecks checks;
    // These stand in for the build list and the sprites: S is the only known scene, and every
    // sprite but nope exists. A case that uses another scene name is refused for that.
    checks.sceneKnown = [](std::string_view s) { return s == "S"; };
    checks.spriteKnown = [](std::string_view s) { return s != "nope"; };
    for (const Case& c : cases) {
        // The list starts with one entry so that the size check at the end can tell an untouched
        // list from one that was cleared or partly filled.
        std::vector<game::Achievement> list = {game::Achievement{}};
        std::vector<std::string> errors;
        EXPECT_FALSE(game::ReadAchievementList(Parse(R"({"achievements": [)" + c.entries + "]}"), "list",
                                               list, errors, checks))
            << c.what;
        // Must stop the test when it fails, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_NE(errors.front().find(c.says), std::string::npos) << c.what << ": " << errors.front();
        EXPECT_NE(errors.front().find("list: achievement"), std::string::npos) << c.what;
        EXPECT_EQ(list.size(), 1u) << c.what << ": a refused list leaves the old one";
    }
}

TEST(AchievementList, NumbersShowAsThePanelWritesThem) {
    EXPECT_EQ(game::NumberText(10), "10");
    EXPECT_EQ(game::NumberText(2.5f), "2.5");
    EXPECT_EQ(game::NumberText(0.1f), "0.1");
    EXPECT_EQ(game::NumberText(0), "0");
}

TEST(AchievementList, ABrokenListLeavesNoAchievementsAndReportsOnlyStore) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("achievement_list_" + std::to_string(::getpid()));
    fs::create_directories(root / "assets");
    for (const char* text :
         {R"({"achievements": [{"Key": "bath", "TargetProgress": 0}]})", "{not json", ""}) {
        if (*text)
            std::ofstream(root / "assets" / "achievements.json") << text;
        else
            fs::remove(root / "assets" / "achievements.json");
        // The registry is static and outlives the Runtime, so each round has to forget it before
        // the next Runtime reads the file.
        AchievementManager::ForgetRegistry();
        cc::Runtime rt(cc::RuntimeConfig{.root = root.string()});
        EXPECT_TRUE(AchievementManager::Registered().empty()) << text;
        AchievementUpdater::Add("bath", 10);
        // Exactly 10 in each round also shows that no round sees the progress stored by the one
        // before.
        EXPECT_FLOAT_EQ(RGF_GameData::GetAchievementProgressData("bath"), 10) << text;
        EXPECT_FALSE(rt.services().keys->Has("bathunlock")) << text;
        EXPECT_EQ(AchievementManager::CountWaitingRewards(), 0) << text;
    }
    AchievementManager::ForgetRegistry();
    fs::remove_all(root);
}

// Reporting, in the hub of the real game --------------------------------------------------------------------

class Achievements : public cctest::SceneTest {
  protected:
    void SetUp() override {
        // Has to come before Start: the registry is static, so one left by an earlier test in this
        // process could otherwise still be in use.
        AchievementManager::ForgetRegistry();
        Start("SelectionScene");
    }
    float Progress(const std::string& key) { return RGF_GameData::GetAchievementProgressData(key); }
    int Int(const std::string& key) { return rt.services().keys->GetInt(key); }
    bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
    std::string Text(const std::string& path) { return Obj(path).text->text; }
    // Steps 60 frames per second. Rounding, not truncating, keeps a product just below a whole
    // number from losing a frame: 2.2 s is 132 frames.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    void OpenPanel() {
        Obj("Canvas/Achievements Button").Get<game::AchivementButton>()->OpenPanel();
        Frames(2);
    }
    // Rows count from 1 in the order of the list file: Row(1) is the bath and Row(2) is the dress
    // achievement.
    std::string Row(int n) { return "Canvas/AchievementsPanel/Drop/Board/Rows/Row" + std::to_string(n); }
    AchievementUpdater* Updater() { return AchievementUpdater::Instance.get(); }
    const std::string kUpdate = "AchievementUpdater/UpdateNotice";
    const std::string kUnlock = "AchievementUpdater/UnlockNotice";
};

TEST_F(Achievements, ReachingTheTargetExactlyUnlocksInThatReport) {
    // The target is 50, so 40 + 10 lands exactly on it; a comparison that asks for more than the
    // target would fail here.
    rt.services().keys->SetFloat("bath", 40);
    AchievementUpdater::Add("bath", 10);
    EXPECT_FLOAT_EQ(Progress("bath"), 50);
    EXPECT_EQ(Int("bathunlock"), 1);
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 1);
    EXPECT_TRUE(Active(kUnlock));
    EXPECT_EQ(Text(kUnlock + "/Text"), "bath is Unlocked");
    Frames(1);
    EXPECT_TRUE(Active("Canvas/Achievements Button/Badge"));
    EXPECT_EQ(Text("Canvas/Achievements Button/Badge/Count"), "1");

    // Later reports only grow the progress: no second unlock, no second count on the badge, no notice.
    Seconds(2.5f);
    AchievementUpdater::Add("bath", 10);
    EXPECT_FLOAT_EQ(Progress("bath"), 60);
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 1);
    EXPECT_FALSE(Active(kUnlock));
    // Eight frames are about 0.13 s, past the 0.1 s after which a waiting update is taken, so a
    // queued notice would be showing by now.
    Frames(8);
    EXPECT_FALSE(Active(kUpdate));
}

TEST_F(Achievements, ReportsThatNameNoAchievementOrNothingAreKeptOrRefused) {
    AchievementUpdater::Add("nosuch", 100);
    EXPECT_FLOAT_EQ(Progress("nosuch"), 100) << "kept in the store";
    EXPECT_FALSE(rt.services().keys->Has("nosuchunlock"));
    Frames(10);
    EXPECT_FALSE(Active(kUpdate));
    EXPECT_FALSE(Active(kUnlock));

    // Zero and negatives fail a plain sign check, but NaN compares false with everything and
    // infinity is above 0, so both need a check of their own.
    for (float bad :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        AchievementUpdater::Add("dress", bad);
        // Asks whether the key exists, because a progress of 0 would look the same whether the
        // report was refused or stored.
        EXPECT_FALSE(rt.services().keys->Has("dress")) << bad;
    }
}

TEST_F(Achievements, AReportBeforeAnyPanelOpensStillUnlocks) {
    // The registry comes from the list file, not from the first panel fill.
    EXPECT_FALSE(Active("Canvas/AchievementsPanel"));
    // The target is 3, so this one report takes the progress from 0 to an unlock.
    AchievementUpdater::Add("dress", 3);
    EXPECT_EQ(Int("dressunlock"), 1);
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 1);
}

TEST_F(Achievements, TwoReportsShowTwoNoticesInOrderTwoSecondsApart) {
    AchievementUpdater::Add("bath", 10);
    AchievementUpdater::Add("dress", 1);
    EXPECT_EQ(Updater()->dictionaryToQue.size(), 2u) << "both wait; the first is taken 0.1 s from now";
    EXPECT_TRUE(Updater()->playing);
    // The first notice shows from 0.1 s to 2.1 s and the second from 2.2 s to 4.2 s. The checks
    // fall at 0.2, 2.0, 2.3 and 4.4 s, which puts them on either side of each change.
    Seconds(0.2f);
    ASSERT_TRUE(Active(kUpdate));
    EXPECT_EQ(Text(kUpdate + "/Title"), "bath");
    EXPECT_EQ(Text(kUpdate + "/Before"), "0");
    EXPECT_EQ(Text(kUpdate + "/Adding"), "+10");
    Seconds(1.8f);
    EXPECT_EQ(Text(kUpdate + "/Title"), "bath");
    Seconds(0.3f);
    ASSERT_TRUE(Active(kUpdate));
    EXPECT_EQ(Text(kUpdate + "/Title"), "dress");
    EXPECT_EQ(Text(kUpdate + "/Adding"), "+1");
    Seconds(2.1f);
    EXPECT_FALSE(Active(kUpdate));
    EXPECT_FALSE(Updater()->playing);
}

TEST_F(Achievements, AnUnlockClosingDoesNotCutAShowingUpdateShort) {
    // With a target of 3, a stored 2 makes the single point reported later an unlock, while the
    // other reports stay plain updates.
    rt.services().keys->SetFloat("dress", 2);
    AchievementUpdater::Add("bath", 10);  // shows from 0.1 s to 2.1 s
    Seconds(1.0f);
    AchievementUpdater::Add("dress", 1);  // an unlock: 1.0 s to 3.0 s
    AchievementUpdater::Add("chef", 1);   // next: 2.2 s to 4.2 s
    AchievementUpdater::Add("feed", 1);   // then this one
    // Now at 2.4 s: the chef notice has followed the bath one although the unlock is still up, so
    // unlocks take no turn in the queue of updates.
    Seconds(1.4f);
    ASSERT_TRUE(Active(kUpdate));
    EXPECT_EQ(Text(kUpdate + "/Title"), "chef");
    Seconds(0.9f);  // the unlock has closed; the chef notice keeps its full 2 s
    EXPECT_FALSE(Active(kUnlock));
    EXPECT_EQ(Text(kUpdate + "/Title"), "chef");
    // Now at 4.5 s, after the chef notice ended at 4.2 s and the next one was taken.
    Seconds(1.2f);
    EXPECT_EQ(Text(kUpdate + "/Title"), "feed");
}

TEST_F(Achievements, UnlocksInARowEachGetTheirNotice) {
    // Both achievements are put one point short of their target, so the two reports unlock them in
    // the same frame.
    rt.services().keys->SetFloat("dress", 2);
    rt.services().keys->SetFloat("feed", 2);
    AchievementUpdater::Add("dress", 1);
    AchievementUpdater::Add("feed", 1);
    EXPECT_EQ(Text(kUnlock + "/Text"), "dress is Unlocked");
    // The first unlock notice runs for 2 s from the report, so at 2.2 s the second must have
    // replaced it instead of being dropped or overwriting it at once.
    Seconds(2.2f);
    ASSERT_TRUE(Active(kUnlock));
    EXPECT_EQ(Text(kUnlock + "/Text"), "feed is Unlocked");
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 2);
}

TEST_F(Achievements, EveryRewardScreenReportsForTheAchievementsThatNameItsScene) {
    // Sends the event directly, without playing an activity. The bath entry counts 10 for this
    // scene, the dress entry does not name it and so stays at 0.
    game::kit::RewardScreenShown("BathScene");
    EXPECT_FLOAT_EQ(Progress("bath"), 10);
    EXPECT_FLOAT_EQ(Progress("helper"), 1) << "'*' counts every activity";
    EXPECT_FLOAT_EQ(Progress("dress"), 0);
    game::kit::RewardScreenShown("PressingScene2");
    EXPECT_FLOAT_EQ(Progress("chores"), 1);
    EXPECT_FLOAT_EQ(Progress("helper"), 2);
}

TEST_F(Achievements, LevelUpReportsTenToTheBath) {
    Obj("Canvas/Achievements Button").Get<game::AchivementButton>()->LevelUp();
    EXPECT_FLOAT_EQ(Progress("bath"), 10);
}

// The panel
// ---------------------------------------------------------------------------------------------------

TEST_F(Achievements, ThePanelShowsEachAchievementAndItsState) {
    // Written straight to the store, past AchievementUpdater::Add, so no report has unlocked
    // anything and the panel has to work out each state from the progress alone.
    rt.services().keys->SetFloat("bath", 20);
    rt.services().keys->SetFloat("dress", 3);
    OpenPanel();
    EXPECT_EQ(Text(Row(1) + "/Name"), "Bath Time");
    EXPECT_EQ(Text(Row(1) + "/Current"), "20");
    EXPECT_EQ(Text(Row(1) + "/Target"), "50");
    // 20 of 50 is 0.4 of the bar.
    EXPECT_FLOAT_EQ(Obj(Row(1) + "/Bar/Fill").image->fillAmount, 0.4f);
    EXPECT_TRUE(Active(Row(1) + "/Reward"));
    EXPECT_FALSE(Active(Row(1) + "/Claim"));
    EXPECT_EQ(Obj(Row(1) + "/Icon").image->resource, "achievements/bath_off");
    EXPECT_TRUE(Active(Row(2) + "/Claim"));
    EXPECT_FALSE(Active(Row(2) + "/Reward"));
    EXPECT_EQ(Obj(Row(2) + "/Icon").image->resource, "achievements/dress");
    EXPECT_EQ(Text(Row(2) + "/Current"), "3");
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 1);

    // Reopening counts the waiting reward once, not once per fill.
    Obj("Canvas/AchievementsPanel").Get<AchievementManager>()->Close();
    Frames(1);
    OpenPanel();
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 1);
}

TEST_F(Achievements, AClaimPaysTwentyOnceAndStaysClaimed) {
    rt.services().keys->SetFloat("dress", 3);
    rt.services().keys->SetInt("TotalCoins", 5);
    OpenPanel();
    auto* row = Obj(Row(2)).Get<game::AchievementItem>();
    row->ClaimBtn();
    // The 5 coins stored above plus the 20 of the reward; starting above 0 shows that the claim
    // adds to the purse and does not set it.
    EXPECT_EQ(game::kit::Coins(), 25);
    EXPECT_EQ(Int("isLittle Stylist"), 1);
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 0);
    EXPECT_FALSE(Active(Row(2) + "/Claim"));
    EXPECT_TRUE(Active(Row(2) + "/Claimed"));
    row->ClaimBtn();  // a second tap, or a bound call, pays nothing
    EXPECT_EQ(game::kit::Coins(), 25);

    // Claiming goes by the achievement's own name, not by what the label shows.
    Obj(Row(2) + "/Name").text->text = "Something else";
    // Closing and opening fills the rows again from the store. If the claim were looked up by the
    // label, the key would not be found and the row would offer its reward a second time.
    Obj("Canvas/AchievementsPanel").Get<AchievementManager>()->Close();
    Frames(1);
    OpenPanel();
    EXPECT_TRUE(Active(Row(2) + "/Claimed"));
    EXPECT_FALSE(Active(Row(2) + "/Claim"));
    EXPECT_EQ(RGF_GlobalConstant::notificationCount, 0);
    EXPECT_EQ(Obj(Row(2) + "/Icon").localPosition(), game::AchievementItem::kClaimedIconPosition);
}

TEST_F(Achievements, AnIncompleteRowPaysNothing) {
    // Half a point under the target of 50, so a comparison of rounded numbers would wrongly pay.
    // ClaimBtn is called directly because the row's own check has to hold even when the button is
    // not showing.
    rt.services().keys->SetFloat("bath", 49.5f);
    OpenPanel();
    Obj(Row(1)).Get<game::AchievementItem>()->ClaimBtn();
    EXPECT_EQ(game::kit::Coins(), 0);
    EXPECT_FALSE(rt.services().keys->Has("isBath Time"));
}

TEST_F(Achievements, FewerRowsThanAchievementsAreMadeUpFromTheLast) {
    auto* panel = Obj("Canvas/AchievementsPanel").Get<AchievementManager>();
    // Row 3 is hidden and then dropped from the list, which leaves row 2 as the last one to copy
    // from.
    Obj(Row(3)).SetActive(false);
    panel->achievementsRows.resize(2);
    OpenPanel();
    ASSERT_EQ(panel->AchivementObjGenrated.size(), AchievementManager::Registered().size());
    cc::Object* last = panel->AchivementObjGenrated.back().get();
    ASSERT_NE(last, nullptr);
    // The copy's name reference has to point to its own child. If it still pointed to the label of
    // row 2, filling the copy would overwrite that row's text.
    EXPECT_EQ(last->FindChild("Name"), last->Get<game::AchievementItem>()->name.id)
        << "a copy has its own parts";
    EXPECT_EQ(cc::ObjectRef(last->FindChild("Name"))->text->text, "Super Helper");
    // Each made-up row sits 140 below the one before, and the last is the fourth after row 2, so
    // it is 560 lower.
    EXPECT_FLOAT_EQ(last->localPosition().y, Obj(Row(2)).localPosition().y - 4 * 140);
}

// Across scene changes and runs
// -------------------------------------------------------------------------------

TEST_F(Achievements, TheReporterOutlivesTheSceneAndStaysTheOnlyOne) {
    AchievementUpdater* first = Updater();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(rt.scenes().LoadScene("MainMenu"));
    Frames(3);
    // Comparing pointers shows that the same component survived the load; a new one put in its
    // place would fail.
    EXPECT_EQ(Updater(), first);
    int reporters = 0;
    // Each object with a reporter adds 1, so a second one brought in by a scene would show up in
    // the count.
    rt.world().ForEach([&](cc::Object& o) { reporters += o.Get<AchievementUpdater>() != nullptr; });
    EXPECT_EQ(reporters, 1);
    AchievementUpdater::Add("bath", 10);
    Seconds(0.2f);
    EXPECT_TRUE(Active(kUpdate)) << "notices show over any scene";
}

TEST(AchievementsAcrossRuns, ProgressUnlocksAndClaimsOutliveARestart) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("achievements_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since stored progress would
    // add to the amounts expected below.
    fs::remove_all(dir);
    // Each call is one run of the game: a new Runtime on the same data folder, with the static
    // registry forgotten as a new process would have it. The Runtime is gone when the lambda
    // returns, so only what reached the folder carries over. A failed ASSERT leaves just this
    // lambda, and the later runs still go ahead.
    auto run = [&](const std::function<void(cc::Runtime&)>& play) {
        AchievementManager::ForgetRegistry();
        cc::Runtime rt(cc::RuntimeConfig{.root = CC_SOURCE_DIR, .dataDir = dir.string()});
        std::string error;
        ASSERT_TRUE(rt.scenes().LoadBuildList(error)) << error;
        ASSERT_TRUE(rt.scenes().LoadScene("SelectionScene"));
        for (int i = 0; i < 3; ++i) rt.Step();
        play(rt);
    };
    run([](cc::Runtime&) {
        // 3 reaches the target of the dress achievement, while 10 of 50 leaves the bath open, so
        // the next run finds one reward waiting and one partial progress.
        AchievementUpdater::Add("dress", 3);
        AchievementUpdater::Add("bath", 10);
    });
    run([](cc::Runtime& rt) {
        EXPECT_EQ(RGF_GlobalConstant::notificationCount, 1)
            << "the badge counts the waiting reward of the last run";
        EXPECT_FLOAT_EQ(RGF_GameData::GetAchievementProgressData("bath"), 10);
        // The panel has to be opened and stepped first, so that its rows are filled before the
        // claim on row 2.
        rt.world().FindPath("Canvas/Achievements Button")->Get<game::AchivementButton>()->OpenPanel();
        rt.Step();
        rt.world()
            .FindPath("Canvas/AchievementsPanel/Drop/Board/Rows/Row2")
            ->Get<game::AchievementItem>()
            ->ClaimBtn();
    });
    run([](cc::Runtime& rt) {
        EXPECT_EQ(RGF_GlobalConstant::notificationCount, 0);
        // The store began without coins, so 20 is the one claim of the run before, paid once and
        // kept.
        EXPECT_EQ(game::kit::Coins(), 20);
        rt.world().FindPath("Canvas/Achievements Button")->Get<game::AchivementButton>()->OpenPanel();
        rt.Step();
        EXPECT_TRUE(rt.world()
                        .FindPath("Canvas/AchievementsPanel/Drop/Board/Rows/Row2/Claimed")
                        ->activeInHierarchy());
    });
    fs::remove_all(dir);
}

}  // namespace
