// The front door on the real scene files: build order, the hub's table, the age gate, the main menu's
// sound switch, the loading screens and the advert overlay, on the headless clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ads/loading_ads.h"
#include "core/age_select.h"
#include "core/game_manager.h"
#include "core/loading_handler.h"
#include "core/main_menu.h"
#include "core/placeholder.h"
#include "core/selection_scene.h"
#include "core/startup.h"
#include "platform/media/media.h"
#include "platform/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace {

/// A fresh run over the game's own scenes.
class FrontDoor : public ::testing::Test {
  protected:
    // The GameManager is one instance shared by the whole process, so it is reset before each
    // test. The build list has to be read before Load can ask for a scene by name.
    void SetUp() override {
        game::GameManager::ResetForNewRun();
        std::string error;
        ASSERT_TRUE(rt.scenes().LoadBuildList(error)) << error;
    }
    void Load(const std::string& scene) {
        ASSERT_TRUE(rt.scenes().LoadScene(scene));
        // A requested scene is not current at once; the two frames let the switch happen and the
        // new scene begin. Tests that count time start two frames in.
        Frames(2);
        ASSERT_EQ(rt.scenes().currentName(), scene);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step();
    }
    // Sixty frames make a second, and the added half rounds to the nearest frame: 2.45 s gives 147
    // frames, 0.1 s gives 6.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    cc::Object& Obj(const std::string& path) {
        cc::Object* o = rt.world().FindPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Placements in the order they were requested, so back() is the latest one.
    std::vector<std::string> Interstitials() {
        std::vector<std::string> out;
        for (const auto& r : rt.services().simulatedAds()->requests())
            if (r.kind == cc::AdKind::Interstitial) out.push_back(r.placement);
        return out;
    }

    cc::Runtime rt{cc::RuntimeConfig{.root = CC_SOURCE_DIR}};
    static game::GameManager& gm() { return game::GameManager::Instance(); }
};

TEST_F(FrontDoor, GameManagerStartsWithItsInitialValues) {
    EXPECT_TRUE(gm().SoundOn);
    EXPECT_TRUE(gm().CHeckForPanels);
    // The hub test below relies on this default: a button outside the table leaves it in place.
    EXPECT_EQ(gm().ScenetoLoad, "MainMenu");
    EXPECT_EQ(gm().SceneCounter, 0);
    EXPECT_EQ(gm().CoinCounter, 0);
    EXPECT_FALSE(gm().pick1);
}

TEST_F(FrontDoor, TheBuildListHoldsEveryActivityAndTheIndicesTheGameLoadsByNumber) {
    // Indices the game uses as numbers are pinned exactly, so inserting a scene ahead of them
    // fails here. Scenes that are loaded by name only need to be present, at whatever index.
    auto& scenes = rt.scenes();
    EXPECT_EQ(scenes.IndexOf("SplashQuillfen"), 0);
    EXPECT_EQ(scenes.IndexOf("SelectionScene"), 2);  // the exit of the activities
    EXPECT_EQ(scenes.IndexOf("Loading"), 4);
    EXPECT_EQ(scenes.IndexOf("PressingScene2"), 5);
    EXPECT_EQ(scenes.IndexOf("HospitalScene"), 8);
    EXPECT_EQ(scenes.IndexOf("DrawingSelection"), 11);  // the colouring screen's exit
    EXPECT_EQ(scenes.IndexOf("MomSpa"), 22);
    EXPECT_EQ(scenes.IndexOf("BagPack"), 25);
    for (std::string_view s : game::ActivityScenes()) EXPECT_GE(scenes.IndexOf(s), 0) << s;
    for (const char* s : {"MainMenu", "MomHairSpa", "BagPacking", "DeliveryScene", "FoldingScene"})
        EXPECT_GE(scenes.IndexOf(s), 0) << s;
}

TEST_F(FrontDoor, HubButtonsOutsideTheTableKeepTheChoiceAndStillOpenTheLoadingScreen) {
    Load("SelectionScene");
    auto* hub = rt.world().FindComponent<game::SelectionScene>();
    ASSERT_NE(hub, nullptr);
    // 13, 19, 23 and 26 are gaps inside the table's range of 1 to 27; 0, 28 and -1 lie beyond its
    // ends.
    for (int unused : {0, 13, 19, 23, 26, 28, -1}) {
        SCOPED_TRACE(unused);
        EXPECT_FALSE(game::ActivitySceneFor(unused));
    }
    // Set to false first, so that the true found afterwards must come from SceneLoad.
    gm().CHeckForPanels = false;
    hub->SceneLoad(23);
    EXPECT_EQ(gm().ScenetoLoad, "MainMenu");
    EXPECT_TRUE(gm().CHeckForPanels);
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "Loading");
}

TEST_F(FrontDoor, EveryHubButtonLeadsThroughTheLoadingScreenToItsActivityAndEveryPlaceholderLeadsHome) {
    for (int button = 1; button <= 27; ++button) {
        auto scene = game::ActivitySceneFor(button);
        // The gaps in the numbering have no activity and are passed over.
        if (!scene) continue;
        SCOPED_TRACE(std::string(*scene));
        Load("SelectionScene");
        rt.world().FindComponent<game::SelectionScene>()->SceneLoad(button);
        Frames(2);
        ASSERT_EQ(rt.scenes().currentName(), "Loading");
        Seconds(7);  // the bar, then the ready state
        rt.world().FindComponent<game::LoadingHandeler_QF>()->LoadNextScene();
        Frames(2);
        ASSERT_EQ(rt.scenes().currentName(), *scene);
        // An activity without a placeholder has passed once its scene is current; only a
        // placeholder has its title and its way home checked.
        if (auto* placeholder = rt.world().FindComponent<game::ActivityPlaceholder>()) {
            EXPECT_EQ(Obj("Canvas/Title").text->text, *scene);
            placeholder->Home();
            Frames(1);
            EXPECT_EQ(rt.scenes().currentName(), "SelectionScene");
        }
    }
}

TEST_F(FrontDoor, CoinLabelsShowAtLeastTwoDigitsAndFollowTheWalletWithinATenthOfASecond) {
    EXPECT_EQ(game::TwoDigits(0), "00");
    EXPECT_EQ(game::TwoDigits(5), "05");
    EXPECT_EQ(game::TwoDigits(123), "123");
    Load("SelectionScene");
    EXPECT_EQ(Obj("Canvas/Coins/starstext").text->text, "00");
    // Only the stored value changes and no label is told, so the hub has to notice it by itself.
    // Six frames are a tenth of a second.
    rt.services().keys->SetInt("TotalCoins", 7);
    Frames(6);
    EXPECT_EQ(Obj("Canvas/Coins/starstext").text->text, "07");
}

TEST_F(FrontDoor, TheAgeLabelShowsTheWholeYearsAndAgreeNeedsMoreThanOne) {
    Load("SplashQuillfen");
    Seconds(4.6);
    cc::Object& gate = Obj("Canvas/AgeGate");
    auto* age = gate.Get<game::AgeSelect>();
    auto* slider = Obj("Canvas/AgeGate/Track").Get<game::UiSlider>();
    ASSERT_TRUE(age && slider);
    // With whole numbers on, the slider could not hold 7.9. The fraction matters here: the label
    // cuts it down to 7 while the stored age keeps it.
    slider->wholeNumbers = false;
    slider->SetValue(7.9f);
    EXPECT_EQ(Obj("Canvas/AgeGate/AgeText").text->text, "7 Year(s) Old");
    EXPECT_TRUE(Obj("Canvas/AgeGate/Agree").button->interactable);
    EXPECT_FLOAT_EQ(rt.services().keys->GetFloat("Age"), 7.9f);
    // Exactly one is the boundary: Agree needs more than that, so it is switched off.
    slider->SetValue(1.0f);
    EXPECT_FALSE(Obj("Canvas/AgeGate/Agree").button->interactable);
    EXPECT_EQ(age->AgeSetting(), cc::ContentRating::G);
    slider->SetValue(12.0f);
    EXPECT_EQ(age->AgeSetting(), cc::ContentRating::PG);
    EXPECT_EQ(rt.services().ads->contentRating(), cc::ContentRating::PG);
}

TEST_F(FrontDoor, TheSoundSwitchSilencesTheWholeGameUntilSwitchedBack) {
    Load("MainMenu");
    auto* menu = rt.world().FindComponent<game::MainMenu>();
    ASSERT_NE(menu, nullptr);
    menu->SoundOnOff();
    EXPECT_FALSE(gm().SoundOn);
    EXPECT_EQ(rt.audio().listenerVolume, 0.0f);
    Load("SelectionScene");
    // The volume belongs to the runtime and not to a scene, so the silence has to outlast the
    // change of scene.
    EXPECT_EQ(rt.audio().listenerVolume, 0.0f);
    Load("MainMenu");
    EXPECT_EQ(Obj("Canvas/sound").image->resource, "crib/Off");
    // Looked up again, because the menu found earlier belonged to the scene that was left.
    rt.world().FindComponent<game::MainMenu>()->SoundOnOff();
    EXPECT_EQ(rt.audio().listenerVolume, 1.0f);
    EXPECT_EQ(Obj("Canvas/sound").image->resource, "crib/On");
}

TEST_F(FrontDoor, LeavingTheHubByHomeLoadsTheMainMenuThenAsksForHomeLoading) {
    Load("SelectionScene");
    rt.world().FindComponent<game::SelectionScene>()->Home();
    // The request is on record as soon as Home returns, while the main menu becomes current one
    // frame later.
    EXPECT_EQ(Interstitials().back(), "HomeLoading");
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "MainMenu");
}

TEST_F(FrontDoor, TheLoadingScreenSwitchesOnceAndItsWaitsIgnoreTheTimeScale) {
    // Chosen before the loading screen is loaded, since the loader takes its sceneName from here.
    gm().ScenetoLoad = "PlayingScene";
    Load("Loading");
    auto* loader = rt.world().FindComponent<game::LoadingHandeler_QF>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->sceneName, "PlayingScene");
    rt.clock().SetTimeScale(0);  // an advert pausing the game must not hold up the screen
    // With the two frames of Load this makes 962 frames, and the next second makes 1022, so the
    // switch must fall between about 16.03 and 17.03 s of real time.
    Seconds(16);
    EXPECT_EQ(rt.scenes().currentName(), "Loading");
    Seconds(1);
    EXPECT_EQ(rt.scenes().currentName(), "PlayingScene");
    EXPECT_EQ(rt.scenes().releaseCount(), 1);
}

TEST_F(FrontDoor, ASecondTriggerOfTheSwitchDoesNothingMore) {
    gm().ScenetoLoad = "MomSpa";
    Load("Loading");
    Seconds(7);
    auto* loader = rt.world().FindComponent<game::LoadingHandeler_QF>();
    ASSERT_NE(loader, nullptr);
    // Both triggers come within one frame, before the held scene has taken over. The release count
    // and the number of banners show whether the second one repeated any of the work.
    loader->LoadNextScene();
    loader->CallToNextScene();
    Frames(1);
    EXPECT_EQ(rt.scenes().currentName(), "MomSpa");
    EXPECT_EQ(rt.scenes().releaseCount(), 1);
    int banners = 0;
    for (const auto& r : rt.services().simulatedAds()->requests()) banners += r.kind == cc::AdKind::Banner;
    EXPECT_EQ(banners, 1);
}

TEST_F(FrontDoor, ACrossPromotionLoadingScreenLoadsNothingAndNeverSwitches) {
    // The process id keeps test processes that run at the same time from sharing the file.
    std::string file =
        (std::filesystem::temp_directory_path() / ("cc-cross-" + std::to_string(::getpid()) + ".json"))
            .string();
    {
        // The stream has a block of its own, so the file is flushed and closed before the scene is
        // read from it.
        std::ofstream out(file);
        out << R"({"objects": [{"name": "Canvas", "canvas": {}, "children": [
                   {"name": "Bar", "size": [100, 10], "image": {"fill": 0.5}},
                   {"name": "Tap", "size": [1920, 1080], "image": {},
                    "button": {"onClick": [{"call": "LoadingHandeler_QF.LoadNextScene"}]},
                    "components": [{"type": "LoadingHandeler_QF", "IsForCrossPromotion": true, "slider": "Canvas/Bar"}]}]}]})";
    }
    gm().ScenetoLoad = "PlayingScene";
    ASSERT_TRUE(rt.scenes().LoadSceneFile(file));
    Frames(2);
    std::filesystem::remove(file);
    auto* loader = rt.world().FindComponent<game::LoadingHandeler_QF>();
    ASSERT_NE(loader, nullptr);
    Seconds(20);
    // The bar was written half full in the file, so any progress would have changed this value.
    EXPECT_EQ(Obj("Canvas/Bar").image->fillAmount, 0.5f);  // no progress shown
    loader->LoadNextScene();
    Frames(2);
    // A scene loaded from a file has no place in the build list and reports -1; a switch to
    // PlayingScene would show its index instead.
    EXPECT_EQ(rt.scenes().currentIndex(), -1);  // still the cross-promotion screen
    EXPECT_EQ(rt.scenes().releaseCount(), 0);
}

TEST_F(FrontDoor, TheStartupBarShowsAWholePercentWithoutASignAndEndsInTheMainMenu) {
    Load("StartLoading");
    // The bar starts at about 3 s and the menu follows at about 5.1 s, so this looks at it partly
    // filled, and two seconds more lead past the end.
    Seconds(3.5);
    const std::string& per = Obj("Canvas/Per").text->text;
    EXPECT_FALSE(per.empty());
    EXPECT_EQ(per.find('%'), std::string::npos);
    // Label and bar are read in the same frame, so they must agree whatever the fill has reached.
    EXPECT_EQ(per, game::WholeNumber(Obj("Canvas/BarBack/Bar").image->fillAmount * 100));
    Seconds(2);
    EXPECT_EQ(rt.scenes().currentName(), "MainMenu");
}

TEST_F(FrontDoor, TheFrameDrivenBarTakesFiveHundredFramesToTheMainMenu) {
    Load("StartLoading");
    cc::Object& bar = Obj("Canvas/BarBack/Bar");
    bar.image->fillAmount = 0;
    rt.world().FindComponent<game::LoadingScene>()->isOK = false;  // only the frame-driven bar runs
    auto* slow = Obj("Loader").Add<game::Loading>();
    slow->Bar = cc::ObjectRef(&bar);
    // 480 frames are 8 s, longer than the scene's own bar takes to reach the menu, so still being
    // here also shows that isOK stopped it. The next 40 frames carry the count past 500.
    Frames(480);
    EXPECT_EQ(rt.scenes().currentName(), "StartLoading");
    Frames(40);
    EXPECT_EQ(rt.scenes().currentName(), "MainMenu");
}

TEST_F(FrontDoor, TheLoadingOverlayLiftsAfterTwoAndAHalfSecondsOfRealTimeEvenWhenPaused) {
    Load("SelectionScene");
    // No interstitial is ready, yet the request is still recorded and the overlay has to lift
    // without an advert having been shown.
    rt.services().simulatedAds()->SetReady(cc::AdKind::Interstitial, false);
    auto* caller = game::LoadingAdCaller::instance.get();
    ASSERT_NE(caller, nullptr);
    rt.clock().SetTimeScale(0);
    caller->LoadingAd();
    EXPECT_TRUE(Obj("Canvas/LoadingFaded").activeSelf());
    // 147 frames here and 6 more below put the checks at 2.45 s and 2.55 s, either side of the
    // limit. The time scale is zero, so only real time can lift the overlay.
    Seconds(2.45);
    EXPECT_TRUE(Obj("Canvas/LoadingFaded").activeSelf());
    EXPECT_EQ(Interstitials().back(), "LoadingAd");
    Seconds(0.1);
    EXPECT_FALSE(Obj("Canvas/LoadingFaded").activeSelf());
}

TEST_F(FrontDoor, ARewardedAdvertRunsItsActionsOnlyWhenWatchedToTheEndAndNotAfterItsSceneIsGone) {
    Load("SelectionScene");
    cc::SimulatedAdNetwork& net = *rt.services().simulatedAds();
    Seconds(3.5);  // the hub's own interstitial has closed
    cc::Object& popup = Obj("Canvas/VideoPopup");
    auto* adapter = Obj("Canvas/VideoPopup/Watch").Get<game::RewardedAdAdapter>();
    ASSERT_NE(adapter, nullptr);
    // The Watch button sits inside the pop-up, so the pop-up is opened before its adapter is used.
    popup.SetActive(true);
    adapter->CallRewardedAd();
    EXPECT_EQ(net.requests().back().placement, "HubVideo");
    ASSERT_TRUE(net.Close());  // closed early: nothing
    Frames(1);
    EXPECT_TRUE(popup.activeSelf());
    // The same adapter can ask again after an advert that was closed early.
    adapter->CallRewardedAd();
    ASSERT_TRUE(net.Finish());
    Frames(1);
    EXPECT_FALSE(popup.activeSelf());  // OnRewardComplete closes the pop-up

    popup.SetActive(true);
    // This advert is left open across the change of scene. popup and adapter belong to the hub, so
    // neither is touched after the load below.
    adapter->CallRewardedAd();
    Load("MainMenu");
    EXPECT_TRUE(net.Finish());  // pays after the hub is gone: nothing to run, nothing breaks
    Frames(1);
}

}  // namespace
