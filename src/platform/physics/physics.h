#pragma once
// Contacts between touch and trigger shapes, and rigid bodies that fall and stand on the ground.
// Rules, units and timing: docs/physics.md.
//
//   cc::Physics physics(world);
//   physics.FixedStep(cc::kFixedStepTicks);   // phase 2 of the frame, once per 0.02 s of game time
//   physics.AddForce(baby, {0, 400, 0});      // a jump: velocity += impulse / mass
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math.h"
#include "platform/scene/parts.h"
#include "platform/time/seconds.h"

namespace cc {

class World;
class Object;

/// A shape where it stands in the world at the moment of the call, for debug drawing and the driver.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    bool trigger = false;
    /// Outline in world units, counter-clockwise: box corners, the polygon's convex hull, or 24 points
    /// around a circle.
    std::vector<Vec2> outline;
    Vec2 center;               ///< circle centre, world units
    float radius = 0;          ///< circle radius, world units
    Vec2 min, max;             ///< bounding box, world units
    float minZ = 0, maxZ = 0;  ///< depth extent of a 3D box
};

class Physics {
  public:
    /// `world` must outlive the physics.
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// One fixed step of `stepTicks` game time: bodies move, then shapes are placed from their objects'
    /// transforms, overlapping pairs are found and compared with the previous step's, and the begin,
    /// stay and end events collected are delivered to the components of both objects. Callbacks may
    /// change shapes, move, deactivate or destroy objects; the next step sees the changes.
    void FixedStep(Ticks stepTicks = kFixedStepTicks);

    /// A one-off push of a rigid body: velocity += impulse / mass (units per second). Refused with a
    /// warning for an object without a body, a kinematic body, a mass that is not positive, or an
    /// impulse that is not a number.
    void AddForce(Object& o, Vec3 impulse);

    /// Acceleration of every body that uses gravity, in units per second squared (times gravityScale).
    Vec3 gravity{0, -9.81f, 0};

    /// Whether the two objects' shapes overlap now (current transforms), by the same rules as contacts:
    /// enabled shapes of the same family on active objects.
    bool Overlaps(const Object& a, const Object& b) const;
    /// Whether the two objects have been in contact since the last fixed step.
    bool InContact(const Object& a, const Object& b) const;
    /// Contacts alive after the last fixed step.
    std::size_t ContactCount() const;
    /// The object's shape placed in the world now, or nothing when it has no shape or it is not finite.
    /// Disabled shapes and inactive objects are placed too, for debug drawing.
    std::optional<WorldShape> ShapeInWorld(const Object& o) const;

  private:
    struct State;
    void Collect(bool withBodies);
    void MoveBodies(float dt);
    void FindPairs();
    void Compare();
    void Deliver();
    std::unique_ptr<State> s_;
};

}  // namespace cc
