#pragma once
// Plane geometry of the drawing: the letterbox, image fills and sprite masks as convex pieces. Pure
// computation, tested without a display. Polygons here are convex, in any winding.
#include <vector>

#include "platform/math.h"
#include "platform/scene/parts.h"

namespace cc::draw {

using Polygon = std::vector<Vec2>;

/// The 16:9 picture inside a window: scale from reference pixels to window pixels and the offsets of
/// the bars.
struct Letterbox {
    float scale = 1, offsetX = 0, offsetY = 0;
    static Letterbox Fit(int windowWidth, int windowHeight);
    Vec2 ToWindow(Vec2 referencePx) const {
        return {referencePx.x * scale + offsetX, referencePx.y * scale + offsetY};
    }
    /// Window pixels to reference pixels, clamped to the picture.
    Vec2 ToReference(Vec2 windowPx) const;
};

/// Pieces of the unit square (u right, v down, 0..1) an image with fill shows. Fill amount is clamped
/// to 0..1; an empty result means nothing shows.
/// Horizontal: origin 0 fills from the left, 1 from the right. Vertical: origin 0 from the bottom, 1 from
/// the top. Radial: clockwise from the top (origin 0), right (1), bottom (2) or left (3).
std::vector<Polygon> FillPieces(FillMethod method, int origin, float amount);

/// The part of convex `subject` inside convex `clip` (Sutherland-Hodgman); empty when they do not meet.
Polygon Intersect(const Polygon& subject, const Polygon& clip);
/// The parts of convex `subject` outside convex `clip`, as convex pieces that do not overlap.
std::vector<Polygon> Subtract(const Polygon& subject, const Polygon& clip);

/// What of `pieces` stays visible for a sprite reacting to `masks`: inside their union, or outside all.
std::vector<Polygon> ApplyMasks(const std::vector<Polygon>& pieces, const std::vector<Polygon>& masks,
                                MaskInteraction interaction);

/// Area of a polygon (absolute value), for tests and to drop slivers.
float Area(const Polygon& p);

/// Ellipse inscribed in the axis box, as a convex polygon of `segments` corners.
Polygon Ellipse(Vec2 center, Vec2 halfExtents, int segments = 40);

}  // namespace cc::draw
