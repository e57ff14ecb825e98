#pragma once
// Small effects that give the scenes their constant motion: bobbing arrows, wobbling buttons, blinking
// eyes, panels that slide in when shown, and idle animations.
//
// Start rules: the path-tween loops, MovingScript and BlinkEffect start once, when their object starts;
// Blink2, Eyeblink and the slide-ins start afresh every time their object becomes active.
#include "platform/math.h"
#include "platform/motion/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

// Path-tween loops --------------------------------------------------------------------------------------

/// Bobs down and up by 0.2 units.
class DownArrowEffect : public cc::Component {
  public:
    void Start() override;
};
/// Bobs right and left by 0.2 units.
class LeftArrowEffect : public cc::Component {
  public:
    void Start() override;
};
/// A wobble between +5 and -5 degrees.
class ButtonEffect : public cc::Component {
  public:
    void Start() override;
};
/// A gentler wobble: +2 at once, then to -5 at 15 degrees a second and back.
class buttoneffect2 : public cc::Component {
  public:
    void Start() override;
};
/// A pulse to 1.1.
class ScaleBtnEffect : public cc::Component {
  public:
    void Start() override;
};
/// A pulse 0.1 above the object's own scale.
class ScaleObject : public cc::Component {
  public:
    void Start() override;
};

// Blinkers ----------------------------------------------------------------------------------------------

/// The UI image hidden for 2 s, shown for 0.3 s, again and again.
class Blink2 : public cc::Component {
  public:
    float time = 0;  ///< length of the current phase
    void OnEnable() override;

  private:
    cc::Sequence Cycle();
};
/// The sprite hidden, then shown, each for a random time in [0, 1] s.
class BlinkEffect : public cc::Component {
  public:
    float time = 0;
    void Start() override;

  private:
    cc::Sequence Cycle();
};
/// Eyes: the UI image off for [0.1, 1] s, on for [0.1, 0.8] s.
class Eyeblink : public cc::Component {
  public:
    void OnEnable() override;

  private:
    cc::Sequence Cycle();
};

// Slide-ins ---------------------------------------------------------------------------------------------

class MoveObj : public cc::Component {
  public:
    void OnEnable() override;
};
/// Once, when it starts: 1.5 units to the right over 1 s.
class MovingScript : public cc::Component {
  public:
    void Start() override;
};
/// A pointing hand that slides to its target again and again.
class ObjMoveIndi : public cc::Component {
  public:
    cc::ObjectRef PositionObj;
    cc::Vec3 Pos;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool homeTaken_ = false;
    cc::Vec3 home_;
};
/// Child 0 drops in from y = 777 over 0.5 s.
class MoveAchiv : public cc::Component {
  public:
    void OnEnable() override;
};
class MoveContnt : public cc::Component {
  public:
    void OnEnable() override;
};
/// Child 0 slides from y = 142 down to -126 over 0.4 s.
class GridMoveConent : public cc::Component {
  public:
    void OnEnable() override;
};
/// Child 0 moves to `Pos` over 0.6 s.
class ScrollerMove : public cc::Component {
  public:
    cc::Vec3 Pos;
    void OnEnable() override;
};

// Handlers ----------------------------------------------------------------------------------------------

/// The black fade panel hides itself.
class blackbgeffect : public cc::Component {
  public:
    void StartScene();
};
class Shake : public cc::Component {
  public:
    cc::Handle<cc::Animator> CamAnim;
    void ShakeCam();
};
class UnicornExpression : public cc::Component {
  public:
    void UnicornIdle();
    void afterDrum();
    void BabyDressUpIdle();
};
class MomExp : public cc::Component {
  public:
    void MomIdle();
};
class momy : public cc::Component {
  public:
    void MomIdle();
};

namespace kit {
/// Slide-in geometry, shared by the effects and their tests.
inline constexpr cc::Vec3 kAchivFrom{325.3f, 777.0f, 0};
inline constexpr cc::Vec3 kAchivTo{325.3f, 0.0005846986f, 0};
inline constexpr cc::Vec3 kGridFrom{-3, 142, 0};
inline constexpr cc::Vec3 kGridTo{-3, -126, 0};
inline constexpr cc::Vec3 kMoveObjTo{1533.877f, -3, 1};
}  // namespace kit

}  // namespace game
