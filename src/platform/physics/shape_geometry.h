#pragma once
// Shapes placed in the world and the overlap tests between them. Internal to the contacts system: game
// code asks Physics (physics.h) instead.
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/scene/object.h"
#include "platform/scene/parts.h"

namespace cc::geometry {

/// Shapes meet when they overlap by more than this many world units (a hundredth of a reference pixel).
/// Shapes that only touch do not, so a body resting on the ground does not flicker in and out of contact
/// through float rounding.
inline constexpr float kTouchTolerance = 1e-4f;

/// A shape in world units at one moment. Polygon corners live in a shared pool (first, count), so that
/// placing hundreds of shapes every step reuses one buffer.
struct Placed {
    bool is3D = false;
    bool circle = false;
    bool solid = false;  ///< not a trigger: bodies stand on it
    bool empty = false;  ///< no area (zero size or scale, fewer than three distinct points): meets nothing
    bool axisAligned = false;  ///< a box with edges along x and y: its bounds are exact
    Vec2 center;               ///< circle centre
    float radius = 0;          ///< circle radius
    std::uint32_t first = 0, count = 0;
    std::uint32_t axes =
        0;  ///< edges whose normals can separate: 2 for boxes, whose opposite edges are parallel
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    float minZ = 0, maxZ = 0;  ///< depth extent of a 3D box
};

/// Places `s` through the object's local-to-world map `m`. Box and polygon corners are appended to
/// `pool` (counter-clockwise); `scratch` is working space. Returns false, appending nothing, when the
/// result is not finite (a position or scale that is not a number).
bool Place(const Shape& s, const Affine& m, std::vector<Vec2>& pool, std::vector<Vec2>& scratch, Placed& out);

/// Bounding boxes overlap by more than the tolerance on x and y (and z for 3D boxes).
bool BoundsOverlap(const Placed& a, const Placed& b);

/// Exact test by separating axes. `pa`/`pb` point at each shape's corners in its pool. The shapes must be
/// of the same family (both 2D or both 3D); a 3D pair must also overlap in depth.
bool Overlap(const Placed& a, const Vec2* pa, const Placed& b, const Vec2* pb);

}  // namespace cc::geometry
