#pragma once
// The base of every game component. The world owns components; everything else holds a Handle<T>.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/handle.h"
#include "platform/time/seconds.h"
#include "platform/time/sequence.h"

namespace cc {

class Object;
class World;

/// What a component receives with a press, a drag step or a release on its object.
struct PointerEvent {
    Vec2 screen;  ///< reference pixels, origin top left, y down
    Vec3 world;   ///< the pointer mapped to world units at depth 0
};

/// Refers to one component of one object; resolves to nothing once either is gone.
struct ComponentId {
    ObjectId object;
    std::uint32_t uid = 0;
    explicit operator bool() const { return uid != 0; }
    friend bool operator==(ComponentId, ComponentId) = default;
};

class Component {
  public:
    Component() = default;
    Component(const Component&) = default;  // copies of templates copy the component's state
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// Lifecycle, in this order: Awake once when the object is first active, OnEnable each time it becomes
    /// active and enabled, Start once before the first Update, Update every frame, OnDisable, OnDestroy.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Pointer on this object's shape or UI rectangle. Drag arrives every frame while the finger is held,
    /// also after it leaves the object; the release goes to the object that was pressed.
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}

    /// Contacts between this object's shape and another of the same kind, delivered after each fixed step.
    /// `other` is valid for the duration of the call.
    virtual void OnContactBegin(Object& other) { (void)other; }
    virtual void OnContactStay(Object& other) { (void)other; }
    virtual void OnContactEnd(Object& other) { (void)other; }

    /// What the loaded scene's data gets wrong for this component (a missing child, a name that matches
    /// nothing): `cradlecare --validate` reports each line. Empty when all is well.
    virtual std::vector<std::string> Problems() const { return {}; }

    Object& object() const { return *object_; }
    ObjectId objectId() const;
    ComponentId id() const { return {objectId(), uid_}; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Calls the registered operation `op` of this component after `delay` (game time unless said).
    void Invoke(std::string_view op, float delay, TimeKind kind = TimeKind::Game);
    void CancelInvoke(std::string_view op = {});
    bool IsInvoking(std::string_view op = {}) const;
    /// Starts a timed sequence owned by this component; it runs until its first wait at once.
    void StartSequence(Sequence seq);
    void StopAllSequences();

  private:
    friend class World;
    friend class Object;
    Object* object_ = nullptr;
    std::uint32_t uid_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable not yet
    bool removed_ = false;
    bool startQueued_ = false;
};

}  // namespace cc
