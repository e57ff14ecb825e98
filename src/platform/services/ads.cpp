/*
 * Simulates an advert network: requests change a screen state for the front end to draw, and
 * elapsed time ends what is showing. The show calls log the request first, then check readiness
 * and, for full-screen adverts, that neither kind is up. Update() advances the tick counters and
 * ends a full-screen advert through the same TapClose() and Finish() that outside callers use.
 * Without regular Update() calls, a full-screen advert stays up until one of the closing methods
 * is called.
 */
#include "platform/services/ads.h"

#include <cmath>
#include <utility>

#include "platform/log.h"

namespace cc {
namespace {

constexpr std::size_t kMaxRequests = 100000;  // a long desktop session must not grow the log forever

/// Percent-encodes everything but the unreserved characters, so an id cannot change the address.
std::string EncodeQueryValue(std::string_view v) {
    // Bytes are read as unsigned char so that those above 0x7F shift to a valid index. For example
    // '&' (0x26) becomes "%26", and a two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : v) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        }
    }
    return out;
}

// The result views the caller's characters, so it must not outlive them. A host of slashes alone
// becomes empty.
std::string_view TrimSlashes(std::string_view host) {
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    return host;
}

}  // namespace

const char* ToString(ContentRating r) {
    switch (r) {
        case ContentRating::G:
            return "G";
        case ContentRating::PG:
            return "PG";
        case ContentRating::T:
            return "T";
    }
    // Reached only by a value outside the enumerators, which then reads as the mildest rating.
    return "G";
}

const char* ToString(AdKind k) {
    switch (k) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            return "banner";
        case AdKind::HideBanner:
            return "hide-banner";
        case AdKind::MediumRect:
            return "medium-rect";
        case AdKind::HideMediumRect:
            return "hide-medium-rect";
    }
    return "interstitial";
}

std::string StorePageLink(std::string_view host, std::string_view applicationId) {
    return std::string(TrimSlashes(host)) + "/store/apps/details?id=" + EncodeQueryValue(applicationId);
}

// policyAccepted_ reads from settings_, not from the moved-from parameter; this relies on
// settings_ being declared first in the class.
SimulatedAdNetwork::SimulatedAdNetwork(AdSettings settings, std::function<Seconds()> realClock)
    : settings_(std::move(settings)),
      clock_(std::move(realClock)),
      policyAccepted_(settings_.policyAccepted) {}

Seconds SimulatedAdNetwork::Now() const {
    return clock_ ? clock_() : Seconds::FromTicks(elapsed_);
}

void SimulatedAdNetwork::Record(AdKind kind, std::string_view placement) {
    // Dropping half at once keeps the shifting of the vector rare: at 100000 entries the oldest
    // 50000 go, and the next trim comes 50000 requests later. Indexes and references into
    // requests() do not survive a trim.
    if (requests_.size() >= kMaxRequests) {
        requests_.erase(requests_.begin(), requests_.begin() + kMaxRequests / 2);
        dropped_ += kMaxRequests / 2;
    }
    requests_.push_back({kind, std::string(placement), Now()});
}

void SimulatedAdNetwork::showInterstitial(std::string_view placement) {
    Record(AdKind::Interstitial, placement);
    if (!interstitialReady_ || FullScreenShowing()) return;
    screen_.interstitialShowing = true;
    screen_.interstitialShownFor = Seconds(0);
    interstitialTicks_ = 0;
    screen_.placement = placement;
}

void SimulatedAdNetwork::showRewarded(std::function<void()> onReward, std::string_view placement) {
    Record(AdKind::Rewarded, placement);
    // A refused request leaves the running advert's callback untouched, and its own callback is
    // discarded without running.
    if (!rewardedReady_ || FullScreenShowing()) return;
    onReward_ = std::move(onReward);
    screen_.rewardedShowing = true;
    screen_.rewardedElapsed = Seconds(0);
    rewardedTicks_ = 0;
    // Update() measures the end against this copy, the same length the front end sees.
    screen_.rewardedLength = settings_.rewardedLength;
    screen_.placement = placement;
}

void SimulatedAdNetwork::showBanner() {
    Record(AdKind::Banner, {});
    // An empty banner slot only blocks new showings; a banner already visible stays until
    // hideBanner().
    if (bannerReady_) screen_.bannerVisible = true;
}

void SimulatedAdNetwork::hideBanner() {
    Record(AdKind::HideBanner, {});
    screen_.bannerVisible = false;
}

void SimulatedAdNetwork::showMediumRect() {
    Record(AdKind::MediumRect, {});
    screen_.mediumRectVisible = true;
}

void SimulatedAdNetwork::hideMediumRect() {
    Record(AdKind::HideMediumRect, {});
    screen_.mediumRectVisible = false;
}

bool SimulatedAdNetwork::hasInterstitial() const {
    return interstitialReady_;
}

std::string SimulatedAdNetwork::rateUsLink() const {
    return StorePageLink(settings_.storeHost, settings_.applicationId);
}

std::string SimulatedAdNetwork::moreGamesLink() const {
    return std::string(TrimSlashes(settings_.storeHost)) +
           "/store/apps/developer?id=" + EncodeQueryValue(settings_.developerId);
}

void SimulatedAdNetwork::visitPrivacyPolicy() {
    if (!openWeb_) {
        LogWarning("adverts: no web service to open the privacy page " + settings_.privacyPolicyUrl);
        return;
    }
    openWeb_(settings_.privacyPolicyUrl);
}

void SimulatedAdNetwork::initializeNetworks() {
    initialized_ = true;
    Log(std::string("adverts: simulated networks started (rating ") + ToString(settings_.rating) +
        (settings_.childDirected ? ", child-directed" : "") +
        (policyAccepted_ ? ", consent given)" : ", no consent)"));
}

void SimulatedAdNetwork::SetReady(AdKind kind, bool isReady) {
    switch (kind) {
        case AdKind::Interstitial:
            interstitialReady_ = isReady;
            break;
        case AdKind::Rewarded:
            rewardedReady_ = isReady;
            break;
        case AdKind::Banner:
            bannerReady_ = isReady;
            break;
        // The medium rectangle and the two hide requests have no readiness flag; ready() answers
        // true for them.
        default:
            LogWarning(std::string("adverts: readiness does not apply to ") + ToString(kind));
            break;
    }
}

bool SimulatedAdNetwork::ready(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return interstitialReady_;
        case AdKind::Rewarded:
            return rewardedReady_;
        case AdKind::Banner:
            return bannerReady_;
        default:
            return true;
    }
}

void SimulatedAdNetwork::Update(Seconds realDt) {
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(realDt.value) || realDt.value < 0) return;
    // Whole ticks, so that 180 frames of 1/60 s are exactly the 3 s an interstitial stays up.
    Ticks dt = realDt.ToTicks();
    // Advanced before any advert ends, so a request made from a reward callback carries the time
    // of this step when no clock was given.
    elapsed_ += dt;
    if (screen_.interstitialShowing) {
        interstitialTicks_ += dt;
        screen_.interstitialShownFor = Seconds::FromTicks(interstitialTicks_);
        if (interstitialTicks_ >= settings_.interstitialLength.ToTicks()) TapClose();
    }
    // Handled after the interstitial, so an interstitial opened by the reward callback starts at
    // zero and does not receive this step's time.
    if (screen_.rewardedShowing) {
        rewardedTicks_ += dt;
        screen_.rewardedElapsed = Seconds::FromTicks(rewardedTicks_);
        if (rewardedTicks_ >= screen_.rewardedLength.ToTicks()) Finish();
    }
}

bool SimulatedAdNetwork::TapClose() {
    if (!screen_.interstitialShowing) return false;
    screen_.interstitialShowing = false;
    screen_.interstitialShownFor = Seconds(0);
    screen_.placement.clear();
    return true;
}

bool SimulatedAdNetwork::Finish() {
    // This guard makes the reward pay at most once: a second call finds nothing showing.
    if (!screen_.rewardedShowing) return false;
    // Clear the state before paying: the callback may well ask for the next advert.
    auto pay = std::exchange(onReward_, nullptr);
    screen_.rewardedShowing = false;
    screen_.rewardedElapsed = Seconds(0);
    screen_.placement.clear();
    // The callable lives in a local, so a callback that calls showRewarded() can replace onReward_
    // without destroying the function still running. An empty callback is allowed.
    if (pay) pay();
    return true;
}

bool SimulatedAdNetwork::Close() {
    if (!screen_.rewardedShowing) return false;
    // Releases whatever the callback captured now, rather than at the next rewarded advert.
    onReward_ = nullptr;
    screen_.rewardedShowing = false;
    screen_.rewardedElapsed = Seconds(0);
    screen_.placement.clear();
    return true;
}

}  // namespace cc
