#pragma once
// A picture's own writable copy: the pixels of one sprite, read and written on the CPU and shown through
// the object's PixelImage. Used where the game changes a picture under the finger (a garment pressed
// smooth under the iron), next to the painting canvas.
//
//   paint::PixelTexture shirt;
//   shirt.Load("iron/shirt_crumpled", {1.7f, 1.7f}, 40);   // the sprite drawn 68 x 68 pixels
//   paint::Stamp(shirt.PixelOf(local), shirt.PixelOf(local), 20, shirt.width(), [&](int x, int y) {
//       shirt.Set(x, y, smooth.Get(x, y));
//   });
//   shirt.Apply(*object.pixels);                               // the screen shows it next frame
//
// Pixel coordinates: origin top left, y down, rows from the top. Local coordinates: the object's own
// units, origin at the picture's centre, y up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/paint/paint_canvas.h"
#include "platform/scene/parts.h"

namespace cc {
class World;
class Physics;
}  // namespace cc

namespace cc::paint {

/// Where a sprite's pixels come from. Sprites are drawings of the manifest, which only the front end can
/// draw; it installs a source here when it loads the art. `draw` makes the sprite `name` fitted and
/// centred into width x height pixels (straight RGBA, rows from the top); false when it cannot.
struct SpritePixelSource {
    std::function<bool(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba)> draw;
};
void SetSpritePixelSource(SpritePixelSource source);
const SpritePixelSource& CurrentSpritePixelSource();

struct PixelPos {
    int x = 0, y = 0;
    friend bool operator==(PixelPos, PixelPos) = default;
};

class PixelTexture {
  public:
    static constexpr int kMaxSide = Canvas::kMaxSide;

    /// A texture of `size` local units at `pixelsPerUnit`: sides rounded, clamped to 1 … kMaxSide, all
    /// pixels clear.
    void Create(Vec2 size, float pixelsPerUnit);
    /// Create, then the sprite's own picture from the installed source. False (pixels clear) when no
    /// source is installed or it cannot draw the sprite.
    bool Load(const std::string& sprite, Vec2 size, float pixelsPerUnit);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Drawn size in local units.
    Vec2 size() const { return size_; }
    /// Pixels per local unit on each axis (width ÷ size.x, height ÷ size.y).
    Vec2 pixelsPerUnit() const;

    const std::vector<Rgba>& Pixels() const { return pixels_; }
    /// Takes all pixels at once; false (nothing changed) when `pixels` holds another count.
    bool SetPixels(const std::vector<Rgba>& pixels);
    /// Outside the texture: clear (read) and ignored (write).
    Rgba Get(int x, int y) const;
    void Set(int x, int y, Rgba c);
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    /// The pixel under a local point, rounded to the nearest whole pixel; each axis by its own scale.
    PixelPos PixelOf(Vec2 local) const;

    /// Writes the pixels into the object's picture and gives it a new version, so the front end uploads it.
    void Apply(PixelImage& image) const;

  private:
    int width_ = 0, height_ = 0;
    Vec2 size_{1, 1};
    std::vector<Rgba> pixels_;
};

/// The pen brush: squares of half side `half` (2 × half + 1 pixels across) around a pixel, or along the
/// straight line from `from` to `to`, one square every 1 ÷ distance of the way, both ends included.
/// `mark(x, y)` runs for each pixel of each square whose column lies within 0 … width − 1 (rows are the
/// caller's to check); a pixel that several squares cover is marked again.
void Stamp(PixelPos at, int half, int width, const std::function<void(int, int)>& mark);
void StampLine(PixelPos from, PixelPos to, int half, int width, const std::function<void(int, int)>& mark);

/// Whether an enabled touch or trigger shape of an active object on one of the layers of `layerMask`
/// (bit n: layer n) lies under the world point.
bool ShapeUnder(World& world, const Physics& physics, Vec2 point, int layerMask);

}  // namespace cc::paint
