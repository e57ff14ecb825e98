/*
 * Runs the coin-tapping screen that ends an activity. Start clears the counters and slides the
 * "Coinzz" object in, each accepted ClickCoin pays into the wallet, and the fifth schedules
 * NextLevel, which picks the following scene from the current build index. GameManager's
 * CoinCounter is shared state: ClickCoin raises it and Update watches it. NextClick and Home go
 * straight to the hub instead.
 */
#include "kit/reward_screen.h"

#include "core/game_manager.h"
#include "kit/activity_events.h"
#include "kit/effects.h"
#include "kit/feedback.h"
#include "kit/wallet.h"
#include "platform/log.h"
#include "platform/motion/motion.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"

namespace game {

CC_REGISTER_COMPONENT(ScenetoolsExtra) {
    r.Field("count", &ScenetoolsExtra::count)
        .Field("check", &ScenetoolsExtra::check)
        .Field("CoinsAre", &ScenetoolsExtra::CoinsAre)
        .Field("Appre", &ScenetoolsExtra::Appre)
        .Op("ClickCoin", &ScenetoolsExtra::ClickCoin)
        .Op("NextLevel", &ScenetoolsExtra::NextLevel)
        .Op("NextClick", &ScenetoolsExtra::NextClick)
        .Op("Home", &ScenetoolsExtra::Home)
        .Op("SoundsPlay", &ScenetoolsExtra::SoundsPlay);
}

namespace {
constexpr const char* kHub = "SelectionScene";
}

// The cases are build indexes, so moving a scene in the build order means changing them here too.
// An index not listed leads back to the hub.
std::string ScenetoolsExtra::NextSceneAfter(int buildIndex) {
    switch (buildIndex) {
        case 22:
            return "MomHairSpa";
        case 25:
            return "BagPacking";
        case 8:
            return "DeliveryScene";
        case 5:
            return "FoldingScene";
        default:
            return kHub;
    }
}

void ScenetoolsExtra::OnEnable() {
    // Each showing counts as a finished activity (the kitchen shows its reward screen once per dish).
    if (cc::Runtime* rt = cc::Runtime::Current()) kit::RewardScreenShown(rt->scenes().currentName());
}

void ScenetoolsExtra::Start() {
    count = 0;
    check = true;
    taken_ = 0;
    // CoinCounter lives in the GameManager, outside this component, so it has to be zeroed for
    // Update's threshold to count from this screen's first coin.
    GameManager::Instance().CoinCounter = 0;
    cc::Runtime* rt = cc::Runtime::Current();
    cc::Object* panel = rt ? rt->world().Find("Coinzz") : nullptr;
    if (!panel) {
        cc::LogWarning("reward screen: no object \"Coinzz\" to slide in");
        return;
    }
    // The arrows get their effect only once the half-second slide has ended.
    rt->motion().Move(*panel, {0, -0.5f, 0}, 0.5f).Ease(cc::Easing::Linear).OnComplete(this, [] {
        cc::World& w = cc::Runtime::Current()->world();
        for (int i = 1; i <= kStars; ++i)
            if (cc::Object* arrow = w.Find("StarArrow" + std::to_string(i))) arrow->Add<DownArrowEffect>();
    });
}

void ScenetoolsExtra::Update() {
    GameManager& gm = GameManager::Instance();
    // Five coins at 2 each make 10, so this passes on the fifth coin and not at 8 after the
    // fourth. Clearing `check` keeps it from running again.
    if (check && gm.CoinCounter > 9) {
        if (cc::Object* pizza = world().Find("PizzaCoins"))
            if (auto* screen = pizza->Get<ScenetoolsExtra>()) screen->SetEnabled(false);
        check = false;
    }
    kit::ShowWallet(CoinsAre);
}

void ScenetoolsExtra::SoundsPlay() {
    if (!Appre.empty()) kit::PlaySound(Appre[0]);
}

void ScenetoolsExtra::ClickCoin(int n) {
    // Each of the five coins pays once: a second tap on the same coin (or a number that names no
    // coin) would otherwise count towards the five and pay again.
    if (n < 1 || n > kStars || (taken_ & (1u << n))) {
        cc::LogWarning("reward screen: star coin " + std::to_string(n) + " is not there to tap");
        return;
    }
    // Coin 3 sets bit 3, value 8. The range test above runs first, which keeps the shift between 1
    // and 5.
    taken_ |= 1u << n;
    SoundsPlay();
    ++count;
    cc::World& w = world();
    if (cc::Object* coin = w.Find("Coin" + std::to_string(n))) w.Destroy(coin->id());
    // The arrow is only made transparent and stays in the world, while the coin object is
    // destroyed.
    if (cc::Object* arrow = w.Find("StarArrow" + std::to_string(n)); arrow && arrow->sprite)
        arrow->sprite->color = {1, 1, 1, 0};
    // CoinCounter tracks what this screen has earned; AddCoins below does the actual paying.
    GameManager::Instance().CoinCounter += kCoinsPerStar;
    kit::PlayParticlesOf("CoinsParticle");
    kit::AddCoins(kCoinsPerStar);
    // The two-second delay leaves the last coin's sound and particles time to show before the
    // scene changes.
    if (count == kStars) Invoke("NextLevel", 2.0f);
    if (cc::Runtime* rt = cc::Runtime::Current(); rt && rt->services().vibration)
        rt->services().vibration->Vibrate(50);
}

void ScenetoolsExtra::NextLevel() {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt) return;
    rt->scenes().LoadScene(NextSceneAfter(rt->scenes().currentIndex()));
}

void ScenetoolsExtra::NextClick() {
    kit::LoadScene(kHub);
}
void ScenetoolsExtra::Home() {
    kit::LoadScene(kHub);
}

}  // namespace game
