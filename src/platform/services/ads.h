#pragma once
// The advert service the game asks for adverts, and the simulated network that serves them on the
// desktop and in headless runs.
//
//   ads.showInterstitial("Hub");                       // returns at once; shows only when one is ready
//   ads.showRewarded([&] { coins += 50; }, "Coins");   // onReward runs later, on the main thread, once
//
// Every call happens on the main thread; so do the reward callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/time/seconds.h"

namespace cc {

/// The content rating handed to the advert networks (from the player's age).
enum class ContentRating { G, PG, T };
const char* ToString(ContentRating r);

class AdService {
  public:
    virtual ~AdService() = default;

    /// Shows a full-screen advert if one is ready; otherwise nothing happens. Returns at once.
    virtual void showInterstitial(std::string_view placement) = 0;
    /// Shows a rewarded advert if one is ready. `onReward` runs on the main thread only when the
    /// advert was watched to the end, at most once; never when it is closed early or not shown.
    virtual void showRewarded(std::function<void()> onReward, std::string_view placement) = 0;
    /// Banner strip and medium rectangle; repeated calls are harmless.
    virtual void showBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void showMediumRect() = 0;
    virtual void hideMediumRect() = 0;
    /// True when an interstitial is ready now.
    virtual bool hasInterstitial() const = 0;
    /// The store page of this app, and the maker's store listing.
    virtual std::string rateUsLink() const = 0;
    virtual std::string moreGamesLink() const = 0;
    /// Opens the maker's privacy-policy page in the browser.
    virtual void visitPrivacyPolicy() = 0;
    /// Consent and start-up of the networks, driven by the age and privacy gate.
    virtual void initializeNetworks() = 0;
    virtual bool policyAccepted() const = 0;
    virtual void acceptPolicy() = 0;

    /// Child-directed settings passed on to the networks with every request.
    virtual void SetContentRating(ContentRating rating) = 0;
    virtual void SetChildDirected(bool childDirected) = 0;
    virtual ContentRating contentRating() const = 0;
    virtual bool childDirected() const = 0;
};

/// Store and privacy addresses and the child-directed defaults. The host and pages are the game's
/// settings; the defaults are placeholders that lead nowhere real.
struct AdSettings {
    std::string storeHost = "https://store.example";                  ///< scheme and host, no path
    std::string applicationId = "com.example.app";                    ///< this app's store id
    std::string developerId = "example";                              ///< the maker's store listing id
    std::string privacyPolicyUrl = "https://privacy.example/policy";  ///< the maker's privacy page
    ContentRating rating = ContentRating::G;
    bool childDirected = true;
    bool policyAccepted = false;              ///< consent already given in an earlier run
    Seconds interstitialLength = Seconds(3);  ///< the simulated card closes itself after this
    Seconds rewardedLength = Seconds(5);      ///< a rewarded advert pays once this has been watched
};

/// "https://host" + "/store/apps/details?id=" + the id, the id percent-encoded.
std::string StorePageLink(std::string_view host, std::string_view applicationId);

enum class AdKind { Interstitial, Rewarded, Banner, HideBanner, MediumRect, HideMediumRect };
/// "interstitial", "rewarded", "banner", "hide-banner", "medium-rect", "hide-medium-rect".
const char* ToString(AdKind k);

/// One request as the game made it, shown or not.
struct AdRequest {
    AdKind kind = AdKind::Interstitial;
    std::string placement;  ///< empty for banner and medium-rectangle requests
    Seconds time;           ///< real time of the request
};

/// What the front end draws over the game this frame.
struct AdScreen {
    bool interstitialShowing = false;
    Seconds interstitialShownFor;  ///< how long the card has been up
    bool rewardedShowing = false;
    Seconds rewardedElapsed;  ///< how much of the rewarded advert has been watched
    Seconds rewardedLength;
    std::string placement;  ///< placement of the full-screen advert showing, if any
    bool bannerVisible = false;
    bool mediumRectVisible = false;
};

/// Adverts without a network: readiness is set by tests and scripts, every request is logged, and
/// the front end draws the state. An advert kind stays ready after it is shown until set empty.
/// One full-screen advert at a time: asking for another while one shows is logged and ignored.
class SimulatedAdNetwork final : public AdService {
  public:
    /// `realClock` gives the real time stamped on requests; without one, time is the sum of Update()s.
    explicit SimulatedAdNetwork(AdSettings settings = {}, std::function<Seconds()> realClock = {});

    void showInterstitial(std::string_view placement) override;
    void showRewarded(std::function<void()> onReward, std::string_view placement) override;
    void showBanner() override;
    void hideBanner() override;
    void showMediumRect() override;
    void hideMediumRect() override;
    bool hasInterstitial() const override;
    std::string rateUsLink() const override;
    std::string moreGamesLink() const override;
    void visitPrivacyPolicy() override;
    void initializeNetworks() override;
    bool policyAccepted() const override { return policyAccepted_; }
    void acceptPolicy() override { policyAccepted_ = true; }
    void SetContentRating(ContentRating rating) override { settings_.rating = rating; }
    void SetChildDirected(bool childDirected) override { settings_.childDirected = childDirected; }
    ContentRating contentRating() const override { return settings_.rating; }
    bool childDirected() const override { return settings_.childDirected; }

    /// Makes a kind have an advert (true) or be empty. Only Interstitial, Rewarded and Banner apply.
    void SetReady(AdKind kind, bool ready);
    bool ready(AdKind kind) const;

    /// Advances real time: closes the interstitial after its length, pays a rewarded advert that
    /// played to its end. Negative or non-finite steps are ignored.
    void Update(Seconds realDt);
    /// The player taps the interstitial's close button. False when none is showing.
    bool TapClose();
    /// The rewarded advert plays to its end now and pays. False when none is showing.
    bool Finish();
    /// The player closes the rewarded advert early: no reward. False when none is showing.
    bool Close();

    /// Where visitPrivacyPolicy() sends the address; the service bundle wires its web service here.
    void SetWebOpener(std::function<bool(const std::string&)> open) { openWeb_ = std::move(open); }

    /// Every request in order (the oldest are dropped past 100000; see droppedRequests()).
    const std::vector<AdRequest>& requests() const { return requests_; }
    std::uint64_t droppedRequests() const { return dropped_; }
    const AdScreen& screen() const { return screen_; }
    bool networksInitialized() const { return initialized_; }
    const AdSettings& settings() const { return settings_; }

  private:
    void Record(AdKind kind, std::string_view placement);
    Seconds Now() const;
    bool FullScreenShowing() const { return screen_.interstitialShowing || screen_.rewardedShowing; }

    AdSettings settings_;
    std::function<Seconds()> clock_;
    std::function<bool(const std::string&)> openWeb_;
    std::function<void()> onReward_;
    Ticks elapsed_ = 0, interstitialTicks_ = 0, rewardedTicks_ = 0;
    bool interstitialReady_ = true, rewardedReady_ = true, bannerReady_ = true;
    bool policyAccepted_ = false, initialized_ = false;
    std::vector<AdRequest> requests_;
    std::uint64_t dropped_ = 0;
    AdScreen screen_;
};

}  // namespace cc
