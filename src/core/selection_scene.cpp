/*
 * Drives the hub where the player picks an activity, along with the rating pop-up that can open
 * over it. SceneLoad turns a button number into a scene name through kActivities, leaves it in
 * GameManager and loads the "Loading" scene, which picks it up there. It also sets CHeckForPanels,
 * which a later Start uses to enable PopupHandler_QF, and that decides whether the rating panel
 * shows. RateUsCheckObj handles the stars and writes the key that makes PopupHandler_QF stop
 * asking.
 */
#include "core/selection_scene.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ads/adverts.h"
#include "ads/links.h"
#include "core/game_manager.h"
#include "core/keys.h"
#include "platform/log.h"
#include "platform/motion/animator.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(SelectionScene) {
    r.Field("Content", &SelectionScene::Content)
        .Field("Scroller", &SelectionScene::Scroller)
        .Field("car", &SelectionScene::car)
        .Field("tire1", &SelectionScene::tire1)
        .Field("tire2", &SelectionScene::tire2)
        .Field("Baby", &SelectionScene::Baby)
        .Field("MomDresup", &SelectionScene::MomDresup)
        .Field("PopUpHandeler", &SelectionScene::PopUpHandeler)
        .Field("PopUps", &SelectionScene::PopUps)
        .Field("starstext", &SelectionScene::starstext)
        .Op("SceneLoad", &SelectionScene::SceneLoad)
        .Op("Home", &SelectionScene::Home)
        .Op("YesRateApp", &SelectionScene::YesRateApp)
        .Op("CrossRate", &SelectionScene::CrossRate)
        .Op("CrossVideo", &SelectionScene::CrossVideo)
        .Op("CrossVideoTemp", &SelectionScene::CrossVideoTemp);
}
CC_REGISTER_COMPONENT(PopupHandler_QF) {
    r.Field("ratePopupCount", &PopupHandler_QF::ratePopupCount)
        .Field("showingRatePopup", &PopupHandler_QF::showingRatePopup)
        .Field("rateUsPopUp", &PopupHandler_QF::rateUsPopUp);
}
CC_REGISTER_COMPONENT(RateUsCheckObj) {
    r.Field("SelectedStars_Img", &RateUsCheckObj::SelectedStars_Img)
        .Field("All_StarsBtn", &RateUsCheckObj::All_StarsBtn)
        .Field("SuggestionBox", &RateUsCheckObj::SuggestionBox)
        .Field("ThankYou_Text", &RateUsCheckObj::ThankYou_Text)
        .Field("MainPanel", &RateUsCheckObj::MainPanel)
        .Op("StarClick", &RateUsCheckObj::StarClick)
        .Op("PostClick", &RateUsCheckObj::PostClick)
        .Op("CrossRAteUSClick", &RateUsCheckObj::CrossRAteUSClick);
}

namespace {
cc::Runtime& Rt() {
    return *cc::Runtime::Current();
}

struct Activity {
    int button;
    std::string_view scene;
};
// The hub's buttons; the numbers between are unused and leave the choice as it was.
constexpr std::array kActivities{
    Activity{1, "HospitalScene"},
    Activity{2, "MiniGameCash"},
    Activity{3, "CookingScene"},
    Activity{4, "MomDressing"},
    Activity{5, "BabyRoomDecoration"},
    Activity{6, "BathScene"},
    Activity{7, "ClothWashing"},
    Activity{8, "PressingScene2"},
    Activity{9, "BabyCrawlingMiniGame"},
    Activity{10, "BabyDressing"},
    Activity{11, "scene_Tintora_NewUI_PaintAreaLockMask 1"},
    Activity{12, "DrawingSelection"},
    Activity{20, "BabyFeeding"},
    Activity{21, "MomMakeOver"},
    Activity{22, "MomSpa"},
    Activity{24, "PlayingScene"},
    Activity{25, "BagPack"},
    Activity{27, "MomRoomDecoration"},
};

void SpinWheel(const cc::ObjectRef& tire) {
    if (tire)
        Rt().motion().RotateTo(tire, -90,
                               {.speed = 70, .ease = cc::Easing::Linear, .loop = cc::PathLoop::Loop});
}

void PlayState(const cc::ObjectRef& o, std::string_view state) {
    if (cc::Animator* a = o ? o->Get<cc::Animator>() : nullptr) a->Play(state);
}
}  // namespace

std::optional<std::string_view> ActivitySceneFor(int button) {
    for (const auto& a : kActivities)
        if (a.button == button) return a.scene;
    return std::nullopt;
}

std::vector<std::string_view> ActivityScenes() {
    std::vector<std::string_view> out;
    for (const auto& a : kActivities) out.push_back(a.scene);
    return out;
}

// Pads to two digits but never cuts: 7 gives "07", 123 gives "123" and -5 gives "-05". Widening to
// long long before llabs matters for the lowest int, whose positive value doesn't fit an int.
std::string TwoDigits(int value) {
    char buf[16];
    if (value < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", std::llabs(static_cast<long long>(value)));
    else
        std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

// SelectionScene ------------------------------------------------------------------------------------

void SelectionScene::Start() {
    ads::ShowBanner();
    ads::Interstitial("SelectionScene");
    PlayState(Baby, "BabySelection");
    PlayState(MomDresup, "momSelection");
    // The board glides once from its last cards to its first and rests there, at the scroll view's far
    // end, so the first activities are what a child sees and can tap.
    float firstCards = 2300;
    if (cc::Object* s = Scroller.get(); s && s->scroll) {
        s->scroll->enabled = true;
        // 2300 is the fallback for a board without a usable scroll range; otherwise the glide ends
        // exactly at the scroll view's own limit.
        if (s->scroll->contentMax.x > s->scroll->contentMin.x) firstCards = s->scroll->contentMax.x;
    }
    if (Content) {
        // The wheels and the car wait until the board has settled after 3 s, and the references
        // are copied because the callback outlives Start's locals. The car then repeats its 10 s
        // trip forever, starting over each time.
        cc::ObjectRef c = car, t1 = tire1, t2 = tire2;
        Rt().motion()
            .Move(Content, {firstCards, 0, 0}, 3.0f)
            .Ease(cc::Easing::OutSine)
            .OnComplete(this, [c, t1, t2] {
                SpinWheel(t1);
                SpinWheel(t2);
                if (c)
                    Rt().motion()
                        .Move(c, {962, -121, 0}, 10.0f)
                        .Delay(0.1f)
                        .Ease(cc::Easing::Linear)
                        .Loops(-1, cc::LoopType::Restart);
            });
    }
    // The main menu clears this flag and SceneLoad sets it, so arriving from the menu leaves the
    // pop-up handler disabled, while coming back from an activity enables it.
    if (cc::Object* h = PopUpHandeler.get())
        if (auto* handler = h->Get<PopupHandler_QF>())
            handler->SetEnabled(GameManager::Instance().CHeckForPanels);
    StartSequence(CoinDisplay());
}

// Reads the wallet from the key store every 0.1 s, so coins changed by other code show up without
// anyone telling this screen.
cc::Sequence SelectionScene::CoinDisplay() {
    for (;;) {
        if (cc::Object* t = starstext.get(); t && t->text)
            t->text->text = TwoDigits(Rt().services().keys->GetInt(keys::kTotalCoins));
        co_await cc::Wait(0.1f);
    }
}

void SelectionScene::SceneLoad(int i) {
    GameManager& gm = GameManager::Instance();
    gm.CHeckForPanels = true;
    // A number without a row, such as 13, keeps the scene chosen before, and the loading screen
    // still opens. The name has to be set before the load, because the loading screen copies it in
    // its Start.
    if (auto scene = ActivitySceneFor(i)) gm.ScenetoLoad = std::string(*scene);
    Rt().scenes().LoadScene("Loading");
}

void SelectionScene::Home() {
    Rt().scenes().LoadScene("MainMenu");
    ads::Interstitial("HomeLoading");
}

void SelectionScene::YesRateApp() {
    links::Open(links::StorePage());
}

void SelectionScene::Close(std::size_t i) {
    if (i < PopUps.size())
        if (cc::Object* p = PopUps[i].get()) p->SetActive(false);
}

// PopupHandler_QF -----------------------------------------------------------------------------------

void PopupHandler_QF::Start() {
    showingRatePopup = false;
    cc::KeyStore& k = *Rt().services().keys;
    if (k.GetInt(keys::kAppRate, 0) == 1) return;
    ratePopupCount = k.GetInt(keys::kRatePopupCount, keys::kRatePopupCountDefault);
    // With no count stored yet, the runs read 1, 2 and 3, so the third opens the pop-up, then the
    // sixth and the ninth. The count goes up whether or not it was shown.
    if (ratePopupCount % 3 == 0) {
        if (cc::Object* p = rateUsPopUp.get()) p->SetActive(true);
        showingRatePopup = true;
    }
    k.SetInt(keys::kRatePopupCount, ratePopupCount + 1);
}

// RateUsCheckObj ------------------------------------------------------------------------------------

void RateUsCheckObj::SetStarsInteractable(bool on) {
    for (const auto& b : All_StarsBtn)
        if (cc::Object* o = b.get(); o && o->button) o->button->interactable = on;
}

void RateUsCheckObj::StarClick(int n) {
    // Written whatever n is and before the ad service is looked up, so any star ends the asking,
    // even when there is no link to open.
    Rt().services().keys->SetInt(keys::kAppRate, 1);
    SetStarsInteractable(false);
    // Stars light from the first up to and including index n: n = 2 lights three, and a negative n
    // lights none.
    for (std::size_t i = 0; i < SelectedStars_Img.size() && static_cast<int>(i) <= n; ++i)
        if (cc::Object* o = SelectedStars_Img[i].get()) o->SetActive(true);
    if (cc::AdService* a = ads::Service()) links::Open(a->rateUsLink());
    if (cc::Object* m = MainPanel.get()) m->SetActive(false);
    cc::Log("RatesUs Link");
}

void RateUsCheckObj::PostClick() {
    if (cc::Object* s = SuggestionBox.get()) {
        s->SetActive(false);
        Rt().motion().Scale(*s, {0, 0, 0}, 0.2f).Delay(0.3f);
    }
    if (cc::Object* t = ThankYou_Text.get()) {
        t->SetActive(true);
        // The text reaches full size after about 0.4 s, 0.2 s of delay and 0.2 s of growth, well
        // inside the one-second wait in Thanks.
        Rt().motion().Scale(*t, {1, 1, 1}, 0.2f).Delay(0.2f);
    }
    StartSequence(Thanks());
}

cc::Sequence RateUsCheckObj::Thanks() {
    co_await cc::Wait(1.0f);
    SetStarsInteractable(true);
    for (const auto& s : SelectedStars_Img)
        if (cc::Object* o = s.get()) o->SetActive(false);
    if (cc::Object* t = ThankYou_Text.get()) {
        t->SetActive(false);
        // Back to nothing, so the text can grow again the next time PostClick scales it up to 1.
        t->SetLocalScale({0, 0, 0});
    }
    object().SetActive(false);
}

}  // namespace game
