#pragma once
// The ironing's tools and pressing targets.
//
//   IronDrag          the iron (added at run time while a garment waits): follows the finger within the
//                     board, steams and hisses while held
//   ShowerDrag1       the spray bottle, a UI tool: water and the scene's spray while held
//   DrawablePressing  a garment whose pixels the iron repaints from its smooth picture; done at 85 %
//   DressColl         on the iron: fades a garment's crumple overlay (tag "suit") a little each step
#include <string>
#include <vector>

#include "kit/drag_tool_component.h"
#include "platform/paint/pixel_texture.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class IronDrag : public kit::DragToolComponent {
  public:
    /// The board the iron is held within while dragged (world units).
    static inline const kit::DragBounds kBoard{"Iron", -10.24f, 3.97f, -2.8f, 2.8f};
    IronDrag() : DragToolComponent({.onlyMoves = "Iron", .clamp = kBoard}) {}

  protected:
    void Pressed(const cc::PointerEvent&) override;
    void Released() override;
    void Abandoned() override;
};

class ShowerDrag1 : public kit::DragToolComponent {
  public:
    ShowerDrag1() : DragToolComponent({.order = kit::ToolStyle::Order::Canvas, .pressOrder = 100}) {}

    cc::ObjectRef Watr;  ///< the bottle's own water effect

  protected:
    void Pressed(const cc::PointerEvent&) override { Spray(true); }
    void Released() override { Spray(false); }
    void Abandoned() override { Spray(false); }

  private:
    void Spray(bool on);
};

class DrawablePressing : public cc::Component {
  public:
    /// The last one started; the controller empties its bar when a garment arrives.
    static cc::Handle<DrawablePressing> instance;

    static constexpr float kDone = 85;  ///< percent of the differing pixels
    static int Pen_Width;               ///< half side of the square brush in pixels (20: 41 × 41)
    static cc::Color Pen_Colour;        ///< handed along; the repaint takes the reference's colour

    // Scene data
    int Drawing_Layers = 1;  ///< layers on which a shape under the iron counts as on the garment
    bool Reset_Canvas_On_Play = true;
    cc::ObjectRef BarFill;                    ///< the progress bar (a filled UI image)
    std::string defaultImage;                 ///< the crumpled picture
    std::vector<std::string> referenceImage;  ///< smooth pictures; entry 0 at start
    float pixelsPerUnit = 40;                 ///< the pixel copies' resolution in the garment's own units

    // Computed
    float Bar = 0;  ///< progress 0 … 1
    int totalNumOfPixels = 0;
    int count = 0;
    float percentage = 0;
    bool finished = false;  ///< set once; a later touch finishes nothing again

    void Start() override;
    void OnDestroy() override;
    void OnContactBegin(cc::Object& other) override { Pressing(other); }
    void OnContactStay(cc::Object& other) override { Pressing(other); }
    std::vector<std::string> Problems() const override;

    /// Switches to reference picture i and counts again (an index outside the list is logged and ignored).
    void ChangePenPattern(int i);
    void GetNumberOfPixelToChange();
    /// The garment back to its crumpled picture.
    void ResetCanvas();
    /// Shows the garment fully smooth and hands it to the controller, once.
    void SetReferenceImageComplete();

    /// The pen brush at a world point; the stroke goes on from the last point unless it ended.
    void BrushAt(cc::Vec3 world);
    /// Whether a pixel is one the iron still has to press: it differs from the smooth picture where that
    /// is not clear. The count and the repaint both ask this, so 85 % is reachable and 100 % the most.
    static bool NeedsPressing(cc::paint::Rgba now, cc::paint::Rgba smooth);

    const cc::paint::PixelTexture& texture() const { return drawable_texture; }

  private:
    void Pressing(cc::Object& other);
    void Mark(int x, int y);
    void Show();
    bool LoadPicture(const std::string& sprite, cc::paint::PixelTexture& into) const;

    cc::paint::PixelTexture drawable_texture, referenceImageTexture, defaultImageTexture;
    cc::paint::PixelPos previous_drag_position;
    bool stroking_ = false;  // the stroke goes on from previous_drag_position
    bool mouse_was_previously_held_down = false;
    cc::Vec2 size_{1, 1};
};

class DressColl : public cc::Component {
  public:
    static cc::Handle<DressColl> instance;
    static constexpr float kStep = 0.01f;

    cc::ObjectRef Bar;  ///< the progress bar (a filled UI image)
    cc::ObjectRef steam, Ironsound;
    float BarFill = 0;
    float count = 0;  ///< not reset between garments: the bar goes on from the last one

    void Start() override { instance = this; }
    void OnDestroy() override;
    void OnContactBegin(cc::Object& other) override { Pressing(other); }
    void OnContactStay(cc::Object& other) override { Pressing(other); }

  private:
    void Pressing(cc::Object& other);
};

}  // namespace game
