/*
 * Turns a finger's position along a track into a number and uses that number as the child's age.
 * UiSlider clamps the value, moves its handle and runs its onValueChanged list; SelectedAge,
 * registered as an operation so that a binding can call it, then reads the slider, stores the age
 * and unlocks the agree button. AcceptBtn is the one way through the gate, whether pressed or
 * called from Start for a player who accepted before.
 */
#include "core/age_select.h"

#include <algorithm>
#include <cmath>

#include "ads/adverts.h"
#include "core/event_list.h"
#include "core/keys.h"
#include "core/startup.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/services/services.h"

namespace game {

cc::Handle<AgeSelect> AgeSelect::_instance;

CC_REGISTER_COMPONENT(UiSlider) {
    r.Field("minValue", &UiSlider::minValue)
        .Field("maxValue", &UiSlider::maxValue)
        .Field("wholeNumbers", &UiSlider::wholeNumbers)
        .Field("value", &UiSlider::value)
        .Field("handle", &UiSlider::handle)
        .Field("onValueChanged", &UiSlider::onValueChanged);
}
CC_REGISTER_COMPONENT(AgeSelect) {
    r.Field("slider", &AgeSelect::slider)
        .Field("age", &AgeSelect::age)
        .Field("agree", &AgeSelect::agree)
        .Field("OnAccept", &AgeSelect::OnAccept)
        .Field("value", &AgeSelect::value)
        .Op("SelectedAge", &AgeSelect::SelectedAge)
        .Op("AcceptBtn", &AgeSelect::AcceptBtn)
        .Op("VisitWebsite", &AgeSelect::VisitWebsite);
}
CC_REGISTER_COMPONENT(PrivacyPolicyBtn) {
    r.Op("VisitWebsite", &PrivacyPolicyBtn::VisitWebsite);
}

// UiSlider --------------------------------------------------------------------------------------------

void UiSlider::Start() {
    // std::clamp is undefined when its lower bound exceeds the upper one, so reversed bounds are
    // put in order before any clamping.
    if (maxValue < minValue) std::swap(minValue, maxValue);
    value = std::clamp(value, minValue, maxValue);
    PlaceHandle();
}

void UiSlider::SetValue(float v) {
    // A NaN would pass through the clamp and never compare equal to the old value, so it would be
    // stored and run the handlers.
    if (!std::isfinite(v)) return;
    v = std::clamp(v, minValue, maxValue);
    // Rounding comes after the clamp, so the result stays in range as long as both bounds are
    // whole numbers.
    if (wholeNumbers) v = std::round(v);
    // An unchanged value stops here, which also ends the chain when a handler sets the same value
    // again.
    if (v == value) return;
    value = v;
    PlaceHandle();
    InvokeAll(onValueChanged);
}

void UiSlider::SetFromPointer(const cc::PointerEvent& e) {
    // The track's rectangle in world units: its size is in reference pixels under the canvas.
    cc::Object& track = object();
    // For a track of 300 by 40 at scale 0.01, Travel is 260 and the width 2.6; a press at the
    // track's centre gives t = 0.5, which is 5 on a 0 to 10 slider.
    float width = Travel() * track.lossyScale().x;
    if (width <= 0) return;
    float left = track.worldPosition().x - width / 2;
    float t = std::clamp((e.world.x - left) / width, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

float UiSlider::Travel() const {
    // The handle's centre stays half a track height inside each end, so the whole handle is on the track.
    return std::max(0.0f, object().size.x - object().size.y);
}

void UiSlider::PlaceHandle() {
    cc::Object* h = handle.get();
    // Equal bounds leave no range to divide by, so the handle keeps its place.
    if (!h || maxValue <= minValue) return;
    float t = (value - minValue) / (maxValue - minValue);
    cc::Vec3 p = h->localPosition();
    // The offset is from the track's centre: t = 0 gives minus half the travel, t = 1 plus half.
    p.x = (t - 0.5f) * Travel();
    h->SetLocalPosition(p);
}

// AgeSelect -------------------------------------------------------------------------------------------

void AgeSelect::Start() {
    _instance = cc::Handle<AgeSelect>(this);
    if (cc::Object* a = agree.get(); a && a->button) a->button->interactable = false;
    cc::AdService* ads = ads::Service();
    if (ads && ads->policyAccepted()) AcceptBtn();
}

void AgeSelect::SelectedAge() {
    if (UiSlider* s = slider.get()) value = s->value;
    // The comparison is strict, so an age of exactly 1 keeps the button disabled.
    if (cc::Object* a = agree.get(); a && a->button) a->button->interactable = value > 1.0f;
    if (cc::Object* t = age.get(); t && t->text) t->text->text = WholeNumber(value) + " Year(s) Old";
    // The age is stored at each selection, not on agreeing, so AgeSetting follows the slider even
    // before consent.
    cc::Runtime::Current()->services().keys->SetFloat(keys::kAge, value);
    ads::ApplyAudience();
}

void AgeSelect::AcceptBtn() {
    // Consent and audience are set before the networks start; OnAccept runs last because its
    // bindings may load another scene.
    ads::AcceptPolicy();
    ads::ApplyAudience();
    if (cc::AdService* a = ads::Service()) a->initializeNetworks();
    InvokeAll(OnAccept);
}

void AgeSelect::VisitWebsite() {
    if (cc::AdService* a = ads::Service()) a->visitPrivacyPolicy();
}

cc::ContentRating AgeSelect::AgeSetting() const {
    return ads::RatingForAge(cc::Runtime::Current()->services().keys->GetFloat(keys::kAge));
}

void PrivacyPolicyBtn::VisitWebsite() {
    if (cc::AdService* a = ads::Service()) a->visitPrivacyPolicy();
}

}  // namespace game
