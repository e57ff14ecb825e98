/*
 * Looks placements and banner rules up in two fixed tables and sends the resulting requests to the
 * current run's advert service. Requests go through Service(), which fetches the service afresh
 * and reapplies the age rating and stored consent before handing it out, so callers treat null as
 * nothing to do. State that outlives a call sits in three places: the key store (visits and
 * consent), GameManager's scene counter, and the remembered banner state, which ForgetRunState
 * clears between runs. FirstVisit builds on FirstVisitOf and Interstitial; StartBanner builds on
 * BannerRuleOf and ShowBanner.
 */
#include "ads/adverts.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/game_manager.h"
#include "core/keys.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/component.h"
#include "platform/services/services.h"

namespace game::ads {
namespace {

using C = Condition;

// The one table of interstitial placements: name, condition, first-visit key, who asks.
constexpr std::array kPlacements{
    Placement{"BabyBath", C::FirstVisit, keys::kBabyBath, "BabyBath"},
    Placement{"BabyDress", C::FirstVisit, keys::kBabyDress, "BabyDressing"},
    Placement{"BabyFeeding", C::SceneFlag, "", "BabyFeeding"},
    Placement{"RoomDec", C::FirstVisit, keys::kRoomDec, "BabyRoomDeco"},
    Placement{"DeliveryScene", C::Always, "", "HospitalScene"},
    Placement{"MomSpa", C::FirstVisit, keys::kMomSpa, "MomSpa"},
    Placement{"MomHairSpa", C::Always, "", "MomSpa"},
    Placement{"Makeup", C::FirstVisit, keys::kMakeup, "MomMakeOver"},
    Placement{"MomDressing", C::Always, "", "MomDressing"},
    Placement{"Decor", C::FirstVisit, keys::kDecor, "MomRoomDecoration"},
    Placement{"Pack", C::FirstVisit, keys::kPack, "BagPack"},
    Placement{"Packing", C::SceneFlag, "", "BagPacking"},
    Placement{"CookingScene", C::FirstVisit, keys::kCook, "CookingScene"},
    Placement{"Wash", C::FirstVisit, keys::kWash, "CloseWashing"},
    Placement{"GroceryScene", C::Always, "", "MiniGameCash"},
    Placement{"MiniGameCash", C::Always, "", "MiniGameCash"},
    Placement{"IronScene", C::Always, "", "IronScene"},
    Placement{"DrawingMode", C::FirstVisit, keys::kDraw, "SelectDrawing"},
    Placement{"DressPaint", C::FirstVisit, keys::kDressPaint, "BtnsSelection"},
    Placement{"SelectionScene", C::Always, "", "SelectionScene"},
    Placement{"HomeLoading", C::Always, "", "SelectionScene"},
    Placement{"LoadingAd", C::Always, "", "LoadingAdCaller"},
};

// The lookup stops at the first equal name, so a name entered twice would follow its earlier row.
struct BannerEntry {
    std::string_view name;  // scene name or controller name
    BannerRule rule;
};
// Banner pacing by scene and by controller name, so an activity may ask with either.
constexpr std::array kBanners{
    // Shown 4 s after the start.
    BannerEntry{"BabyDressing", BannerRule::AfterDelay},
    BannerEntry{"BabyFeeding", BannerRule::AfterDelay},
    BannerEntry{"BagPack", BannerRule::AfterDelay},
    BannerEntry{"BagPacking", BannerRule::AfterDelay},
    BannerEntry{"ClothWashing", BannerRule::AfterDelay},
    BannerEntry{"CloseWashing", BannerRule::AfterDelay},
    BannerEntry{"CookingScene", BannerRule::AfterDelay},
    BannerEntry{"FoldingScene", BannerRule::AfterDelay},
    BannerEntry{"GroceryScene", BannerRule::AfterDelay},
    BannerEntry{"HospitalScene", BannerRule::AfterDelay},
    BannerEntry{"PressingScene2", BannerRule::AfterDelay},
    BannerEntry{"IronScene", BannerRule::AfterDelay},
    BannerEntry{"MiniGameCash", BannerRule::AfterDelay},
    BannerEntry{"MomMakeOver", BannerRule::AfterDelay},
    BannerEntry{"MomRoomDecoration", BannerRule::AfterDelay},
    BannerEntry{"MomSpa", BannerRule::AfterDelay},
    BannerEntry{"DrawingSelection", BannerRule::AfterDelay},
    BannerEntry{"SelectDrawing", BannerRule::AfterDelay},
    BannerEntry{"scene_Tintora_NewUI_PaintAreaLockMask 1", BannerRule::AfterDelay},
    BannerEntry{"BtnsSelection", BannerRule::AfterDelay},
    // Shown at once.
    BannerEntry{"MainMenu", BannerRule::AtStart},
    BannerEntry{"SelectionScene", BannerRule::AtStart},
    BannerEntry{"BabyRoomDecoration", BannerRule::AtStart},
    BannerEntry{"BabyRoomDeco", BannerRule::AtStart},
    BannerEntry{"DeliveryScene", BannerRule::AtStart},
    BannerEntry{"MomDressing", BannerRule::AtStart},
    BannerEntry{"MomHairSpa", BannerRule::AtStart},
    BannerEntry{"PlayingScene", BannerRule::AtStart},
    BannerEntry{"BabyCrawlingMiniGame", BannerRule::AtStart},
    // Baby bath asks for no banner.
    BannerEntry{"BathScene", BannerRule::None},
    BannerEntry{"BabyBath", BannerRule::None},
};

// Null when no runtime is current or it has no key store; callers have to test the result before
// use.
cc::KeyStore* Keys() {
    cc::Runtime* rt = cc::Runtime::Current();
    return rt ? rt->services().keys.get() : nullptr;
}

}  // namespace

std::span<const Placement> Placements() {
    return kPlacements;
}

std::optional<Placement> FindPlacement(std::string_view name) {
    for (const auto& p : kPlacements)
        if (p.name == name) return p;
    return std::nullopt;
}

// The condition has to be tested along with the activity, because one controller can own several
// rows: "MomSpa" asks for both "MomSpa" (FirstVisit) and "MomHairSpa" (Always), and only the first
// has a key to read.
std::optional<Placement> FirstVisitOf(std::string_view activity) {
    for (const auto& p : kPlacements)
        if (p.condition == Condition::FirstVisit && p.activity == activity) return p;
    return std::nullopt;
}

cc::AdService* Service() {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt || !rt->services().ads) return nullptr;
    // ApplyAudience reaches the service through the runtime itself; going through Service() there
    // would recurse without end.
    cc::AdService* ads = rt->services().ads.get();
    // Applied on every call: cheap, and a new run (a new service) is never left with an old setting.
    ApplyAudience();
    // Carries a consent stored in an earlier run over to this service. The policyAccepted() test
    // keeps later calls from accepting again.
    if (cc::KeyStore* k = Keys(); k && k->GetInt(kConsentKey) == 1 && !ads->policyAccepted())
        ads->acceptPolicy();
    return ads;
}

// The name is checked before the service is fetched, so a misspelt placement is logged even
// outside a run. The row's condition is not consulted here: deciding whether the moment is right
// stays with the caller.
bool Interstitial(std::string_view placement) {
    if (!FindPlacement(placement)) {
        cc::LogWarning("adverts: '" + std::string(placement) + "' is not one of the game's placements");
        return false;
    }
    cc::AdService* ads = Service();
    if (!ads) return false;
    ads->showInterstitial(placement);
    return true;
}

bool FirstVisit(std::string_view activity) {
    auto p = FirstVisitOf(activity);
    cc::KeyStore* k = Keys();
    if (!p) {
        cc::LogWarning("adverts: '" + std::string(activity) + "' has no first-visit placement");
        return false;
    }
    // Without a store the visit can be neither read nor recorded, so no advert is asked for.
    if (!k) return false;
    // Read before the write below, or the first start would already look like a return. With
    // nothing stored the key reads 0: no request, then 1 is written; the next start reads 1 and
    // asks.
    bool ask = k->GetInt(p->key, 0) == 1;
    if (ask) Interstitial(p->name);
    k->SetInt(p->key, 1);
    return ask;
}

BannerRule BannerRuleOf(std::string_view activity) {
    for (const auto& b : kBanners)
        if (b.name == activity) return b.rule;
    return BannerRule::None;
}

// A name missing from the table gets BannerRule::None and so does nothing, without a warning.
void StartBanner(cc::Component& controller, std::string_view activity) {
    switch (BannerRuleOf(activity)) {
        case BannerRule::AtStart:
            ShowBanner();
            break;
        case BannerRule::AfterDelay:
            // The operation is looked up by name on the controller, so a controller with a delayed
            // rule has to register "DelayAdLoad" itself.
            controller.Invoke("DelayAdLoad", kBannerDelay);
            break;
        case BannerRule::None:
            break;
    }
}

namespace {
// What the game last asked of the banner, and of which service, so a keep-hidden loop asks only when
// something showed it since (the network log stays readable).
struct BannerState {
    // Compared with the current service only, never dereferenced, so it may outlast the service it
    // points to.
    const cc::AdService* service = nullptr;
    bool shown = false;
};
BannerState g_banner;
}  // namespace

// Comparing pointers alone is not enough across runs, since a new service can be allocated at the
// old one's address and would then inherit its banner state.
void ForgetRunState() {
    g_banner = {};
}

// The state is recorded only when a service took the request; with none, the previous record
// stays.
void ShowBanner() {
    if (auto* a = Service()) {
        a->showBanner();
        g_banner = {a, true};
    }
}
void HideBanner() {
    if (auto* a = Service()) {
        a->hideBanner();
        g_banner = {a, false};
    }
}
// After a hide the record is {a, false} and repeated calls send nothing. A ShowBanner() in between
// makes it {a, true}, so the next call sends one hide and the calls after it are quiet again.
void KeepBannerHidden() {
    cc::AdService* a = Service();
    if (a && (g_banner.service != a || g_banner.shown)) HideBanner();
}
void ShowMediumRect() {
    if (auto* a = Service()) a->showMediumRect();
}
void HideMediumRect() {
    if (auto* a = Service()) a->hideMediumRect();
}

// Only answers the question and matches the name exactly; the counting itself is CountScene's.
bool IsCountedActivity(std::string_view activity) {
    constexpr std::array<std::string_view, 10> kCounted{
        "BabyBath",      "BabyDressing", "BabyRoomDeco", "CloseWashing",  "CookingScene",
        "DeliveryScene", "FoldingScene", "GroceryScene", "HospitalScene", "IronScene"};
    return std::find(kCounted.begin(), kCounted.end(), activity) != kCounted.end();
}

void CountScene() {
    ++GameManager::Instance().SceneCounter;
}

// Shares SceneCounter with CountScene. From 0, one counted scene makes it 1 and this call makes it
// 2, so the result is true and the count restarts at 0. With two counted scenes first, this call
// reaches 3 and returns false.
bool CashCounterAdDue() {
    GameManager& gm = GameManager::Instance();
    ++gm.SceneCounter;
    if (gm.SceneCounter != 2) return false;
    gm.SceneCounter = 0;
    return true;
}

// The tests run from the lowest age up and each bound belongs to the higher rating: 4.9 gives G,
// 5.0 gives PG, 13.0 gives T.
cc::ContentRating RatingForAge(float age) {
    if (age < 5.0f) return cc::ContentRating::G;
    if (age < 13.0f) return cc::ContentRating::PG;
    return cc::ContentRating::T;
}

void ApplyAudience() {
    cc::Runtime* rt = cc::Runtime::Current();
    if (!rt || !rt->services().ads) return;
    cc::AdService& ads = *rt->services().ads;
    // With no key store the age counts as 0, which gives the strictest rating, G.
    float age = Keys() ? Keys()->GetFloat(keys::kAge) : 0.0f;
    ads.SetContentRating(RatingForAge(age));
    // A children's game: every request is child-directed, whatever the age.
    ads.SetChildDirected(true);
}

// With no advert service nothing is stored either. The stored 1 is what Service() reads in later
// runs to accept again on the player's behalf.
void AcceptPolicy() {
    cc::AdService* ads = Service();
    if (!ads) return;
    ads->acceptPolicy();
    if (cc::KeyStore* k = Keys()) k->SetInt(kConsentKey, 1);
}

}  // namespace game::ads
