#pragma once
// A drag tool with a pulsing hint (child 0, under an animation player) and, for some, an in-use look:
// while held its own picture gives way to child 1's (running water, a towel in a hand, a blowing dryer),
// child 1's child 0 plays its particles and the tool's running sound plays. An activity lists its tools'
// looks by object name; the tool component states only the list.
//
//   class MomSpaDrag : public kit::HintedTool {
//     protected:
//       std::span<const kit::ToolLook> Looks() const override { return kSpaLooks; }
//   };
//   kit::PutAway<MomSpaDrag>(soap, kit::LookOf(kSpaLooks, "Soap"), 0);   // the stage is over
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "kit/drag_tool_component.h"
#include "platform/scene/object.h"

namespace game::kit {

struct ToolLook {
    std::string_view name;      ///< the tool object's name
    bool inUse = false;         ///< child 1's picture and child 1's child 0 particles while held
    std::string_view sound;     ///< object name of the tool's running sound: stopped on release
    bool soundOnPress = false;  ///< ...and started by the press
};

/// The look listed for that object name, or nullptr.
const ToolLook* LookOf(std::span<const ToolLook> looks, std::string_view name);

/// The hint (child 0) shown with its animation player running, or hidden with it stopped.
void ShowHint(cc::Object& tool, bool on);
/// The hint off for good: player stopped, child hidden and shrunk to nothing.
void RetireHint(cc::Object& tool);
/// The held or resting look of a tool with an in-use picture (nothing for one without).
void ShowInUse(cc::Object& tool, const ToolLook& look, bool held);

/// The common contract for UI-style tools (raised to 100 while held, "DragSound" on press) with the
/// hint hidden while held and the in-use look of its entry in Looks().
class HintedTool : public DragToolComponent {
  public:
    static constexpr int kHeldOrder = 100;

  protected:
    HintedTool() : DragToolComponent({.pressOrder = kHeldOrder, .pressSound = true}) {}
    virtual std::span<const ToolLook> Looks() const = 0;

    void Pressed(const cc::PointerEvent&) override;
    void Released() override;
    void Abandoned() override;
};

/// The box a tool is touched by: its drawn size, in its own units.
cc::Vec3 DrawnBox(const cc::Object& tool);
/// Arms a tool for its stage, once: its touch shape on (a box of its drawn size when it has none), the
/// tool component added and the hint shown. A tool already armed is left as it is.
template <class T>
void Arm(cc::Object* tool) {
    if (!tool || tool->Get<T>()) return;
    if (tool->shape)
        tool->shape->enabled = true;
    else
        tool->AddShape(cc::Shape{.kind = cc::ShapeKind::Box, .size = DrawnBox(*tool)});
    tool->Add<T>();
    ShowHint(*tool, true);
}

/// A tool whose stage is over: tool component and touch shape go, the hint is retired, the resting look
/// comes back (own picture on, child 1's off, particles and sound stopped) and, when given, its drawing
/// order becomes `restingOrder`. The caller then moves it away.
void PutAwayLook(cc::Object& tool, const ToolLook* look, std::optional<int> restingOrder);
template <class T>
void PutAway(cc::Object& tool, const ToolLook* look, std::optional<int> restingOrder) {
    // A tool still held gets its remembered order back as it goes: make that the resting one.
    if (T* t = tool.Get<T>(); t && restingOrder) t->sortingOrder = *restingOrder;
    RetireTool<T>(tool);
    PutAwayLook(tool, look, restingOrder);
}

/// Glides the tool to `rest` (local position, linear) in `seconds`, then runs `then` unless `owner` is
/// gone by then.
void GlideHome(const cc::Component& owner, cc::Object& tool, cc::Vec3 rest, float seconds,
               std::function<void()> then);

/// The usual end of a tool's stage: put away, glided home, then the next stage.
template <class T>
void PutAwayAndGlide(const cc::Component& owner, cc::Object* tool, const ToolLook* look,
                     std::optional<int> restingOrder, cc::Vec3 rest, float seconds,
                     std::function<void()> then) {
    if (!tool) return;
    PutAway<T>(*tool, look, restingOrder);
    GlideHome(owner, *tool, rest, seconds, std::move(then));
}

}  // namespace game::kit
