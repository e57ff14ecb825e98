#pragma once
// One pointer (multi-touch off) and the back key. Front ends and the script driver feed raw events; the
// runtime applies them in phase 3 of the frame: hit testing in drawing order, press / drag / release to
// the components of the object hit, button clicks, scroll views, and the polled state.
#include <vector>

#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/units.h"

namespace cc {

class World;
class Object;

class Input {
  public:
    explicit Input(World& world) : world_(world) {}

    // Raw events, queued until the next frame's input phase. Positions in reference pixels.
    void QueueDown(Vec2 px) { queue_.push_back({Kind::Down, px}); }
    void QueueMove(Vec2 px) { queue_.push_back({Kind::Move, px}); }
    void QueueUp() { queue_.push_back({Kind::Up, {}}); }
    void QueueBack() { queue_.push_back({Kind::Back, {}}); }

    /// Phase 3: applies the queued events, then sends a drag to the held object.
    void Process();

    // Polled state of this frame.
    bool wentDown() const { return wentDown_; }
    bool wentUp() const { return wentUp_; }
    bool held() const { return held_; }
    bool backPressed() const { return back_; }
    Vec2 position() const { return position_; }
    Vec3 worldPosition() const { return ScreenToWorld(position_); }
    /// The object that took the press and keeps the drag and the release until the finger lifts.
    ObjectId pressed() const { return pressed_; }
    /// The button pressed last (what the lock pattern reads as the selected UI object).
    ObjectId selected() const { return selected_; }

    /// Topmost object under a point: UI canvases above the world, by sorting order; null id if none.
    ObjectId HitTest(Vec2 px) const;
    /// Whether a point lies on an object's own touch shape or UI rectangle.
    bool Covers(const Object& o, Vec2 px) const;

  private:
    enum class Kind { Down, Move, Up, Back };
    struct Event {
        Kind kind;
        Vec2 px;
    };
    void Press(Vec2 px);
    void Release();
    void DragScroll(Vec2 px);

    World& world_;
    std::vector<Event> queue_;
    bool wentDown_ = false, wentUp_ = false, held_ = false, back_ = false;
    bool scrolling_ = false;
    Vec2 position_{kReferenceWidth / 2, kReferenceHeight / 2};
    Vec2 pressAt_;
    Vec2 lastDrag_;
    ObjectId pressed_;
    ObjectId scrollView_;
    ObjectId selected_;
};

}  // namespace cc
