#pragma once
// Every touch answers: a pressed button squashes and clicks, a picked-up tool lifts with a soft shadow and
// a pick-up sound, a tapped character bounces. The input calls the button half for every button, UI or
// world alike; tools and characters call Lift / Settle / Bounce. The motion is a drawn-only factor
// (Object::touchScale) on real time, so a paused game still answers and the scene's own scale and tweens
// are never touched.
//
//   rt.touch().Lift(tool);     // a tool is picked up
//   rt.touch().Settle(tool);   // ... and put down
//   rt.touch().Bounce(baby);   // a character was tapped
#include <cstdint>
#include <string>

#include "platform/math.h"

namespace cc {

class Audio;
class Motion;
class Object;
class Value;

/// The defaults of the "feedback" block of assets/ui.json (docs/art.md). Seconds, factors of the scale.
struct TouchFeel {
    struct Press {
        float scale = 0.92f;  ///< a held button's size
        float down = 0.08f;   ///< seconds to squash
        float up = 0.25f;     ///< seconds back, with a small overshoot
        std::string clip = "click";
    } press;
    struct Lift {
        float scale = 1.08f;   ///< a held tool's size
        float up = 0.12f;      ///< seconds to lift
        float down = 0.2f;     ///< seconds to settle
        float shadow = 0.35f;  ///< opacity of the shadow under it while held
        std::string clip = "pickup";
    } lift;
    struct Tap {
        Vec3 squash{1.1f, 0.9f, 1};  ///< wider and shorter for a moment
        float down = 0.08f;
        float up = 0.45f;  ///< the bounce back
        std::string clip = "giggle";
    } tap;
    struct Scroll {
        std::string clip = "swish";  ///< a finger starts sliding a scroll view
    } scroll;
};

/// Reads the "feedback" block of ui.json's document into `feel` (absent keys keep their defaults). False
/// with a message naming the key when a value has the wrong kind or lies outside its range.
bool ReadTouchFeel(const Value& ui, TouchFeel& feel, std::string& error);
/// Reads the file (normally <root>/assets/ui.json); `feel` is left as it was on failure.
bool LoadTouchFeel(const std::string& uiJson, TouchFeel& feel, std::string& error);

class TouchFeedback {
  public:
    TouchFeedback(Motion& motion, Audio& audio) : motion_(motion), audio_(audio) {}
    TouchFeel feel;

    /// A button went down: it squashes, unless it is disabled or not interactable.
    void ButtonDown(Object& button);
    /// The finger lifted from a button: it comes back to exactly its drawn size. A click that played no
    /// sound of its own (`sounded`: the press or the click started one) clicks.
    void ButtonUp(Object& button, bool clicked, bool sounded);

    /// A tool was picked up: it grows a little over a soft shadow, with the pick-up sound unless the tool
    /// plays one of its own (`sound` false).
    void Lift(Object& tool, bool sound = true);
    /// The tool was put down (or taken away): back to its size, the shadow gone.
    void Settle(Object& tool);
    /// A character was tapped: a quick squash and a springy bounce back (the caller plays the giggle).
    void Bounce(Object& character);

    /// A finger started sliding a scroll view.
    void ScrollStarted();

    /// Sounds started so far; a later SoundedSince(mark) says whether anything played in between.
    std::uint64_t SoundMark() const;
    bool SoundedSince(std::uint64_t mark) const { return SoundMark() != mark; }

  private:
    Motion& motion_;
    Audio& audio_;
};

}  // namespace cc
