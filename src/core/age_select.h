#pragma once
// The age gate: a slider for the child's age and an agree button. Agreeing records consent with the
// advert service, starts the advert networks and runs the scene's OnAccept list; a player who agreed
// before passes straight through.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/parts.h"
#include "platform/scene/world.h"
#include "platform/services/ads.h"

namespace game {

/// A horizontal slider on a UI track: the finger sets the value from where it is along the track, the
/// handle follows, and every change runs onValueChanged.
class UiSlider : public cc::Component {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    cc::ObjectRef handle;  ///< moved along the track; let it take no presses
    std::vector<cc::Binding> onValueChanged;

    void Start() override;
    void OnPointerDown(const cc::PointerEvent& e) override { SetFromPointer(e); }
    void OnDrag(const cc::PointerEvent& e) override { SetFromPointer(e); }

    /// Sets the value (clamped, rounded for whole numbers); a change runs onValueChanged.
    void SetValue(float v);

  private:
    void SetFromPointer(const cc::PointerEvent& e);
    void PlaceHandle();
    float Travel() const;  ///< reference pixels the handle's centre moves along the track
};

class AgeSelect : public cc::Component {
  public:
    cc::Handle<UiSlider> slider;
    cc::ObjectRef age;    ///< text label: "7 Year(s) Old"
    cc::ObjectRef agree;  ///< the agree button
    std::vector<cc::Binding> OnAccept;
    float value = 0;  ///< the slider's last value

    /// The last started age gate.
    static cc::Handle<AgeSelect> _instance;

    void Start() override;
    void SelectedAge();
    void AcceptBtn();
    void VisitWebsite();

    /// The advert content rating from the stored age.
    cc::ContentRating AgeSetting() const;
};

/// A button that opens the maker's privacy page through the advert service.
class PrivacyPolicyBtn : public cc::Component {
  public:
    void VisitWebsite();
};

}  // namespace game
