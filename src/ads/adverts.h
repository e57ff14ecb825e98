#pragma once
// The game's advert layer: the one table of placements, the first-visit rule every activity calls at
// its start, banner pacing, the scene-counter advert, and the way the game reaches the advert service.
//
//   void BabyBath::Start() {
//       game::ads::FirstVisit("BabyBath");          // none on the first start, one on every later start
//       game::ads::StartBanner(*this, "BabyBath");  // the activity's banner rule (or its DelayAdLoad)
//   }
//   game::ads::Interstitial("HomeLoading");         // after the scene load it goes with
//
// Placement names are only those of the table: an unknown name is refused with a warning, so a typo shows
// in the log (and in tests) instead of reaching the advert network.
#include <optional>
#include <span>
#include <string_view>

#include "platform/services/ads.h"

namespace cc {
class Component;
}

namespace game::ads {

/// When an interstitial placement is asked for.
enum class Condition {
    Always,      ///< every time its moment comes
    FirstVisit,  ///< at the activity's start, once the activity's first-visit key reads 1
    SceneFlag,   ///< at the activity's start, when the scene data sets the controller's flag
};

struct Placement {
    std::string_view name;  ///< passed to showInterstitial, exactly
    Condition condition;
    std::string_view key;       ///< first-visit key (FirstVisit only)
    std::string_view activity;  ///< controller (or screen) that asks for it
};

/// Every interstitial placement of the game, in one table.
std::span<const Placement> Placements();
/// The placement of that name, or nullopt.
std::optional<Placement> FindPlacement(std::string_view name);
/// The first-visit placement of an activity controller ("CookingScene" -> key "Cook", placement
/// "CookingScene"), or nullopt when the controller has none.
std::optional<Placement> FirstVisitOf(std::string_view activity);

/// The advert service of the running game, with the game's stored consent and content rating applied;
/// nullptr outside a run. Every advert call of the game goes through here.
cc::AdService* Service();

/// Asks for an interstitial of a placement in the table. False (and a warning) for an unknown name or
/// when there is no advert service; true when the request was made, shown or not.
bool Interstitial(std::string_view placement);

/// The first-visit rule of an activity controller, run at its start: reads its key (default 0), asks for
/// its placement when the key read 1, then writes 1. Returns whether it asked. False with a warning for a
/// controller that has no first-visit placement.
bool FirstVisit(std::string_view activity);

/// How an activity's banner is paced.
enum class BannerRule { None, AtStart, AfterDelay };
/// Seconds after its start that a delayed-banner activity shows the banner (its `DelayAdLoad`).
inline constexpr float kBannerDelay = 4.0f;
/// The banner rule of a scene or activity by name ("BathScene" and "BabyBath" alike); None when unknown.
BannerRule BannerRuleOf(std::string_view activity);
/// Applies the rule at an activity's start: shows the banner now, or calls the component's registered
/// `DelayAdLoad` operation after kBannerDelay seconds, or does nothing.
void StartBanner(cc::Component& controller, std::string_view activity);

void ShowBanner();
void HideBanner();
/// For loops that keep the banner hidden: hides it only when the game showed it since the last hide
/// (or nothing is known of this service yet), so the request log does not fill with repeats.
void KeepBannerHidden();
void ShowMediumRect();
void HideMediumRect();

/// Forgets what the layer remembers of the current run's service (the banner state); called with the
/// shared state's reset whenever a fresh run starts in the same process.
void ForgetRunState();

/// Whether the controller's start counts in `SceneCounter` (the cash counter counts itself through
/// CashCounterAdDue).
bool IsCountedActivity(std::string_view activity);
/// A counted activity scene started (`SceneCounter` + 1).
void CountScene();
/// The cash counter's start: counts itself, and when the counter has just reached exactly 2, sets it back
/// to 0 and returns true (the advert object shows). Once past 2 it never equals 2 again in this run.
bool CashCounterAdDue();

/// The content rating for a stored age in years: G below 5, PG from 5 below 13, T from 13.
cc::ContentRating RatingForAge(float age);
/// Reads the stored age and hands its rating and the child-directed flag to the advert service.
void ApplyAudience();
/// Consent: records it with the service and in the store, so a returning player is not asked again.
void AcceptPolicy();
/// Key under which the advert layer keeps the player's consent across runs (the simulated network keeps
/// none of its own).
inline constexpr const char* kConsentKey = "AdConsent";

}  // namespace game::ads
