/*
 * Keeps an RGBA picture in memory that callers fill from an installed sprite source, change pixel
 * by pixel and copy into an object's PixelImage. Create or Load comes first, as it fixes the grid
 * that the other calls index. PixelOf leads from a local point to a pixel, the stamp functions
 * spread that pixel into squares and hand each position to a callback, and nothing shows until
 * Apply. ShapeUnder stands apart and tests a world point against the touch shapes of the scene.
 */
#include "platform/paint/pixel_texture.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace cc::paint {

namespace {
SpritePixelSource& Source() {
    // Built on first use, so a source can be installed even while other globals are still being
    // set up.
    static SpritePixelSource s;
    return s;
}

int Side(float units, float pixelsPerUnit) {
    float px = std::round(units * pixelsPerUnit);
    if (!(px >= 1)) return 1;  // also a size or scale that is not a number
    // Compared as a float before the cast, so a huge or infinite side becomes kMaxSide and never
    // overflows the int.
    return px >= PixelTexture::kMaxSide ? PixelTexture::kMaxSide : static_cast<int>(px);
}

/// Inside a convex outline, counter-clockwise (on the edge counts).
bool InsideConvex(const std::vector<Vec2>& outline, Vec2 p) {
    if (outline.size() < 3) return false;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // The cross product is negative when p lies right of the edge. For the edge (0,0) to
        // (2,0), p = (1,1) gives 2 and passes, p = (1,-1) gives -2 and is outside. A clockwise
        // outline would turn the answer round.
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
    }
    return true;
}
}  // namespace

void SetSpritePixelSource(SpritePixelSource source) {
    Source() = std::move(source);
}

const SpritePixelSource& CurrentSpritePixelSource() {
    return Source();
}

void PixelTexture::Create(Vec2 size, float pixelsPerUnit) {
    // A side that is zero, negative or not finite becomes 1, so pixelsPerUnit never divides by
    // zero.
    size_ = {std::isfinite(size.x) && size.x > 0 ? size.x : 1,
             std::isfinite(size.y) && size.y > 0 ? size.y : 1};
    width_ = Side(size_.x, pixelsPerUnit);
    height_ = Side(size_.y, pixelsPerUnit);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Rgba{0, 0, 0, 0});
}

bool PixelTexture::Load(const std::string& sprite, Vec2 size, float pixelsPerUnit) {
    Create(size, pixelsPerUnit);
    const SpritePixelSource& src = CurrentSpritePixelSource();
    std::vector<std::uint8_t> rgba;
    // The byte count is checked because the loop below reads four bytes for each pixel. On failure
    // the texture keeps its new size and stays clear.
    if (!src.draw || !src.draw(sprite, width_, height_, rgba) || rgba.size() != pixels_.size() * 4)
        return false;
    for (std::size_t i = 0; i < pixels_.size(); ++i)
        pixels_[i] = {rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]};
    return true;
}

Vec2 PixelTexture::pixelsPerUnit() const {
    // Taken from the rounded sides, so it can differ from what Create was given: 0.33 units at 10
    // make 3 pixels, about 9.09 per unit.
    return {static_cast<float>(width_) / size_.x, static_cast<float>(height_) / size_.y};
}

bool PixelTexture::SetPixels(const std::vector<Rgba>& pixels) {
    if (pixels.size() != pixels_.size()) return false;
    pixels_ = pixels;
    return true;
}

Rgba PixelTexture::Get(int x, int y) const {
    return Contains(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : Rgba{0, 0, 0, 0};
}

void PixelTexture::Set(int x, int y, Rgba c) {
    if (Contains(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

// On a 68 x 68 texture of 1.7 units (40 pixels per unit), local (0.5, 0.25) gives (54, 24). The
// right edge, 0.85, gives column 68, one past the last, which Get and Set treat as outside.
PixelPos PixelTexture::PixelOf(Vec2 local) const {
    const Vec2 ppu = pixelsPerUnit();
    const float x = local.x * ppu.x + static_cast<float>(width_) / 2;
    const float y = static_cast<float>(height_) / 2 - local.y * ppu.y;
    // Far outside (or not a number): a pixel well off the texture, so nothing is marked.
    auto whole = [](float v) {
        if (!(std::fabs(v) < 1e6f)) return -1000000;
        return static_cast<int>(std::lround(v));
    };
    return {whole(x), whole(y)};
}

void PixelTexture::Apply(PixelImage& image) const {
    image.width = width_;
    image.height = height_;
    image.size = size_;
    image.rgba.resize(pixels_.size() * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        image.rgba[i * 4] = pixels_[i].r;
        image.rgba[i * 4 + 1] = pixels_[i].g;
        image.rgba[i * 4 + 2] = pixels_[i].b;
        image.rgba[i * 4 + 3] = pixels_[i].a;
    }
    // Every call copies all pixels and takes a new version, changed or not, so call it once after
    // a batch of changes.
    image.version = NextPixelVersion();
}

void Stamp(PixelPos at, int half, int width, const std::function<void(int, int)>& mark) {
    half = std::max(half, 0);
    // Columns are clipped because in a row-by-row index an x past the edge would land in the
    // neighbouring row. At x = 2 with half 5 the columns are 0 to 7; a square wholly off to one
    // side leaves x0 > x1 and marks nothing.
    const int x0 = std::max(at.x - half, 0), x1 = std::min(at.x + half, width - 1);
    for (int y = at.y - half; y <= at.y + half; ++y)
        for (int x = x0; x <= x1; ++x) mark(x, y);
}

void StampLine(PixelPos from, PixelPos to, int half, int width, const std::function<void(int, int)>& mark) {
    const float dx = static_cast<float>(to.x - from.x), dy = static_cast<float>(to.y - from.y);
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Whole pixel positions less than 1 apart are the same pixel, so one square is enough and the
    // division by `steps` below never meets zero.
    if (!(distance >= 1)) {
        Stamp(to, half, width, mark);
        return;
    }
    // One square every 1 ÷ distance of the way, counted in whole steps so that both ends are reached
    // exactly (a float sum of the fraction falls short of 1).
    const int steps = static_cast<int>(std::ceil(distance));
    // From (0,0) to (3,4) the distance is 5, which gives 6 squares; i = 2 lies at (1.2, 1.6) and
    // lands on (1, 2). No step is longer than a pixel, so the squares leave no gap.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Stamp({static_cast<int>(std::lround(static_cast<float>(from.x) + dx * t)),
               static_cast<int>(std::lround(static_cast<float>(from.y) + dy * t))},
              half, width, mark);
    }
}

bool ShapeUnder(World& world, const Physics& physics, Vec2 point, int layerMask) {
    bool hit = false;
    world.ForEach([&](Object& o) {
        // ForEach runs on after a hit, so the flag makes the remaining objects return at once and
        // keeps the result from being overwritten.
        if (hit || !o.shape || !o.shape->enabled || !o.activeInHierarchy()) return;
        if (o.layer < 0 || o.layer > 30 || ((layerMask >> o.layer) & 1) == 0) return;
        std::optional<WorldShape> s = physics.ShapeInWorld(o);
        if (!s || point.x < s->min.x || point.x > s->max.x || point.y < s->min.y || point.y > s->max.y)
            return;
        if (s->kind == ShapeKind::Circle) {
            const float dx = point.x - s->center.x, dy = point.y - s->center.y;
            // Measured against the radius, because the outline that ShapeInWorld gives a circle is
            // a 24-sided polygon that cuts off slivers at the rim.
            hit = dx * dx + dy * dy <= s->radius * s->radius;
        } else {
            hit = InsideConvex(s->outline, point);
        }
    });
    return hit;
}

}  // namespace cc::paint
