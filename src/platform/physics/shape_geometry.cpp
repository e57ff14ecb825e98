#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace cc::geometry {
namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
bool Finite(float v) {
    return std::isfinite(v);
}

bool IntervalsOverlap(float minA, float maxA, float minB, float maxB) {
    return std::min(maxA, maxB) - std::max(minA, minB) > kTouchTolerance;
}

/// Twice the signed area; positive when counter-clockwise.
float SignedArea2(const Vec2* p, std::uint32_t n) {
    float area = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        Vec2 a = p[i], b = p[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

void Bounds(const Vec2* p, std::uint32_t n, Placed& out) {
    out.minX = out.maxX = p[0].x;
    out.minY = out.maxY = p[0].y;
    for (std::uint32_t i = 1; i < n; ++i) {
        out.minX = std::min(out.minX, p[i].x);
        out.maxX = std::max(out.maxX, p[i].x);
        out.minY = std::min(out.minY, p[i].y);
        out.maxY = std::max(out.maxY, p[i].y);
    }
}

/// Convex hull (monotone chain) of `pts`, written counter-clockwise to pool[first...]. A polygon drawn
/// concave or in either winding in scene data is taken as its hull, so the axis test stays sound.
std::uint32_t Hull(std::vector<Vec2>& pts, std::vector<Vec2>& pool, std::uint32_t first) {
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    const std::size_t n = pts.size();
    if (n < 3) return 0;
    pool.resize(first + 2 * n);
    Vec2* h = pool.data() + first;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    for (std::size_t i = n - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
        h[k++] = pts[i];
    }
    const auto count = static_cast<std::uint32_t>(k - 1);  // the last point repeats the first
    pool.resize(first + count);
    return count < 3 ? 0 : count;
}

void Project(const Vec2* p, std::uint32_t n, Vec2 axis, float& lo, float& hi) {
    lo = hi = Dot(p[0], axis);
    for (std::uint32_t i = 1; i < n; ++i) {
        float d = Dot(p[i], axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

/// Unit normal of edge i of a polygon, or false for an edge of no length.
bool EdgeNormal(const Vec2* p, std::uint32_t n, std::uint32_t i, Vec2& normal) {
    Vec2 e = p[(i + 1) % n] - p[i];
    float len = std::sqrt(e.x * e.x + e.y * e.y);
    if (!(len > 1e-12f)) return false;
    normal = {e.y / len, -e.x / len};
    return true;
}

bool PolygonsOverlap(const Placed& a, const Vec2* pa, const Placed& b, const Vec2* pb) {
    for (int side = 0; side < 2; ++side) {
        const Placed& s = side == 0 ? a : b;
        const Vec2* ps = side == 0 ? pa : pb;
        for (std::uint32_t i = 0; i < s.axes; ++i) {
            Vec2 n;
            if (!EdgeNormal(ps, s.count, i, n)) continue;
            float loA, hiA, loB, hiB;
            Project(pa, a.count, n, loA, hiA);
            Project(pb, b.count, n, loB, hiB);
            if (!IntervalsOverlap(loA, hiA, loB, hiB)) return false;
        }
    }
    return true;
}

bool CirclePolygonOverlap(const Placed& c, const Placed& poly, const Vec2* pp) {
    auto separated = [&](Vec2 n) {
        float lo, hi;
        Project(pp, poly.count, n, lo, hi);
        float d = Dot(c.center, n);
        return !IntervalsOverlap(lo, hi, d - c.radius, d + c.radius);
    };
    for (std::uint32_t i = 0; i < poly.axes; ++i) {
        Vec2 n;
        if (EdgeNormal(pp, poly.count, i, n) && separated(n)) return false;
    }
    // The last candidate axis runs from the centre to the nearest corner: it separates a circle that
    // sits beyond a corner, where no edge normal does.
    std::uint32_t nearest = 0;
    float best = INFINITY;
    for (std::uint32_t i = 0; i < poly.count; ++i) {
        Vec2 d = pp[i] - c.center;
        float dd = Dot(d, d);
        if (dd < best) best = dd, nearest = i;
    }
    Vec2 d = pp[nearest] - c.center;
    float len = std::sqrt(Dot(d, d));
    if (len > 1e-12f && separated(d * (1.0f / len))) return false;
    return true;
}

/// Circle against a box with edges along x and y: the nearest point of the box is a clamp.
bool CircleBoxOverlap(const Placed& c, const Placed& box) {
    const float nx = std::clamp(c.center.x, box.minX, box.maxX),
                ny = std::clamp(c.center.y, box.minY, box.maxY);
    const float dx = c.center.x - nx, dy = c.center.y - ny;
    if (dx == 0 && dy == 0)
        return true;  // the centre lies in the box (the bounds test has vouched for depth)
    return c.radius - std::sqrt(dx * dx + dy * dy) > kTouchTolerance;
}

}  // namespace

bool Place(const Shape& s, const Affine& m, std::vector<Vec2>& pool, std::vector<Vec2>& scratch,
           Placed& out) {
    out = Placed{};
    out.is3D = s.Is3D();
    out.solid = !s.trigger;
    const auto first = static_cast<std::uint32_t>(pool.size());
    out.first = first;

    if (s.kind == ShapeKind::Circle) {
        // Non-uniform scale keeps a circle round, sized by its larger axis, as the drawing does.
        float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        Vec3 c = m.Apply(s.center);
        out.circle = true;
        out.center = c.xy();
        out.radius = std::max(s.radius, 0.0f) * std::max(sx, sy);
        if (!Finite(out.center.x) || !Finite(out.center.y) || !Finite(out.radius)) return false;
        out.empty = !(out.radius > 0);
        out.minX = out.center.x - out.radius;
        out.maxX = out.center.x + out.radius;
        out.minY = out.center.y - out.radius;
        out.maxY = out.center.y + out.radius;
        return true;
    }

    if (s.kind == ShapeKind::Polygon) {
        scratch.clear();
        for (Vec2 p : s.points) {
            Vec3 w = m.Apply({s.center.x + p.x, s.center.y + p.y, s.center.z});
            if (!Finite(w.x) || !Finite(w.y)) return false;
            scratch.push_back(w.xy());
        }
        out.count = Hull(scratch, pool, first);
        out.axes = out.count;
        if (out.count == 0) {
            pool.resize(first);
            out.empty = true;
            Vec3 c = m.Apply(s.center);
            out.minX = out.maxX = c.x;
            out.minY = out.maxY = c.y;
            return Finite(c.x) && Finite(c.y);
        }
        Bounds(pool.data() + first, out.count, out);
        return true;
    }

    // Box and 3D box: the four corners of the oriented (possibly sheared by a parent) rectangle.
    const float hx = std::fabs(s.size.x) / 2, hy = std::fabs(s.size.y) / 2;
    const Vec2 local[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 w = m.Apply({s.center.x + local[i].x, s.center.y + local[i].y, s.center.z});
        if (!Finite(w.x) || !Finite(w.y)) return false;
        corners[i] = w.xy();
    }
    if (out.is3D) {
        float zc = m.sz * s.center.z + m.tz, hz = std::fabs(m.sz * s.size.z) / 2;
        if (!Finite(zc) || !Finite(hz)) return false;
        out.minZ = zc - hz;
        out.maxZ = zc + hz;
    }
    float area = SignedArea2(corners, 4);
    if (area < 0) std::reverse(corners, corners + 4);  // a mirrored object flips the winding
    pool.insert(pool.end(), corners, corners + 4);
    out.count = 4;
    out.axes = 2;
    out.axisAligned = (m.b == 0 && m.c == 0) || (m.a == 0 && m.d == 0);
    out.empty = !(std::fabs(area) > 0);
    Bounds(corners, 4, out);
    return true;
}

bool BoundsOverlap(const Placed& a, const Placed& b) {
    if (!IntervalsOverlap(a.minX, a.maxX, b.minX, b.maxX)) return false;
    if (!IntervalsOverlap(a.minY, a.maxY, b.minY, b.maxY)) return false;
    if (a.is3D && !IntervalsOverlap(a.minZ, a.maxZ, b.minZ, b.maxZ)) return false;
    return true;
}

bool Overlap(const Placed& a, const Vec2* pa, const Placed& b, const Vec2* pb) {
    if (a.is3D != b.is3D || a.empty || b.empty) return false;
    if (!BoundsOverlap(a, b)) return false;
    if (a.circle && b.circle) {
        Vec2 d = a.center - b.center;
        return a.radius + b.radius - std::sqrt(Dot(d, d)) > kTouchTolerance;
    }
    if (a.axisAligned && b.axisAligned) return true;  // the bounds were the boxes themselves
    if (a.circle && b.axisAligned) return CircleBoxOverlap(a, b);
    if (b.circle && a.axisAligned) return CircleBoxOverlap(b, a);
    if (a.circle) return CirclePolygonOverlap(a, b, pb);
    if (b.circle) return CirclePolygonOverlap(b, a, pa);
    return PolygonsOverlap(a, pa, b, pb);
}

}  // namespace cc::geometry
