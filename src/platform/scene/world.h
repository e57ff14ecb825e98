#pragma once
// The world owns every scene object and component of the running game. Ids and handles refer into it;
// removal is marked during the frame and carried out at one point, the end of the frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/object.h"

namespace cc {

class Runtime;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world of the running game (the last one made). Handles resolve through it.
    static World* Current();

    /// Creates an active object under `parent` (null id: a root). Its components wake when added.
    Object& Create(std::string name, ObjectId parent = {});
    /// Object by id, or nullptr once it has been removed.
    Object* Get(ObjectId id) const;
    /// Marks the object and its descendants for removal at the end of the frame.
    void Destroy(ObjectId id);
    /// Keeps the object (a root) alive across scene changes.
    void KeepAcrossScenes(ObjectId id);

    /// First active object with exactly this name, in creation order.
    Object* Find(std::string_view name) const;
    /// First object with exactly this name, active or not.
    Object* FindAny(std::string_view name) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    /// Object by a path of names from a root ("Canvas/ToolBar/Soap"), active or not; "#Name" finds by name.
    Object* FindPath(std::string_view path) const;
    /// Every live root in order.
    const std::vector<ObjectId>& roots() const { return roots_; }
    /// Calls fn for every live object in creation order.
    void ForEach(const std::function<void(Object&)>& fn) const;
    std::size_t ObjectCount() const { return live_; }

    /// First component of type T on an active object, in creation order.
    template <class T>
    T* FindComponent() const {
        T* best = nullptr;
        std::uint64_t bestSerial = ~std::uint64_t{0};
        for (const auto& slot : slots_)
            if (slot.object && slot.object->activeInHierarchy() && slot.object->serial_ < bestSerial)
                if (T* t = slot.object->Get<T>()) {
                    best = t;
                    bestSerial = slot.object->serial_;
                }
        return best;
    }
    Component* FindComponent(ComponentId id) const;

    /// A copy of `original` and its descendants with their current state, placed at `worldPosition`
    /// under `parent`. References inside the copied tree point to the copy's own objects.
    Object& Instantiate(const Object& original, Vec3 worldPosition, ObjectId parent = {});
    Object& Instantiate(const Object& original, ObjectId parent = {});

    // Frame points, called by the runtime --------------------------------------------------------
    /// Starts components added or enabled since the last call.
    void StartPending();
    /// Update of every live component that has started, in creation order.
    void UpdateAll();
    /// Carries out removals marked this frame.
    void FlushRemovals();
    /// Removes every object that does not persist across scenes, at once (used by scene changes).
    void ClearScene();

    /// Called once for each component about to be freed, so owners of callbacks can drop them.
    std::function<void(ComponentId)> onComponentRemoved;
    /// Called when an object leaves the active hierarchy (its sequences stop).
    std::function<void(Object&)> onDeactivated;

    /// Wakes the components of a freshly built tree: Awake and OnEnable where active.
    void Activate(Object& root);

    std::uint32_t NextShapeSerial() { return ++shapeSerial_; }

    /// While true, new objects wait for Activate() before their components wake (scene loading).
    bool deferActivation = false;

  private:
    friend class Object;
    friend class Component;
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };
    void AttachComponent(Object& o, std::unique_ptr<Component> c);
    void RefreshActive(Object& o, bool parentActive);
    void SetLive(Component& c, bool live);
    void EnableChanged(Component& c);
    void FreeObject(ObjectId id);
    void QueueStart(Component& c);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<ObjectId> roots_;
    std::vector<Component*> order_;  // all live components, creation order
    std::vector<Component*> startQueue_;
    std::vector<ObjectId> removeQueue_;
    std::vector<Component*> componentRemoveQueue_;
    std::size_t live_ = 0;
    std::uint32_t nextUid_ = 0;
    std::uint64_t nextSerial_ = 0;
    std::uint32_t shapeSerial_ = 0;
};

/// A checked handle to a component of type T. Resolves to nullptr once the component or object is gone.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(T* c) {
        if (c) id_ = c->id();
    }
    T* get() const {
        World* w = World::Current();
        if (!w || !id_) return nullptr;
        return dynamic_cast<T*>(w->FindComponent(id_));
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    ComponentId id() const { return id_; }
    void reset() { id_ = {}; }

  private:
    ComponentId id_;
};

/// A checked reference to a scene object, as component fields hold them.
struct ObjectRef {
    ObjectId id;
    ObjectRef() = default;
    ObjectRef(ObjectId i) : id(i) {}
    ObjectRef(const Object* o) : id(o ? o->id() : ObjectId{}) {}
    Object* get() const {
        World* w = World::Current();
        return w ? w->Get(id) : nullptr;
    }
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id == b.id; }
};

template <class T>
T* Object::GetInChildren() const {
    if (T* t = Get<T>()) return t;
    for (ObjectId c : children_)
        if (Object* o = world_->Get(c))
            if (T* t = o->GetInChildren<T>()) return t;
    return nullptr;
}

}  // namespace cc
