#pragma once
// The built-in parts a scene object may carry. They are plain data the game reads and writes; the
// front end draws them and the runtime's systems (input, contacts, audio) act on them.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/handle.h"

namespace cc {

/// How a sprite reacts to sprite masks that overlap it.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

struct Sprite {
    std::string resource;  ///< resource name resolved through the sprite manifest ("crib/On")
    Color color;           ///< tint; alpha 0 hides the sprite
    int sortingOrder = 0;  ///< higher draws above
    bool enabled = true;
    bool flipX = false;
    Vec2 size;  ///< drawn size in local units; zero means the manifest's size
    MaskInteraction maskInteraction = MaskInteraction::None;
};

enum class FillMethod { Horizontal, Vertical, Radial };

/// A UI image. Its rectangle is the object's `size` in reference pixels.
struct Image {
    std::string resource;  ///< empty draws a plain rectangle in `color`
    Color color;
    bool enabled = true;
    bool raycastTarget = true;  ///< takes pointer presses
    bool filled = false;        ///< when true, only `fillAmount` of the image shows
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;       ///< 0: from left/bottom/top-of-circle, 1: from right/top
    float fillAmount = 1.0f;  ///< 0..1
    bool preserveAspect = false;
};

struct Text {
    std::string text;
    Color color{0.2f, 0.2f, 0.3f, 1};
    float fontSize = 48;  ///< reference pixels
    bool enabled = true;
    int align = 0;  ///< -1 left, 0 centre, 1 right
};

/// A call bound in scene data: an operation of a component on an object, with at most one integer.
struct Binding {
    std::string path;       ///< object path as written in the scene file
    ObjectId target;        ///< resolved when the scene loads
    std::string component;  ///< registered component name
    std::string operation;  ///< registered operation name
    bool hasArgument = false;
    int argument = 0;
};

struct Button {
    bool interactable = true;
    bool enabled = true;
    std::vector<Binding> onClick;
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

/// Marks the root of a UI space: children are laid out in reference pixels of a 1920 x 1080 screen.
struct Canvas {
    int sortingOrder = 0;
};

struct SpriteMask {
    std::string resource;  ///< the shape that hides or reveals; empty means the object's rectangle
    bool enabled = true;
    Vec2 size{1, 1};  ///< in local units
};

enum class ShapeKind { Box, Circle, Polygon, Box3D };

/// A touch or trigger shape. 2D shapes meet only 2D shapes; 3D boxes meet only 3D boxes.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    bool enabled = true;
    bool trigger = false;      ///< triggers report contacts but never push bodies apart
    Vec3 center;               ///< local offset
    Vec3 size{1, 1, 1};        ///< box extents (full width, height, depth) in local units
    float radius = 0.5f;       ///< circle
    std::vector<Vec2> points;  ///< convex polygon, local units, counter-clockwise
    std::uint32_t serial = 0;  ///< assigned by the world; a new shape gets a new serial, ending old contacts
    bool Is3D() const { return kind == ShapeKind::Box3D; }
};

/// A body that falls under gravity and stands on solid shapes below it.
struct RigidBody {
    Vec3 velocity;  ///< units per second
    float gravityScale = 1.0f;
    bool useGravity = true;
    bool kinematic = false;  ///< kinematic bodies are moved only by the game
    float mass = 1.0f;
    bool grounded = false;  ///< standing on a solid shape after the last fixed step
};

struct SoundSource {
    std::string clip;  ///< sound manifest name
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    bool music = false;  ///< follows the music volume instead of the sound volume
    bool playing = false;
    double startedAt = 0;  ///< real seconds; the sound ends after its clip length unless it loops
    double length = 1.0;   ///< clip length in seconds, from the sound manifest
};

struct ParticleEffect {
    std::string effect;  ///< "sparkles", "stars", "drops", "bubbles", "confetti", ...
    bool playing = false;
    bool playOnAwake = false;
    bool loop = false;
    float duration = 1.0f;  ///< seconds of one burst
    double elapsed = 0;
    Color color;
};

/// A version for a PixelImage that no other picture of the process has had (never 0).
inline std::uint64_t NextPixelVersion() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

/// Pixels the game writes on the CPU (a painting, a pressed garment), drawn like a sprite `size` local units
/// large (reference pixels under a canvas). The front end uploads them to a texture again only when
/// `version` differs from the one it last drew for the object, so an unchanged picture costs one quad a
/// frame. After every change of rgba or of the sides, set `version = NextPixelVersion()`: a number unique
/// in the process, so a new object or world that reuses an id is never shown another's stale pixels.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes, rows from the top, straight alpha
    std::uint64_t version = 0;       ///< 0: nothing to show yet
    Vec2 size{1, 1};
    int sortingOrder = 0;  ///< among the world's sprites; under a canvas the hierarchy decides
    bool enabled = true;
};

/// Lets the finger drag a content object inside the view along its enabled axes.
struct ScrollView {
    bool enabled = true;
    bool horizontal = true;
    bool vertical = false;
    ObjectId content;
    std::string contentPath;
    Vec2 contentMin;  ///< limits of the content's local position, reference pixels
    Vec2 contentMax;
};

}  // namespace cc
