/*
 * Implements a colouring canvas whose paint stays inside the outlines. SetLineArt splits the paper
 * into numbered areas, and strokes and fills then compare those numbers to decide which pixels
 * they may touch. Single-pixel changes go through Put, which keeps the painted count and grows a
 * dirty rectangle; Touch then raises the version so that a viewer can notice. ComposeInto blends
 * paper, paint and lines for the dirty rectangle and empties it.
 */
#include "platform/paint/paint_canvas.h"

#include <algorithm>
#include <cmath>

namespace cc::paint {

namespace {
// Line pixels at or above this alpha are walls. Fainter edge pixels count as paper, so paint runs
// under the soft rim of a line and leaves no unpainted halo.
constexpr std::uint8_t kLineAlpha = 128;

// Colours aren't premultiplied, so each is weighted by its alpha and divided by the combined
// alpha. A top red of 52 at alpha 128 over opaque 255 gives (52 * 128 + 255 * 127) / 255 = 153.
Rgba Over(Rgba top, Rgba under) {
    // Straight alpha "over", in 8 bits.
    int a = top.a + under.a * (255 - top.a) / 255;
    // Two fully transparent inputs would otherwise divide by zero in `mix`.
    if (a == 0) return {0, 0, 0, 0};
    auto mix = [&](int t, int u) {
        return static_cast<std::uint8_t>((t * top.a + u * under.a * (255 - top.a) / 255) / a);
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), static_cast<std::uint8_t>(a)};
}
}  // namespace

// Patterns ------------------------------------------------------------------------------------------------

Rgba Pattern::At(int x, int y) const {
    if (width <= 0 || height <= 0 || texels.size() < static_cast<std::size_t>(width) * height) return {};
    // C++ remainders keep the sign of the dividend, hence the second step: with width 8, x = -3
    // gives -3, then 5, so the pattern also tiles left of and above the origin.
    int u = ((x % width) + width) % width, v = ((y % height) + height) % height;
    return texels[static_cast<std::size_t>(v) * width + u];
}

// Draws one square tile that At repeats, testing each pixel centre against a shape. The clamp
// bounds the allocation and leaves at least two pixels per half cell.
Pattern MakePattern(PatternKind kind, Rgba ink, Rgba ground, int cell) {
    cell = std::clamp(cell, 4, 256);
    Pattern p;
    p.width = p.height = cell;
    p.texels.assign(static_cast<std::size_t>(cell) * cell, ground);
    const float c = static_cast<float>(cell);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Coordinates of the pixel's centre in the cell, -1 … 1.
            float u = (static_cast<float>(x) + 0.5f) / c * 2 - 1,
                  v = (static_cast<float>(y) + 0.5f) / c * 2 - 1;
            bool on = false;
            switch (kind) {
                case PatternKind::Stripes:
                    // Diagonal bands that join across tiles because x + y repeats every `cell`.
                    // With a cell of 8, sums 0 to 3 are ink and 4 to 7 are ground.
                    on = ((x + y) % cell) < cell / 2;
                    break;
                case PatternKind::Dots:
                    on = u * u + v * v < 0.36f;
                    break;
                case PatternKind::Checks:
                    on = (x < cell / 2) != (y < cell / 2);
                    break;
                case PatternKind::Hearts: {
                    // Two round lobes over a point.
                    float hx = std::fabs(u) - 0.32f, hy = v + 0.2f;
                    // The lobes are circles of radius about 0.35 centred at u = ±0.32. The lower
                    // part starts 0.68 wide on each side and narrows to nothing at v = 0.6.
                    on = (hx * hx + hy * hy < 0.12f) ||
                         (v > -0.2f && std::fabs(u) < 0.68f - (v + 0.2f) * 0.85f);
                    on = on && v < 0.75f;
                    break;
                }
                case PatternKind::Waves:
                    // u spans one full sine period, so the band has the same height at both side
                    // edges and neighbouring tiles connect.
                    on = std::fabs(v - 0.35f * std::sin(u * 3.14159265f)) < 0.3f;
                    break;
                case PatternKind::Stars: {
                    float r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
                    // The radius limit swings between 0.05 and 0.65 five times around the centre.
                    // The phase puts one tip at v < 0, towards row 0.
                    on = r < 0.35f + 0.3f * std::cos(5 * a + 1.5707963f);
                    break;
                }
            }
            if (on) p.texels[static_cast<std::size_t>(y) * cell + x] = ink;
        }
    return p;
}

// The canvas ----------------------------------------------------------------------------------------------

Canvas::Canvas(int width, int height)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      dirtyX0_(0),
      dirtyY0_(0) {
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    lines_.assign(n, 0);
    // Before any line art arrives the whole canvas is area 1, so strokes and fills already work.
    area_.assign(n, 1);
    paint_.assign(n, Rgba{0, 0, 0, 0});
    areas_ = 1;
}

// Too short a buffer is treated as no lines, which makes the canvas one open area. Existing paint
// is dropped.
void Canvas::SetLineArt(const std::vector<std::uint8_t>& alpha) {
    std::size_t n = static_cast<std::size_t>(width_) * height_;
    if (alpha.size() >= n)
        std::copy_n(alpha.begin(), n, lines_.begin());
    else
        std::fill(lines_.begin(), lines_.end(), 0);
    // Areas: 4-connected runs of paper between the lines, numbered in reading order.
    std::fill(area_.begin(), area_.end(), -1);
    areas_ = 0;
    // An explicit stack replaces recursion, which could go as deep as the area has pixels.
    std::vector<std::size_t> stack;
    for (std::size_t i = 0; i < n; ++i) {
        if (lines_[i] >= kLineAlpha) {
            area_[i] = 0;
            continue;
        }
        if (area_[i] >= 0) continue;
        const int id = ++areas_;
        area_[i] = id;
        stack.assign(1, i);
        while (!stack.empty()) {
            std::size_t k = stack.back();
            stack.pop_back();
            int x = static_cast<int>(k % width_), y = static_cast<int>(k / width_);
            auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) return;
                std::size_t j = Index(nx, ny);
                if (area_[j] != -1) return;
                if (lines_[j] >= kLineAlpha) {
                    area_[j] = 0;
                    return;
                }
                // Numbered when pushed, not when popped, so no pixel enters the stack twice.
                area_[j] = id;
                stack.push_back(j);
            };
            visit(x + 1, y);
            visit(x - 1, y);
            visit(x, y + 1);
            visit(x, y - 1);
        }
    }
    std::fill(paint_.begin(), paint_.end(), Rgba{0, 0, 0, 0});
    painted_ = 0;
    stroking_ = false;
    TouchAll();
}

// Outside the canvas and on a line look the same to callers: 0, nowhere to paint.
int Canvas::AreaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return area_[Index(x, y)];
}

void Canvas::SetBrushRadius(int r) {
    radius_ = std::clamp(r, kMinBrush, kMaxBrush);
}

// The pattern is sampled at canvas coordinates, not relative to the brush, so overlapping dabs
// line up without seams.
Rgba Canvas::Ink(int x, int y) const {
    if (tool_ == Tool::Pattern && pattern_.width > 0) return pattern_.At(x, y);
    return color_;
}

// The coordinates must be inside the canvas. An unchanged pixel returns early and doesn't enlarge
// the dirty rectangle.
void Canvas::Put(int x, int y) {
    std::size_t i = Index(x, y);
    Rgba now = tool_ == Tool::Erase ? Rgba{0, 0, 0, 0} : Ink(x, y);
    if (now == paint_[i]) return;
    // Adds 1 when a clear pixel gains paint, subtracts 1 when it loses it, and 0 otherwise; it
    // must read the old pixel before the overwrite.
    painted_ += (now.a != 0) - (paint_[i].a != 0);
    paint_[i] = now;
    Grow(x, y);
}

// Bounds are inclusive, and X1 < X0 alone marks an empty rectangle, so the first pixel has to set
// all four.
void Canvas::Grow(int x, int y) {
    if (dirtyX1_ < dirtyX0_) {
        dirtyX0_ = dirtyX1_ = x;
        dirtyY0_ = dirtyY1_ = y;
        return;
    }
    dirtyX0_ = std::min(dirtyX0_, x);
    dirtyX1_ = std::max(dirtyX1_, x);
    dirtyY0_ = std::min(dirtyY0_, y);
    dirtyY1_ = std::max(dirtyY1_, y);
}

// The first dab whose centre is on paper locks the stroke to that area. A stroke that begins on a
// line paints nothing until then, and once locked it can cross a line without colouring the far
// side.
void Canvas::Dab(int cx, int cy) {
    if (lockedArea_ == 0) {
        lockedArea_ = AreaAt(cx, cy);
        if (lockedArea_ == 0) return;
    }
    const int r = radius_;
    for (int y = std::max(0, cy - r); y <= std::min(height_ - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(width_ - 1, cx + r); ++x) {
            int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy > r * r) continue;
            if (area_[Index(x, y)] != lockedArea_) continue;
            Put(x, y);
        }
}

void Canvas::Segment(Vec2 a, Vec2 b) {
    // Dabs a third of the radius apart: a smooth line without painting each pixel many times.
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    float step = std::max(1.0f, static_cast<float>(radius_) / 3.0f);
    // Bounded: a stroke across the whole canvas at the smallest brush is a few thousand dabs.
    int n = std::min(static_cast<int>(len / step), 4 * kMaxSide);
    // Starts at 1 because `a` was already dabbed, and runs to n + 1 so the last dab lands on `b`.
    // With radius 9 and length 12, the step is 3 and n is 4, giving five dabs 2.4 pixels apart.
    for (int i = 1; i <= n + 1; ++i) {
        float t = n == 0 ? 1.0f : std::min(1.0f, static_cast<float>(i) / static_cast<float>(n + 1));
        Dab(static_cast<int>(std::lround(a.x + dx * t)), static_cast<int>(std::lround(a.y + dy * t)));
    }
}

void Canvas::Press(Vec2 at) {
    // Rounding a NaN or infinity to an integer has no defined result, so such points are dropped
    // first.
    if (!(std::isfinite(at.x) && std::isfinite(at.y))) return;
    if (tool_ == Tool::Fill) {
        Fill(at);
        return;
    }
    stroking_ = true;
    lockedArea_ = 0;
    last_ = at;
    Dab(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
    Touch();
}

void Canvas::DragTo(Vec2 at) {
    if (!stroking_ || !(std::isfinite(at.x) && std::isfinite(at.y))) return;
    // Far outside points are pulled in, so a wild pointer costs no more than a stroke across the canvas.
    at.x = std::clamp(at.x, -static_cast<float>(kMaxBrush), static_cast<float>(width_ + kMaxBrush));
    at.y = std::clamp(at.y, -static_cast<float>(kMaxBrush), static_cast<float>(height_ + kMaxBrush));
    Segment(last_, at);
    last_ = at;
    Touch();
}

void Canvas::Release() {
    stroking_ = false;
    lockedArea_ = 0;
}

// Returns false, changing nothing, when the point is on a line or outside. Put still follows the
// tool, so a direct call fills with the pattern under Tool::Pattern and wipes the area under
// Tool::Erase.
bool Canvas::Fill(Vec2 at) {
    if (!(std::isfinite(at.x) && std::isfinite(at.y))) return false;
    int x0 = static_cast<int>(std::lround(at.x)), y0 = static_cast<int>(std::lround(at.y));
    const int id = AreaAt(x0, y0);
    if (id == 0) return false;
    // The area is known already: every pixel of that number is painted, no search needed.
    const Tool was = tool_;
    if (tool_ == Tool::Fill) tool_ = Tool::Brush;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (area_[Index(x, y)] == id) Put(x, y);
    tool_ = was;
    Touch();
    return true;
}

// Lines, areas and a stroke in progress are kept; only the paint goes.
void Canvas::Clear() {
    std::fill(paint_.begin(), paint_.end(), Rgba{0, 0, 0, 0});
    painted_ = 0;
    TouchAll();
}

Rgba Canvas::PaintAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    return paint_[Index(x, y)];
}

// An empty dirty rectangle means there is nothing new to compose, so the version stays put.
void Canvas::Touch() {
    if (dirtyX1_ >= dirtyX0_) ++version_;
}

void Canvas::TouchAll() {
    dirtyX0_ = dirtyY0_ = 0;
    dirtyX1_ = width_ - 1;
    dirtyY1_ = height_ - 1;
    ++version_;
}

// Only the dirty rectangle is rewritten, so the caller should pass the same buffer each time; one
// of another size is reallocated and drawn in full. The paper is opaque, so every output alpha is
// 255.
void Canvas::ComposeInto(std::vector<std::uint8_t>& rgba) {
    const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 4;
    if (rgba.size() != bytes) {
        rgba.assign(bytes, 0);
        dirtyX0_ = dirtyY0_ = 0;
        dirtyX1_ = width_ - 1;
        dirtyY1_ = height_ - 1;
    }
    const Rgba paper{255, 255, 255, 255};
    for (int y = dirtyY0_; y <= dirtyY1_; ++y)
        for (int x = dirtyX0_; x <= dirtyX1_; ++x) {
            std::size_t i = Index(x, y);
            // The outlines stay on top of the paint, dark and soft-edged.
            Rgba c = Over(Rgba{52, 44, 70, lines_[i]}, Over(paint_[i], paper));
            rgba[4 * i + 0] = c.r;
            rgba[4 * i + 1] = c.g;
            rgba[4 * i + 2] = c.b;
            rgba[4 * i + 3] = c.a;
        }
    // Restores the empty state that Grow and Touch test; Y needs no reset because they look at X
    // alone.
    dirtyX1_ = -1;
    dirtyX0_ = 0;
}

}  // namespace cc::paint
