/*
 * Turns presses and drags on a scene object into paint on a CPU canvas and shows the result
 * through the object's PixelImage. Awake has to run first, because it builds the canvas and the
 * image that ShowDrawing and Present write to. Pointer events are only queued, as canvas pixel
 * positions; Update replays them in order and Present copies the canvas out when its version has
 * moved. The control operations change tool, colour and brush at once, so touches still in the
 * queue are painted with the newest settings.
 */
#include "platform/paint/painting.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/paint/line_art.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"

namespace cc {

namespace {
paint::Rgba ToRgba(Color c) {
    // Clamping before the scaling keeps the result within a byte: 1.7 gives 255, and 0.5 gives
    // 127.5, which rounds to 128.
    auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void PaintCanvas::Awake() {
    // Clamped as floats: scene data may say anything, and a float beyond an int has no defined conversion.
    auto side = [](float v) {
        // The fraction is cut off, so 960.7 gives 960, while 5000 gives 2048 and an infinite side
        // gives 1.
        return std::isfinite(v)
                   ? static_cast<int>(std::clamp(v, 1.0f, static_cast<float>(paint::Canvas::kMaxSide)))
                   : 1;
    };
    canvas_ = paint::Canvas(side(pixels.x), side(pixels.y));
    canvas_.SetBrushRadius(brushSize);
    // The radius the canvas accepted is written back, so the field tells what is really in use.
    brushSize = canvas_.brushRadius();
    if (!palette.empty()) canvas_.SetColor(ToRgba(palette.front()));
    Object& o = object();
    if (!o.pixels) o.pixels.emplace();
    o.pixels->size = size;
    // A world canvas is pressed through a box of its own size; under a UI canvas its image takes the press.
    if (!o.shape && !o.CanvasRoot()) {
        Shape s;
        s.size = {size.x, size.y, 1};
        o.AddShape(s);
    }
}

void PaintCanvas::Start() {
    ShowDrawing(drawing);
}

// Start and the bound operation both come through here. `drawing` and `shown_` are set to the same
// checked index, and an empty list gives index 0 with no lines at all.
void PaintCanvas::ShowDrawing(int i) {
    if (!drawings.empty() && (i < 0 || i >= static_cast<int>(drawings.size()))) {
        Log("PaintCanvas: drawing " + std::to_string(i) + " is not in the list of " +
            std::to_string(drawings.size()) + "; showing the first");
        i = 0;
    }
    shown_ = drawings.empty() ? 0 : i;
    drawing = shown_;
    std::vector<std::uint8_t> alpha;
    const paint::LineArtSource& source = paint::CurrentLineArtSource();
    if (!drawings.empty() && source.draw &&
        !source.draw(drawings[shown_], canvas_.width(), canvas_.height(), alpha)) {
        // A source may have written part of the list before it failed, so the list is emptied and
        // the canvas gets blank paper instead of half a drawing.
        LogWarning("PaintCanvas: the line drawing '" + drawings[shown_] + "' could not be drawn");
        alpha.clear();
    }
    canvas_.SetLineArt(alpha);
    // Touches queued for the previous drawing must not paint on the new one.
    touches_.clear();
    Present();
}

// Tests the bit of the object's own layer: a mask of 5 (binary 101) accepts layers 0 and 2. Layer
// 31 is refused because its bit is the sign of the int.
bool PaintCanvas::Accepts() const {
    int layer = object().layer;
    return layer >= 0 && layer < 31 && ((paintLayerMask >> layer) & 1) != 0;
}

// Moves the origin from the centre to the top left and turns y downwards. With size 9.6 x 6.4 and
// 960 x 640 pixels, local (2.4, 1.6) becomes (720, 160). A zero side counts as 1 to avoid dividing
// by zero, and points beyond the picture give positions outside the canvas.
Vec2 PaintCanvas::ToPixels(Vec3 world) const {
    Vec3 local = object().localToWorld().Inverse().Apply(world);
    float sx = size.x != 0 ? size.x : 1, sy = size.y != 0 ? size.y : 1;
    return {(local.x / sx + 0.5f) * static_cast<float>(canvas_.width()),
            (0.5f - local.y / sy) * static_cast<float>(canvas_.height())};
}

void PaintCanvas::OnPointerDown(const PointerEvent& e) {
    // Converted now rather than in Update, so the point fits where the object stood when it was
    // pressed, even if it moves later in the frame.
    touches_.push_back({Touch::Down, ToPixels(e.world)});
}
void PaintCanvas::OnDrag(const PointerEvent& e) {
    touches_.push_back({Touch::Move, ToPixels(e.world)});
}
void PaintCanvas::OnPointerUp(const PointerEvent&) {
    touches_.push_back({Touch::Up, {}});
}

void PaintCanvas::Update() {
    // The mask is read now, after input: a press that set it to 0 this frame paints nothing.
    const bool accepts = Accepts();
    for (const Touch& t : touches_) {
        if (t.kind == Touch::Up) {
            // A release is obeyed whatever the mask says, so no stroke stays open after the finger
            // has left.
            canvas_.Release();
        } else if (!accepts) {
            canvas_.Release();  // a stroke cut by the mask does not resume when it comes back
        } else if (t.kind == Touch::Down) {
            canvas_.Press(t.at);
            Sound(canvas_.tool() == paint::Tool::Fill ? fillSound : strokeSound);
        } else {
            canvas_.DragTo(t.at);
        }
    }
    touches_.clear();
    Present();
}

void PaintCanvas::Sound(const std::string& clip) {
    if (Runtime* rt = Runtime::Current(); rt && !clip.empty()) rt->audio().PlayOneShot(clip);
}

// Cheap enough for every frame, since it returns early while nothing has changed. `presented_`
// starts at 0 and the canvas version at 1, so the first call composes. A changed `size` reaches
// the image only with the next compose.
void PaintCanvas::Present() {
    PixelImage& px = *object().pixels;
    if (px.version != 0 && px.width == canvas_.width() && px.height == canvas_.height() &&
        presented_ == canvas_.version())
        return;
    // Only the changed part may be written here, so px.rgba has to keep the bytes of the previous
    // compose; nothing else should write to it.
    canvas_.ComposeInto(px.rgba);
    px.width = canvas_.width();
    px.height = canvas_.height();
    px.size = size;
    px.version = NextPixelVersion();
    presented_ = canvas_.version();
    coloured = static_cast<int>(canvas_.paintedPixels());
}

void PaintCanvas::SetColor(Color c) {
    canvas_.SetColor(ToRgba(c));
    if (Object* s = swatch.get()) {
        if (s->image) s->image->color = c;
        if (s->sprite) s->sprite->color = c;
    }
    // The tile has its colours built in, so a new colour needs a new tile. This must follow
    // canvas_.SetColor, because UsePattern reads the ink from the canvas.
    if (pattern_ >= 0 && canvas_.tool() == paint::Tool::Pattern) UsePattern(pattern_);
}

// Read back from bytes, so a colour set as 0.5 returns as 128 / 255, about 0.502.
Color PaintCanvas::color() const {
    paint::Rgba c = canvas_.color();
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

void PaintCanvas::SelectColor(int i) {
    if (i < 0 || i >= static_cast<int>(palette.size())) {
        Log("PaintCanvas.SelectColor: no colour " + std::to_string(i) + " in a palette of " +
            std::to_string(palette.size()));
        return;
    }
    if (canvas_.tool() == paint::Tool::Erase)
        canvas_.SetTool(paint::Tool::Brush);  // a colour means paint again
    SetColor(palette[i]);
}

void PaintCanvas::SetBrushSize(int radius) {
    canvas_.SetBrushRadius(radius);
    brushSize = canvas_.brushRadius();
}

void PaintCanvas::UseBrush() {
    canvas_.SetTool(paint::Tool::Brush);
}
void PaintCanvas::UseFill() {
    canvas_.SetTool(paint::Tool::Fill);
}
void PaintCanvas::UseEraser() {
    canvas_.SetTool(paint::Tool::Erase);
}

void PaintCanvas::UsePattern(int i) {
    if (i < 0) {
        Log("PaintCanvas.UsePattern: no pattern " + std::to_string(i));
        return;
    }
    // Remembered even when another tool is chosen later; SetColor uses it to rebuild the tile.
    pattern_ = i;
    paint::Rgba ink = canvas_.color();
    // The pattern's ground is a pale tint of its ink, so both show on white paper.
    paint::Rgba ground{static_cast<std::uint8_t>(255 - (255 - ink.r) / 4),
                       static_cast<std::uint8_t>(255 - (255 - ink.g) / 4),
                       static_cast<std::uint8_t>(255 - (255 - ink.b) / 4), 255};
    // The index wraps round the six kinds: 8 becomes 2, Checks. An ink channel of 55 gets a ground
    // of 255 - 200 / 4 = 205.
    canvas_.SetPattern(
        paint::MakePattern(static_cast<paint::PatternKind>(i % paint::kPatternKinds), ink, ground, 28));
    canvas_.SetTool(paint::Tool::Pattern);
}

void PaintCanvas::ClearPainting() {
    canvas_.Clear();
    // Shown at once, so `coloured` is up to date for a script that reads it before the next
    // Update.
    Present();
}

std::vector<std::string> PaintCanvas::Problems() const {
    std::vector<std::string> out;
    const paint::LineArtSource& source = paint::CurrentLineArtSource();
    for (const std::string& name : drawings)
        if (source.known && !source.known(name))
            out.push_back("PaintCanvas: no line drawing named '" + name + "'");
    // Written as a negated range test so that a side that is not a number is reported too; every
    // comparison with it is false.
    if (!(pixels.x >= 1 && pixels.y >= 1 && pixels.x <= paint::Canvas::kMaxSide &&
          pixels.y <= paint::Canvas::kMaxSide))
        out.push_back("PaintCanvas: pixels must be 1 to " + std::to_string(paint::Canvas::kMaxSide) +
                      " a side");
    return out;
}

void RegisterPaintComponents(Registry& registry) {
    // Scene data addresses the component by these strings, so renaming one breaks the scenes that
    // use it. `pixels` and `brushSize` reach the canvas only in Awake; a later change of radius
    // has to go through SetBrushSize.
    registry.Add<PaintCanvas>("PaintCanvas", [](Registrar<PaintCanvas>& r) {
        r.Field("drawings", &PaintCanvas::drawings)
            .Field("drawing", &PaintCanvas::drawing)
            .Field("size", &PaintCanvas::size)
            .Field("pixels", &PaintCanvas::pixels)
            .Field("palette", &PaintCanvas::palette)
            .Field("paintLayerMask", &PaintCanvas::paintLayerMask)
            .Field("brushSize", &PaintCanvas::brushSize)
            .Field("swatch", &PaintCanvas::swatch)
            .Field("coloured", &PaintCanvas::coloured)
            .Field("strokeSound", &PaintCanvas::strokeSound)
            .Field("fillSound", &PaintCanvas::fillSound)
            .Op("ShowDrawing", &PaintCanvas::ShowDrawing)
            .Op("SelectColor", &PaintCanvas::SelectColor)
            .Op("SetBrushSize", &PaintCanvas::SetBrushSize)
            .Op("UseBrush", &PaintCanvas::UseBrush)
            .Op("UseFill", &PaintCanvas::UseFill)
            .Op("UseEraser", &PaintCanvas::UseEraser)
            .Op("UsePattern", &PaintCanvas::UsePattern)
            .Op("ClearPainting", &PaintCanvas::ClearPainting);
    });
}

}  // namespace cc
