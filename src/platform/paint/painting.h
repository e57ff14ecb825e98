#pragma once
// PaintCanvas: the painting canvas as a scene component. It shows one line drawing of its list on its
// object (a PixelImage `size` local units large), paints where the finger presses and drags on the
// object's touch shape, and offers the canvas's own controls as bindable operations:
//
//   {"type": "PaintCanvas", "drawings": ["colouring/duck", "colouring/pram"], "drawing": 0,
//    "size": [9.6, 6.4], "pixels": [960, 640],
//    "palette": ["#ff5a6e", "#ffd23c", "#5ac8fa"], "swatch": "Canvas/Swatch"}
//   a colour button:   {"target": "Paper", "call": "PaintCanvas.SelectColor", "arg": 2}
//
// The paint layer mask says which scene layers accept painting (bit n: layer n). Presses and drags are
// collected during input and painted in the update, after every press of the frame has had its say, so
// a controller that sets the mask to 0 when a sticker is pressed stops that very press from painting.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/paint/paint_canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace cc {

class PaintCanvas : public Component {
  public:
    std::vector<std::string> drawings;  ///< line drawings (sprite names) this canvas can show
    int drawing = 0;                    ///< the one shown at start, then the one shown
    Vec2 size{9.6f, 6.4f};              ///< drawn size in local units
    Vec2 pixels{960, 640};              ///< the painting's resolution
    std::vector<Color> palette;         ///< the colours SelectColor picks from
    int paintLayerMask = 1;             ///< bit n set: objects of layer n accept painting
    int brushSize = 18;                 ///< brush radius in pixels of the painting
    ObjectRef swatch;                   ///< an image or sprite that shows the current colour
    int coloured = 0;                   ///< pixels that carry paint (read by scripts and tests)
    std::string strokeSound;            ///< clip played when a stroke starts ("" for none)
    std::string fillSound;              ///< clip played when the bucket fills an area

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    std::vector<std::string> Problems() const override;

    // The canvas's controls, bindable.
    /// Shows entry i of `drawings` on fresh paper; an index outside the list shows the first (logged).
    void ShowDrawing(int i);
    /// Brush colour: entry i of `palette` (from 0). The eraser gives way to the brush; fill and patterns
    /// stay.
    void SelectColor(int i);
    void SetBrushSize(int radius);
    void UseBrush();
    void UseFill();
    void UseEraser();
    /// Pattern drawing with pattern i (from 0) in the current colour.
    void UsePattern(int i);
    void ClearPainting();

    void SetColor(Color c);
    Color color() const;
    /// The index shown now (after the start-up choice).
    int shownDrawing() const { return shown_; }
    const paint::Canvas& canvas() const { return canvas_; }

  private:
    struct Touch {
        enum Kind { Down, Move, Up } kind;
        Vec2 at;  // painting pixels
    };
    Vec2 ToPixels(Vec3 world) const;
    bool Accepts() const;
    void Present();
    void Sound(const std::string& clip);

    paint::Canvas canvas_{960, 640};
    std::vector<Touch> touches_;
    int pattern_ = -1;  // -1: no pattern chosen
    int shown_ = 0;
    std::uint64_t presented_ = 0;  // the canvas version last put in the object's pixels
};

class Registry;
void RegisterPaintComponents(Registry& registry);

}  // namespace cc
