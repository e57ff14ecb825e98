#pragma once
// A scene object: name, tag, layer, active flag, transform, built-in parts and game components.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/parts.h"

namespace cc {

class World;

/// 2D affine map with a separate depth: world = M * local. Rotation is about z only, as the game is flat.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx, y' = b*x + d*y + ty
    float tz = 0, sz = 1;
    Vec3 Apply(Vec3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    static Affine FromTrs(Vec3 position, float rotationZDegrees, Vec3 scale);
};

class Object {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    /// UI rectangle in reference pixels (for images, buttons, texts and masks under a canvas).
    Vec2 size;

    std::optional<Sprite> sprite;
    std::optional<Image> image;
    std::optional<Text> text;
    std::optional<Button> button;
    std::optional<Canvas> canvas;
    std::optional<SpriteMask> mask;
    std::optional<Shape> shape;
    std::optional<RigidBody> body;
    std::optional<SoundSource> sound;
    std::optional<ParticleEffect> particles;
    std::optional<ScrollView> scroll;
    std::optional<PixelImage> pixels;

    ObjectId id() const { return id_; }
    World& world() const { return *world_; }

    // Activity ----------------------------------------------------------------------------------
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    /// Marked for removal at the end of the frame (it still takes calls until then).
    bool removing() const { return removing_; }

    // Transform ---------------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    Vec3 localScale() const { return localScale_; }
    /// Euler angles in degrees; the drawing and contacts use z.
    Vec3 localRotation() const { return localRotation_; }
    void SetLocalPosition(Vec3 p);
    void SetLocalScale(Vec3 s);
    void SetLocalRotation(Vec3 r);
    Vec3 worldPosition() const;
    void SetWorldPosition(Vec3 p);
    float worldRotationZ() const;
    void SetWorldRotationZ(float degrees);
    /// The scene's own scales multiplied up the hierarchy; touch feedback does not count.
    Vec3 lossyScale() const;
    /// Where the object is, for hit testing, contacts and the game.
    const Affine& localToWorld() const;

    /// A factor on top of the local scale that only the drawing sees: the runtime's answer to a touch
    /// (a pressed button's squash, a held tool's lift). The scene's scale, its scale tweens, hit testing
    /// and contacts never see it, so a squash cannot leave a stale scale behind or shrink a touch shape.
    Vec3 touchScale() const { return touchScale_; }
    void SetTouchScale(Vec3 s);
    /// Opacity 0..1 of the soft shadow drawn under a lifted object's picture (0: none).
    float touchShadow = 0;
    /// Where the object is drawn: localToWorld with the touch scale of the object and its parents.
    const Affine& drawnToWorld() const;

    // Hierarchy ---------------------------------------------------------------------------------
    ObjectId parent() const { return parent_; }
    const std::vector<ObjectId>& children() const { return children_; }
    /// Child by index, or null id.
    ObjectId Child(std::size_t i) const { return i < children_.size() ? children_[i] : ObjectId{}; }
    /// Direct or deeper descendant by relative path ("Panel/Close"), active or not.
    ObjectId FindChild(std::string_view path) const;
    /// Moves under `newParent` (null id: to the roots), keeping the world position or the local one.
    void SetParent(ObjectId newParent, bool keepWorldPosition = true);
    /// Index among its siblings, which sets drawing order under a canvas (later draws on top).
    std::size_t SiblingIndex() const;
    void SetAsLastSibling();
    /// Nearest canvas at or above this object, or null id for world objects.
    ObjectId CanvasRoot() const;
    /// Path of names from the root, for messages.
    std::string Path() const;

    // Components ---------------------------------------------------------------------------------
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetInChildren() const;
    template <class T, class... Args>
    T* Add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    /// Removes the first component of type T at the end of the frame; nothing happens when there is none.
    template <class T>
    void Remove() {
        if (T* t = Get<T>()) RemoveComponent(*t);
    }
    /// Adds a component made elsewhere (the scene loader makes them through the registry).
    Component& AddComponent(std::unique_ptr<Component> c) {
        Component& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    void RemoveComponent(Component& c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* FindComponent(std::uint32_t uid) const;

    /// Adds a touch or trigger shape (replacing any shape there was), which starts new contacts.
    Shape& AddShape(Shape s);
    void RemoveShape();

  private:
    friend class World;
    void Attach(std::unique_ptr<Component> c);
    void MarkTransformDirty();

    World* world_ = nullptr;
    ObjectId id_;
    ObjectId parent_;
    std::vector<ObjectId> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    Vec3 localRotation_;
    Vec3 touchScale_{1, 1, 1};
    mutable Affine world_matrix_;
    mutable Affine drawn_matrix_;        // valid while drawnDiffers_
    mutable bool drawnDiffers_ = false;  // a touch scale here or above makes the drawn place differ
    mutable bool transformDirty_ = true;
    bool active_ = true;
    bool activeInHierarchy_ = false;
    bool removing_ = false;
    bool persistent_ = false;
    std::uint64_t serial_ = 0;  // creation order, for deterministic lookups
};

}  // namespace cc
