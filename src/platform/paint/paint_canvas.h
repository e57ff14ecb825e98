#pragma once
// A painting on the CPU: a line drawing over white paper and a paint layer under the lines. Strokes are
// locked to the area of the drawing where they start (the lines are the mask), so a child's scribble never
// runs over an outline into the next area.
//
//   paint::Canvas c(512, 384);
//   c.SetLineArt(lines);                       // alpha per pixel: the outlines
//   c.SetColor({255, 80, 80, 255});
//   c.SetBrushRadius(12);
//   c.Press({40, 40}); c.DragTo({200, 60}); c.Release();   // one stroke, inside the area under (40, 40)
//   c.SetTool(paint::Tool::Fill); c.Press({300, 200}); c.Release();
//   c.ComposeInto(rgba);                                    // what the screen shows
//
// Coordinates are pixels of the canvas, origin top left, y down. Everything is bounded by the canvas size.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace cc::paint {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(Rgba, Rgba) = default;
};

/// A tile repeated over the canvas by the pattern brush. Built by MakePattern or by hand.
struct Pattern {
    int width = 0, height = 0;
    std::vector<Rgba> texels;  ///< width * height, rows from the top
    Rgba At(int x, int y) const;
};

/// The patterns the canvas offers: stripes, dots, checks, hearts, waves and stars, each in two colours.
enum class PatternKind { Stripes, Dots, Checks, Hearts, Waves, Stars };
inline constexpr int kPatternKinds = 6;
Pattern MakePattern(PatternKind kind, Rgba ink, Rgba ground, int cell = 24);

enum class Tool { Brush, Pattern, Fill, Erase };

class Canvas {
  public:
    static constexpr int kMaxSide = 2048;  // a side; the largest painting holds about 70 MB
    static constexpr int kMinBrush = 1, kMaxBrush = 128;

    /// Sides are clamped to 1 … kMaxSide.
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// The outlines, one alpha byte per pixel (width * height; a shorter list counts as no lines). Pixels of
    /// alpha 128 and more are lines, which split the paper into areas; paint is cleared.
    void SetLineArt(const std::vector<std::uint8_t>& alpha);
    /// The area a pixel belongs to: 0 for the lines and outside the canvas, else 1 … areas().
    int AreaAt(int x, int y) const;
    int areas() const { return areas_; }

    void SetColor(Rgba c) { color_ = c; }
    Rgba color() const { return color_; }
    /// Clamped to kMinBrush … kMaxBrush pixels.
    void SetBrushRadius(int r);
    int brushRadius() const { return radius_; }
    void SetTool(Tool t) { tool_ = t; }
    Tool tool() const { return tool_; }
    /// The tile of the pattern brush (an empty one paints the brush colour).
    void SetPattern(Pattern p) { pattern_ = std::move(p); }

    /// A press starts a stroke (brush, pattern, erase) locked to the area under it, or fills that area.
    /// A press on a line locks the stroke to the first area it then reaches.
    void Press(Vec2 at);
    /// Continues the stroke in a straight line from the last point.
    void DragTo(Vec2 at);
    void Release();
    bool stroking() const { return stroking_; }

    /// Fills the whole area under a point with the brush colour (or the pattern); false on a line or outside.
    bool Fill(Vec2 at);
    /// Takes all paint away; the lines stay.
    void Clear();

    /// The paint of one pixel (alpha 0: bare paper).
    Rgba PaintAt(int x, int y) const;
    /// Pixels that carry paint.
    long paintedPixels() const { return painted_; }
    /// Paper, paint and lines composed into `rgba` (width * height * 4 bytes, rows from the top, straight
    /// alpha): only the part changed since the last call, or all of it when `rgba` has another size.
    void ComposeInto(std::vector<std::uint8_t>& rgba);
    /// Goes up by one with every change of what ComposeInto gives.
    std::uint64_t version() const { return version_; }

  private:
    void Dab(int cx, int cy);
    void Segment(Vec2 a, Vec2 b);
    void Put(int x, int y);
    Rgba Ink(int x, int y) const;
    void Touch();
    void TouchAll();
    void Grow(int x, int y);
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    int width_, height_;
    std::vector<std::uint8_t> lines_;  // alpha
    std::vector<std::int32_t> area_;   // 0: line
    std::vector<Rgba> paint_;
    int areas_ = 0;
    Rgba color_{240, 80, 100, 255};
    int radius_ = 16;
    Tool tool_ = Tool::Brush;
    Pattern pattern_;
    bool stroking_ = false;
    int lockedArea_ = 0;  // 0 while a stroke has not reached an area
    Vec2 last_;
    std::uint64_t version_ = 1;
    long painted_ = 0;
    int dirtyX0_, dirtyY0_, dirtyX1_ = -1,
                            dirtyY1_ = -1;  // changed since the last compose; empty when x1 < x0
};

}  // namespace cc::paint
