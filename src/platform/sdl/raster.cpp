/*
 * Turns a Drawing into pixels on the CPU. Rasterise sizes a float canvas with a margin for
 * shadows, paints the layers in order and at the end divides colour by alpha to get straight 8-bit
 * RGBA. Shape layers are reduced to a signed distance in pixels, from which soft edges, outlines
 * and shadows all follow. Glyph layers are images fetched through the caller's GlyphSource and
 * resampled into their box. That source may call RasteriseNested, which enters Rasterise again, so
 * the recursion goes as deep as drawings are nested.
 */
#include "platform/sdl/raster.h"

#include <algorithm>
#include <cmath>

namespace cc::art {
namespace {

// Colour already multiplied by alpha: half-transparent white is 0.5 in all four fields.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

/// Float canvas with premultiplied colour, so layers compose with plain "over".
struct Canvas {
    int w, h;
    std::vector<Premul> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}
    // Takes a straight colour and premultiplies it here by alpha times coverage. Opaque white at
    // coverage 0.5 over opaque black gives grey 0.5 with alpha still 1. The position is not
    // checked, so callers must clip their loops to the canvas.
    void Over(int x, int y, Color c, float coverage) {
        float a = c.a * coverage;
        if (a <= 0) return;
        Premul& d = px[static_cast<std::size_t>(y) * w + x];
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Needs at least one stop. With three stops and t = 0.75, f is 1.5, so the result lies halfway
// between the second and the third.
Color Mix(const std::vector<Color>& stops, float t) {
    t = Clamp01(t);
    if (stops.size() == 1) return stops[0];
    float f = t * static_cast<float>(stops.size() - 1);
    // At t = 1 the index would be the last stop and i + 1 would run past the end; the limit keeps
    // the last pair, with a fraction of 1.
    std::size_t i = std::min(static_cast<std::size_t>(f), stops.size() - 2);
    return Lerp(stops[i], stops[i + 1], f - static_cast<float>(i));
}

/// Colour of a paint at (u, v) in 0..1 of its box.
Color Evaluate(const Paint& p, float u, float v) {
    switch (p.kind) {
        case Paint::Kind::Solid:
            return p.stops[0];
        case Paint::Kind::Linear: {
            float a = p.angle * kDegToRad;
            float dx = std::cos(a), dy = std::sin(a);  // screen y runs down: 90 degrees goes top to bottom
            // Dividing by the sum of both parts makes the gradient end exactly at the box corners
            // for slanted angles: at 45 degrees the corner (1, 1) gives t = 1 and (0, 0) gives 0.
            // Sine and cosine are not zero together, so the divisor is not zero.
            float t = ((u - 0.5f) * dx + (v - 0.5f) * dy) / (std::fabs(dx) + std::fabs(dy)) + 0.5f;
            return Mix(p.stops, t);
        }
        case Paint::Kind::Radial: {
            float du = u - 0.5f, dv = v - 0.5f;
            // Reaches 1 at the middle of each side; the corners lie beyond that and take the last
            // stop.
            return Mix(p.stops, std::sqrt(du * du + dv * dv) * 2.0f);
        }
    }
    return p.stops[0];
}

// The point is relative to the centre, and hw and hh are half extents. For a 20 x 20 square with r
// = 2, the point (13, 0) gives qx = 5 and a distance of 5 - 2 = 3, while the centre gives -8 - 2 =
// -10. A radius larger than half the shorter side is cut down to it, which rounds that side
// completely.
float RoundRectDistance(float x, float y, float hw, float hh, float r) {
    r = std::min({r, hw, hh});
    float qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// k is 1 on the outline and grows in proportion to the distance from the centre. Scaling by the
// shorter half axis underestimates along the longer one: with half axes 20 and 10, the point (30,
// 0) gives 5, not 10. An empty ellipse reports a huge distance, so nothing of it is painted.
float EllipseDistance(float x, float y, float hw, float hh) {
    if (hw <= 0 || hh <= 0) return 1e9f;
    float k = std::sqrt((x * x) / (hw * hw) + (y * y) / (hh * hh));
    // First-order distance: exact on circles, close enough for the gentle ellipses of the art.
    return (k - 1.0f) * std::min(hw, hh);
}

// The nearest edge gives the size of the distance and an even-odd count of crossings gives its
// sign, so the order of the corners does not matter. With no points the loop does not run and the
// result is far outside.
float PolygonDistance(float x, float y, const std::vector<Vec2>& pts) {
    float best = 1e18f;
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 a = pts[j], b = pts[i];
        float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
        float len = ex * ex + ey * ey;
        // Two equal corners make an edge of length zero, which is treated as a single point to
        // avoid dividing by zero.
        float t = len > 0 ? Clamp01((wx * ex + wy * ey) / len) : 0;
        float dx = wx - ex * t, dy = wy - ey * t;
        best = std::min(best, dx * dx + dy * dy);
        // The first test passes only when the edge's ends lie on different sides of y, so
        // horizontal edges are skipped and the division by b.y - a.y is not by zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    float d = std::sqrt(best);
    return inside ? -d : d;
}

struct Cell {
    float cx, cy, hw, hh;  // centre and half extents in pixels
    float x0, y0;          // top left of the shape, for the paint's coordinates
};

/// Signed distance in pixels from a point to the layer's shape in one cell (negative inside).
float ShapeDistance(const Layer& l, const Cell& c, const std::vector<Vec2>& polyPx, float radiusPx, float x,
                    float y) {
    switch (l.kind) {
        case Layer::Kind::Rect:
            return RoundRectDistance(x - c.cx, y - c.cy, c.hw, c.hh, radiusPx);
        case Layer::Kind::Ellipse:
            return EllipseDistance(x - c.cx, y - c.cy, c.hw, c.hh);
        case Layer::Kind::Polygon: {
            // The measuring is done in fractions of the cell and scaled back by the shorter side.
            // In a 100 x 50 cell a distance of 0.1 becomes 5 pixels in either direction, so edge
            // softness and outlines are approximate in cells that are not square.
            return PolygonDistance((x - c.x0) / (2 * c.hw), (y - c.y0) / (2 * c.hh), polyPx) *
                   std::min(2 * c.hw, 2 * c.hh);
        }
        default:
            return 1e9f;
    }
}

void DrawShapeLayer(Canvas& cv, const Layer& l, float ppu, float ox, float oy, float bw, float bh) {
    // ox and oy are the shadow margin, bw and bh the drawing's own size in pixels. One pass over
    // the touched pixels finds the cell, then paints shadow, fill and outline, in that order.
    float lx0 = ox + l.box[0] * bw, ly0 = oy + l.box[1] * bh;
    float lw = (l.box[2] - l.box[0]) * bw, lh = (l.box[3] - l.box[1]) * bh;
    float gap = l.gap * ppu;
    float pitchX = lw / static_cast<float>(l.repeatX), pitchY = lh / static_cast<float>(l.repeatY);
    // The gap is taken half from each side of a cell, so it also shows at the outer edge: 100
    // pixels in 4 columns with a gap of 4 give a pitch of 25 and cells of 21, with 2 pixels free
    // on each side. The lower limit of 0.5 keeps later divisions by the cell size from being by
    // zero.
    float cellW = std::max(pitchX - (l.repeatX > 1 || l.repeatY > 1 ? gap : 0), 0.5f);
    float cellH = std::max(pitchY - (l.repeatX > 1 || l.repeatY > 1 ? gap : 0), 0.5f);
    float radiusPx = l.radius * ppu, outline = l.outlineWidth * ppu;
    // Polygon points stay in fractions; the distance is scaled back to pixels by the smaller side.
    const std::vector<Vec2>& poly = l.points;

    // The shadow offset has y up while pixel rows run down, hence the minus for sy.
    float sx = l.shadow.on ? l.shadow.offset.x * ppu : 0, sy = l.shadow.on ? -l.shadow.offset.y * ppu : 0;
    // At least one pixel, because the ramp below divides by the blur.
    float blur = l.shadow.on ? std::max(l.shadow.blur * ppu, 1.0f) : 0;
    float reach = l.shadow.on ? blur + std::max(std::fabs(sx), std::fabs(sy)) : 0;
    int x0 = std::max(0, static_cast<int>(std::floor(lx0 - reach - 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(ly0 - reach - 1)));
    int x1 = std::min(cv.w, static_cast<int>(std::ceil(lx0 + lw + reach + 1)));
    int y1 = std::min(cv.h, static_cast<int>(std::ceil(ly0 + lh + reach + 1)));

    // Clamping gives points outside the grid to the nearest outer cell, so shadows that spill over
    // the box are still measured from a real shape.
    auto cellAt = [&](float x, float y) {
        int ix = std::clamp(static_cast<int>(std::floor((x - lx0) / pitchX)), 0, l.repeatX - 1);
        int iy = std::clamp(static_cast<int>(std::floor((y - ly0) / pitchY)), 0, l.repeatY - 1);
        Cell c;
        c.cx = lx0 + (static_cast<float>(ix) + 0.5f) * pitchX;
        c.cy = ly0 + (static_cast<float>(iy) + 0.5f) * pitchY;
        c.hw = cellW / 2;
        c.hh = cellH / 2;
        c.x0 = c.cx - c.hw;
        c.y0 = c.cy - c.hh;
        return c;
    };

    // The shadow is only worked out where the shape itself does not cover the pixel with opaque paint.
    bool opaqueFill = l.fill && l.fill->kind == Paint::Kind::Solid && l.fill->stops[0].a >= 1 && l.alpha >= 1;
    bool solid = l.fill && l.fill->kind == Paint::Kind::Solid;
    Color solidColor = solid ? l.fill->stops[0] : Color{};
    // The layer's alpha is folded in once here; only gradients have to apply it for each pixel.
    solidColor.a *= l.alpha;
    Color shadowColor = l.shadow.color;
    shadowColor.a *= l.alpha;
    Color outlineColor = l.outline;
    outlineColor.a *= l.alpha;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Coverage is judged at the pixel's centre.
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Cell c = cellAt(px, py);
            float d = ShapeDistance(l, c, poly, radiusPx, px, py);
            // Deeper than half a pixel inside, the fill covers fully, so a shadow below opaque
            // paint would not be seen.
            if (l.shadow.on && !(opaqueFill && d < -0.5f)) {
                // Moving the sample point back by the offset is the same as moving the shape
                // forward by it.
                float qx = px - sx, qy = py - sy;
                float ds = ShapeDistance(l, cellAt(qx, qy), poly, radiusPx, qx, qy);
                // Runs from 0 at one blur inside the edge to 1 at one blur outside. The smooth
                // curve then gives full shadow, half on the edge itself, and none.
                float t = Clamp01((ds + blur) / (2 * blur));
                cv.Over(x, y, shadowColor, 1 - t * t * (3 - 2 * t));
            }
            if (d > 1) continue;
            // A ramp one pixel wide: distance -0.5 is fully covered, 0 is half covered, 0.5 is
            // empty.
            float inside = Clamp01(0.5f - d);
            if (l.fill) {
                Color col = solid ? solidColor
                                  : Evaluate(*l.fill, (px - c.x0) / (2 * c.hw), (py - c.y0) / (2 * c.hh));
                if (!solid) col.a *= l.alpha;
                cv.Over(x, y, col, inside);
            }
            if (outline > 0 && l.outline.a > 0) {
                // Coverage of the shape less that of the shape shrunk by the outline width, so the
                // outline lies inside the edge. With a width of 3, distance -1 gives 1 and
                // distance -5 gives 0.
                float ring = inside - Clamp01(0.5f - (d + outline));
                if (ring > 0) cv.Over(x, y, outlineColor, ring);
            }
        }
}

/// Samples a glyph image bilinearly into the layer box, fitted inside it and centred, rotated about its
/// centre.
void DrawGlyphLayer(Canvas& cv, const Layer& l, const RgbaImage& g, float ox, float oy, float bw, float bh) {
    if (g.width <= 0 || g.height <= 0) return;
    float lx0 = ox + l.box[0] * bw, ly0 = oy + l.box[1] * bh;
    float lw = (l.box[2] - l.box[0]) * bw, lh = (l.box[3] - l.box[1]) * bh;
    // The smaller of the two scales keeps the glyph's proportions and fits both sides.
    float k = std::min(lw / static_cast<float>(g.width), lh / static_cast<float>(g.height));
    float cx = lx0 + lw / 2, cy = ly0 + lh / 2;
    // The loop maps canvas pixels back into the glyph, which needs the inverse turn, hence the
    // negated angle.
    float ang = -l.rotation * kDegToRad, cs = std::cos(ang), sn = std::sin(ang);
    float gw = static_cast<float>(g.width) * k, gh = static_cast<float>(g.height) * k;
    // Half the diagonal covers the glyph at any rotation.
    float reach = std::sqrt(gw * gw + gh * gh) / 2 + 1;
    int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(cv.w, static_cast<int>(cx + reach) + 1);
    int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(cv.h, static_cast<int>(cy + reach) + 1);
    // Only text takes the fill, and only its first stop; emoji and pictures keep their own
    // colours.
    bool tint = l.kind == Layer::Kind::Text && l.fill;
    Color tintColor = tint ? l.fill->stops[0] : Color{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float rx = dx * cs - dy * sn, ry = dx * sn + dy * cs;  // into the glyph's own frame
            // The final half pixel puts texel centres on whole numbers: with a width of 10, the
            // glyph's middle maps to 4.5, between texels 4 and 5.
            float gx = rx / k + static_cast<float>(g.width) / 2 - 0.5f;
            float gy = ry / k + static_cast<float>(g.height) / 2 - 0.5f;
            if (gx < -0.5f || gy < -0.5f || gx > static_cast<float>(g.width) - 0.5f ||
                gy > static_cast<float>(g.height) - 0.5f)
                continue;
            int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
            float fx = gx - static_cast<float>(ix), fy = gy - static_cast<float>(iy);
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    int sx = std::clamp(ix + i, 0, g.width - 1), sy = std::clamp(iy + j, 0, g.height - 1);
                    float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                    const std::uint8_t* p = g.At(sx, sy);
                    // Colours are weighted by alpha, so the hidden colour of transparent texels
                    // does not bleed into the edge; the sum is divided out again below.
                    float a = static_cast<float>(p[3]) / 255.0f * wgt;
                    acc[0] += static_cast<float>(p[0]) / 255.0f * a;
                    acc[1] += static_cast<float>(p[1]) / 255.0f * a;
                    acc[2] += static_cast<float>(p[2]) / 255.0f * a;
                    acc[3] += a;
                }
            if (acc[3] <= 0) continue;
            Color c{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], l.alpha};
            if (tint) c = {c.r * tintColor.r, c.g * tintColor.g, c.b * tintColor.b, c.a * tintColor.a};
            cv.Over(x, y, c, acc[3]);
        }
}

}  // namespace

float RasterScale(const Drawing& d, int maxSide) {
    // Large drawings (backgrounds) are made at a lower resolution; the renderer scales them up smoothly.
    float longest = std::max(d.size.x, d.size.y);
    float ppu = 100.0f;
    // A background 30 units long would need 3000 pixels, so at a limit of 2048 it is made at about
    // 68 pixels per unit.
    if (longest * ppu > static_cast<float>(maxSide)) ppu = static_cast<float>(maxSide) / longest;
    return ppu;
}

RgbaImage Rasterise(const Drawing& d, const GlyphSource& glyphs, std::string* missingGlyph,
                    float pixelsPerUnit) {
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : RasterScale(d);
    int pad = 0;
    for (const Layer& l : d.layers)
        if (l.shadow.on) {
            float reach =
                (l.shadow.blur + std::max(std::fabs(l.shadow.offset.x), std::fabs(l.shadow.offset.y))) * ppu;
            pad = std::max(pad, static_cast<int>(std::ceil(reach)) + 1);
        }
    // The widest shadow sets one margin for all layers. It stops at 64 pixels; whatever reaches
    // further is cut at the canvas edge.
    pad = std::min(pad, 64);
    int bw = std::max(1, static_cast<int>(std::lround(d.size.x * ppu)));
    int bh = std::max(1, static_cast<int>(std::lround(d.size.y * ppu)));
    Canvas cv(bw + 2 * pad, bh + 2 * pad);
    float ox = static_cast<float>(pad), oy = static_cast<float>(pad);
    for (const Layer& l : d.layers) {
        if (l.kind == Layer::Kind::Emoji || l.kind == Layer::Kind::Text || l.kind == Layer::Kind::Picture ||
            l.kind == Layer::Kind::Drawing) {
            // Asks for a glyph as tall as its box, with a minimum of 8. DrawGlyphLayer fits
            // whatever size comes back.
            float lh = (l.box[3] - l.box[1]) * static_cast<float>(bh);
            RgbaImage g;
            if (!glyphs || !glyphs(l.glyph, l.kind, std::max(8, static_cast<int>(lh)), g)) {
                // A later miss overwrites an earlier one, so the caller learns one name.
                if (missingGlyph) *missingGlyph = l.glyph;
                continue;
            }
            DrawGlyphLayer(cv, l, g, ox, oy, static_cast<float>(bw), static_cast<float>(bh));
        } else {
            DrawShapeLayer(cv, l, ppu, ox, oy, static_cast<float>(bw), static_cast<float>(bh));
        }
    }
    RgbaImage out;
    out.width = cv.w;
    out.height = cv.h;
    out.pad = pad;
    out.pixels.resize(static_cast<std::size_t>(cv.w) * cv.h * 4);
    for (std::size_t i = 0; i < cv.px.size(); ++i) {
        const Premul& p = cv.px[i];
        std::uint8_t* o = &out.pixels[i * 4];
        // Without this, empty pixels would divide by zero.
        if (p.a <= 0) {
            o[0] = o[1] = o[2] = o[3] = 0;
            continue;
        }
        auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
        o[0] = to8(p.r / p.a);
        o[1] = to8(p.g / p.a);
        o[2] = to8(p.b / p.a);
        o[3] = to8(p.a);
    }
    return out;
}

RgbaImage MissingMarker(int side) {
    RgbaImage m;
    m.width = m.height = side;
    m.pixels.resize(static_cast<std::size_t>(side) * side * 4);
    // At 64 pixels a square is 8 wide and each arm of the cross spans 5 pixels along a row. The
    // minimum of 1 keeps tiny markers from dividing by zero.
    int cell = std::max(1, side / 8);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = m.At(x, y);
            bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            bool cross = std::abs(x - y) <= side / 32 || std::abs(x + y - side + 1) <= side / 32;
            p[0] = cross ? 255 : (magenta ? 255 : 40);
            p[1] = cross ? 255 : (magenta ? 0 : 0);
            p[2] = cross ? 255 : (magenta ? 255 : 40);
            p[3] = 255;
        }
    return m;
}

bool RasteriseNested(const std::string& name, int pixelHeight, const GlyphSource& glyphs, RgbaImage& out) {
    const Drawing* d = Current().FindSprite(name);
    // A drawing that has only a PNG is refused here, since there are no layers to paint.
    if (!d || d->layers.empty() || d->size.y <= 0) return false;
    // The scale follows from the height wanted: 200 pixels for a drawing 2 units tall is 100
    // pixels per unit.
    RgbaImage whole = Rasterise(*d, glyphs, nullptr, static_cast<float>(pixelHeight) / d->size.y);
    out.width = whole.width - 2 * whole.pad;
    out.height = whole.height - 2 * whole.pad;
    out.pad = 0;
    if (out.width <= 0 || out.height <= 0) return false;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // Copies only the inner box, so that the parent's layer box fits the drawing itself and not
    // its shadow margin.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(whole.At(whole.pad, whole.pad + y), static_cast<std::size_t>(out.width) * 4,
                    out.At(0, y));
    return true;
}

}  // namespace cc::art
