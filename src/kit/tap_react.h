#pragma once
// Answers that scenes attach by data: a character that bounces and giggles when tapped, and a sound that
// plays when its object is shown or when an animation event or a binding asks.
//
//   {"name": "Baby", "shape": {...}, "components": [{"type": "TapReact"}]}
//   {"name": "AgeGate", "sound": {"clip": "whoosh"}, "components": [{"type": "SoundCue"}]}
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

/// Tapping the object (it needs a touch shape, or a UI rectangle) makes it squash and bounce back, with a
/// giggle: the sound source `sound` when set, else the tap clip of ui.json's feedback.
class TapReact : public cc::Component {
  public:
    cc::ObjectRef sound;

    void OnPointerDown(const cc::PointerEvent& e) override;
    /// The same answer without a finger (an animation event, a binding).
    void React();
};

/// Plays the object's own sound source from its start each time the object is shown (`onShow`), and on
/// `Play` (animation events, button and slider bindings).
class SoundCue : public cc::Component {
  public:
    bool onShow = true;

    void OnEnable() override;
    void Play();
};

}  // namespace game
