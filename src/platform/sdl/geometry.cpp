#include "platform/sdl/geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace cc::draw {
namespace {

constexpr float kSliver = 1e-7f;

float Cross(Vec2 a, Vec2 b, Vec2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

float SignedArea(const Polygon& p) {
    float s = 0;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) s += p[j].x * p[i].y - p[i].x * p[j].y;
    return s / 2;
}

/// Keeps the part of `poly` on the inner side of edge a->b (inner: cross sign equal to `side`).
Polygon ClipHalfPlane(const Polygon& poly, Vec2 a, Vec2 b, float side) {
    Polygon out;
    if (poly.empty()) return out;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 cur = poly[i], nxt = poly[(i + 1) % poly.size()];
        float dc = Cross(a, b, cur) * side, dn = Cross(a, b, nxt) * side;
        if (dc >= 0) out.push_back(cur);
        if ((dc >= 0) != (dn >= 0)) {
            float t = dc / (dc - dn);
            out.push_back({cur.x + (nxt.x - cur.x) * t, cur.y + (nxt.y - cur.y) * t});
        }
    }
    if (out.size() < 3 || std::fabs(SignedArea(out)) < kSliver) out.clear();
    return out;
}

/// Point on the unit square's border at a clockwise angle from the top, seen from the centre (v down).
Vec2 SquareBorder(float degrees) {
    float a = degrees * kDegToRad;
    float dx = std::sin(a), dy = -std::cos(a);
    float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * k, 0.5f + dy * k};
}

}  // namespace

Letterbox Letterbox::Fit(int w, int h) {
    Letterbox l;
    float fw = static_cast<float>(std::max(w, 1)), fh = static_cast<float>(std::max(h, 1));
    l.scale = std::min(fw / kReferenceWidth, fh / kReferenceHeight);
    l.offsetX = (fw - kReferenceWidth * l.scale) / 2;
    l.offsetY = (fh - kReferenceHeight * l.scale) / 2;
    return l;
}

Vec2 Letterbox::ToReference(Vec2 w) const {
    Vec2 r{(w.x - offsetX) / scale, (w.y - offsetY) / scale};
    return {std::clamp(r.x, 0.0f, kReferenceWidth), std::clamp(r.y, 0.0f, kReferenceHeight)};
}

float Area(const Polygon& p) {
    return p.size() < 3 ? 0 : std::fabs(SignedArea(p));
}

Polygon Ellipse(Vec2 c, Vec2 h, int segments) {
    Polygon p;
    segments = std::max(segments, 8);
    for (int i = 0; i < segments; ++i) {
        float a = static_cast<float>(i) * 2 * 3.14159265f / static_cast<float>(segments);
        p.push_back({c.x + h.x * std::cos(a), c.y + h.y * std::sin(a)});
    }
    return p;
}

std::vector<Polygon> FillPieces(FillMethod method, int origin, float amount) {
    if (!(amount > 0)) return {};  // also NaN
    float f = std::min(amount, 1.0f);
    switch (method) {
        case FillMethod::Horizontal:
            if (origin == 1) return {{{1 - f, 0}, {1, 0}, {1, 1}, {1 - f, 1}}};
            return {{{0, 0}, {f, 0}, {f, 1}, {0, 1}}};
        case FillMethod::Vertical:
            if (origin == 1) return {{{0, 0}, {1, 0}, {1, f}, {0, f}}};
            return {{{0, 1 - f}, {1, 1 - f}, {1, 1}, {0, 1}}};
        case FillMethod::Radial: {
            if (f >= 1) return {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
            float start = 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
            float end = start + 360.0f * f;
            // Triangles from the centre through the border, split at the square's corners (45, 135, ...)
            // so every piece is convex.
            std::vector<float> cuts{start};
            for (float corner = 45; corner < 45 + 360 * 2; corner += 90)
                if (corner > start && corner < end) cuts.push_back(corner);
            cuts.push_back(end);
            std::vector<Polygon> out;
            Vec2 c{0.5f, 0.5f};
            for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
                Polygon t{c, SquareBorder(cuts[i]), SquareBorder(cuts[i + 1])};
                if (Area(t) > kSliver) out.push_back(t);
            }
            return out;
        }
    }
    return {};
}

Polygon Intersect(const Polygon& subject, const Polygon& clip) {
    if (subject.size() < 3 || clip.size() < 3) return {};
    float side = SignedArea(clip) >= 0 ? 1.0f : -1.0f;
    Polygon out = subject;
    for (std::size_t i = 0; i < clip.size() && !out.empty(); ++i)
        out = ClipHalfPlane(out, clip[i], clip[(i + 1) % clip.size()], side);
    return out;
}

std::vector<Polygon> Subtract(const Polygon& subject, const Polygon& clip) {
    if (subject.size() < 3) return {};
    if (clip.size() < 3) return {subject};
    float side = SignedArea(clip) >= 0 ? 1.0f : -1.0f;
    std::vector<Polygon> out;
    Polygon rest = subject;
    // Peel off, edge by edge, what lies beyond each edge; what remains at the end is inside the clip.
    for (std::size_t i = 0; i < clip.size() && !rest.empty(); ++i) {
        Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
        Polygon beyond = ClipHalfPlane(rest, a, b, -side);
        if (!beyond.empty()) out.push_back(std::move(beyond));
        rest = ClipHalfPlane(rest, a, b, side);
    }
    return out;
}

std::vector<Polygon> ApplyMasks(const std::vector<Polygon>& pieces, const std::vector<Polygon>& masks,
                                MaskInteraction interaction) {
    if (interaction == MaskInteraction::None) return pieces;
    std::vector<Polygon> out;
    if (interaction == MaskInteraction::VisibleOutsideMask) {
        out = pieces;
        for (const Polygon& m : masks) {
            std::vector<Polygon> next;
            for (const Polygon& p : out)
                for (Polygon& q : Subtract(p, m)) next.push_back(std::move(q));
            out = std::move(next);
        }
        return out;
    }
    // Inside the union: each mask contributes what no earlier mask already covered, so overlaps draw once.
    for (std::size_t k = 0; k < masks.size(); ++k)
        for (const Polygon& p : pieces) {
            std::vector<Polygon> part{Intersect(p, masks[k])};
            if (part[0].empty()) continue;
            for (std::size_t e = 0; e < k; ++e) {
                std::vector<Polygon> next;
                for (const Polygon& q : part)
                    for (Polygon& r : Subtract(q, masks[e])) next.push_back(std::move(r));
                part = std::move(next);
            }
            for (Polygon& q : part) out.push_back(std::move(q));
        }
    return out;
}

}  // namespace cc::draw
