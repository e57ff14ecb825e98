/*
 * Owns the scene's objects in generation-checked slots and drives their components from Awake to
 * OnDestroy. Creating, attaching and enabling act at once unless activation is deferred; a first
 * Start waits in a queue for StartPending, and UpdateAll then runs the started, live components.
 * Destroy only marks objects, and FlushRemovals later runs the closing callbacks and frees memory,
 * so pointers stay usable in between. Instantiate builds a whole copy with activation deferred,
 * redirects its references, then wakes it.
 */
#include "platform/scene/world.h"

#include <algorithm>
#include <unordered_map>

#include "platform/log.h"
#include "platform/scene/registry.h"

namespace cc {
namespace {
World* g_current = nullptr;
}

// Component helpers that need the world ------------------------------------------------------------

ObjectId Component::objectId() const {
    // A component not yet attached to an object reports the null id.
    return object_ ? object_->id() : ObjectId{};
}
World& Component::world() const {
    return object_->world();
}
bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    // Setting the same value again triggers no callbacks.
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is stored first because EnableChanged reads it. On an unattached component only the
    // flag changes, and AttachComponent looks at it later.
    if (object_) object_->world().EnableChanged(*this);
}

// World ---------------------------------------------------------------------------------------------

World::World() {
    slots_.emplace_back();  // index 0 is the null id
    g_current = this;
}

World::~World() {
    // Free everything without running game callbacks: the process or test is done with this world.
    slots_.clear();
    // A newer world may have taken over as current, and destroying an older one must not clear it.
    if (g_current == this) g_current = nullptr;
}

World* World::Current() {
    return g_current;
}

Object& World::Create(std::string name, ObjectId parent) {
    std::uint32_t index = TakeSlot(slots_, free_);
    Slot& slot = slots_[index];
    // Objects live on the heap, so an Object reference stays valid when slots_ grows and moves its
    // slots. A Slot reference does not.
    slot.object = std::make_unique<Object>();
    Object& o = *slot.object;
    o.world_ = this;
    o.id_ = {index, slot.generation};
    o.name = std::move(name);
    o.serial_ = nextSerial_++;
    // A parent id that no longer resolves is treated like the null id: the object becomes a root.
    Object* p = Get(parent);
    if (p) {
        o.parent_ = parent;
        p->children_.push_back(o.id_);
    } else {
        roots_.push_back(o.id_);
    }
    o.activeInHierarchy_ = p ? p->activeInHierarchy() : true;
    ++live_;
    return o;
}

Object* World::Get(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // A freed slot raises its generation, so an old id {5, 1} gives nullptr once slot 5 is at
    // generation 2, even if a new object lives there.
    return s.generation == id.generation ? s.object.get() : nullptr;
}

void World::Destroy(ObjectId id) {
    Object* o = Get(id);
    if (!o || o->removing_) return;
    // Guards against queueing the same object twice. Until the flush, the object is still found by
    // Get and the name lookups. Descendants are not queued; FreeObject reaches them through their
    // parent.
    o->removing_ = true;
    removeQueue_.push_back(id);
}

void World::KeepAcrossScenes(ObjectId id) {
    Object* o = Get(id);
    if (!o) return;
    // ClearScene tests the persistent flag on roots alone, so a persistent child would be freed
    // along with its parent.
    if (o->parent_) o->SetParent({}, true);  // only roots persist
    o->persistent_ = true;
}

void World::ForEach(const std::function<void(Object&)>& fn) const {
    // Creation order is slot order only without reuse; sort by serial so lookups are deterministic.
    std::vector<Object*> all;
    all.reserve(live_);
    for (const auto& s : slots_)
        if (s.object) all.push_back(s.object.get());
    std::sort(all.begin(), all.end(), [](Object* a, Object* b) { return a->serial_ < b->serial_; });
    for (Object* o : all) fn(*o);
}

Object* World::Find(std::string_view name) const {
    Object* best = nullptr;
    // Slots are reused, so the scan covers them all and keeps the lowest serial: with serial 9 in
    // slot 2 and serial 4 in slot 7, the object in slot 7 wins.
    for (const auto& s : slots_)
        if (s.object && s.object->activeInHierarchy_ && s.object->name == name)
            if (!best || s.object->serial_ < best->serial_) best = s.object.get();
    return best;
}

Object* World::FindAny(std::string_view name) const {
    Object* best = nullptr;
    for (const auto& s : slots_)
        if (s.object && s.object->name == name)
            if (!best || s.object->serial_ < best->serial_) best = s.object.get();
    return best;
}

Object* World::FindWithTag(std::string_view tag) const {
    Object* best = nullptr;
    for (const auto& s : slots_)
        if (s.object && s.object->activeInHierarchy_ && s.object->tag == tag)
            if (!best || s.object->serial_ < best->serial_) best = s.object.get();
    return best;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    for (const auto& s : slots_)
        if (s.object && s.object->activeInHierarchy_ && s.object->tag == tag) found.push_back(s.object.get());
    std::sort(found.begin(), found.end(), [](Object* a, Object* b) { return a->serial_ < b->serial_; });
    return found;
}

Object* World::FindPath(std::string_view path) const {
    if (path.empty()) return nullptr;
    if (path.front() == '#') return FindAny(path.substr(1));
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // Roots may share a name. If the rest of the path is not found under one, the search goes on
    // to the next.
    for (ObjectId r : roots_) {
        Object* o = Get(r);
        if (!o || o->name != rootName) continue;
        if (slash == std::string_view::npos) return o;
        if (Object* found = Get(o->FindChild(path.substr(slash + 1)))) return found;
    }
    return nullptr;
}

Component* World::FindComponent(ComponentId id) const {
    Object* o = Get(id.object);
    // Both steps can fail: the object may be gone, or it may remain without that component.
    return o ? o->FindComponent(id.uid) : nullptr;
}

// Lifecycle -----------------------------------------------------------------------------------------

void World::AttachComponent(Object& o, std::unique_ptr<Component> c) {
    // Taken before c is moved into the object's list; the component itself stays at the same
    // address.
    Component& comp = *c;
    comp.object_ = &o;
    comp.uid_ = ++nextUid_;
    // Lifecycle flags start afresh, which matters for clones of running components. enabled_ is
    // left alone so that a choice made before attaching counts.
    comp.awoken_ = comp.started_ = comp.live_ = comp.removed_ = comp.startQueued_ = false;
    o.components_.push_back(std::move(c));
    order_.push_back(&comp);
    if (!deferActivation && o.activeInHierarchy_) {
        // Set before the call, so that toggling enabled inside Awake cannot wake the component a
        // second time.
        comp.awoken_ = true;
        comp.Awake();
        // Awake may have disabled or removed the component, or already made it live, so the state
        // is tested again.
        if (comp.enabled_ && !comp.removed_ && !comp.live_) SetLive(comp, true);
    }
}

void World::QueueStart(Component& c) {
    // At most one queue entry per component, and none once it has started: Start runs once however
    // often the component is re-enabled.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(&c);
}

void World::SetLive(Component& c, bool live) {
    // Changed before the callback, so a SetEnabled call inside OnEnable or OnDisable compares
    // against the new state.
    c.live_ = live;
    if (live) {
        c.OnEnable();
        QueueStart(c);
    } else {
        c.OnDisable();
    }
}

void World::EnableChanged(Component& c) {
    // Nothing is lost by returning here during deferral or on an inactive object: Activate and
    // RefreshActive read enabled_ when they wake components.
    if (deferActivation || !c.object_->activeInHierarchy_ || c.removed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Computed after Awake, which may itself have changed enabled_ or the object's activity.
    bool shouldLive = c.enabled_ && c.object_->activeInHierarchy_;
    if (shouldLive != c.live_) SetLive(c, shouldLive);
}

void World::RefreshActive(Object& o, bool parentActive) {
    bool now = o.active_ && parentActive;
    // Children depend on their parent only through this combined state, so if it is unchanged the
    // subtree needs no visit. An object switched off itself stays inactive when its parent is
    // turned on.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (!deferActivation) {
        // Index loops: a callback may add components or children while we walk.
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.removed_) continue;
            if (now) {
                if (!c.awoken_) {
                    c.awoken_ = true;
                    c.Awake();
                }
                if (c.enabled_ && !c.live_ && o.activeInHierarchy_) SetLive(c, true);
            } else if (c.live_) {
                SetLive(c, false);
            }
        }
        // Runs after the object's own components were disabled and before its children are
        // visited.
        if (!now && onDeactivated) onDeactivated(o);
    }
    // Passes the stored state rather than now, because a callback above may have switched the
    // object again.
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        if (Object* child = Get(o.children_[i])) RefreshActive(*child, o.activeInHierarchy_);
}

// For trees whose activeInHierarchy_ flags are already right but whose components were held back.
// A parent's components wake before its children's, and an inactive object ends the walk for its
// whole subtree.
void World::Activate(Object& root) {
    if (!root.activeInHierarchy_) return;
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        Component& c = *root.components_[i];
        if (c.removed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && !c.live_ && root.activeInHierarchy_) SetLive(c, true);
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i)
        if (Object* child = Get(root.children_[i])) Activate(*child);
}

void World::StartPending() {
    // Takes the queue over, so components queued by a Start call wait for the next StartPending.
    std::vector<Component*> queue = std::exchange(startQueue_, {});
    for (Component* c : queue) {
        // Cleared even when the component is skipped below; otherwise one that was disabled before
        // its Start could not be queued again on re-enabling.
        c->startQueued_ = false;
        if (c->removed_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::UpdateAll() {
    // Walks by index because an Update may attach components and grow order_. Those have not
    // started, so this pass skips them.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (c->started_ && c->live_ && !c->removed_) c->Update();
    }
}

void World::FlushRemovals() {
    bool any = false;
    // Callbacks may queue more removals; repeat until nothing is left.
    while (!componentRemoveQueue_.empty() || !removeQueue_.empty()) {
        any = true;
        // Works on a swapped-out list, so removals requested by callbacks go into the fresh queue
        // and are handled on the next round.
        auto comps = std::exchange(componentRemoveQueue_, {});
        for (Component* c : comps) {
            // The order is OnDisable, OnDestroy, then the outside notification, all while the
            // component is still attached and its id can be read.
            if (c->live_) SetLive(*c, false);
            if (c->awoken_) c->OnDestroy();
            if (onComponentRemoved) onComponentRemoved(c->id());
            Object& o = *c->object_;
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            // Blanked instead of erased, so that other entries keep their positions; the gaps are
            // squeezed out once at the end.
            std::replace(order_.begin(), order_.end(), c, static_cast<Component*>(nullptr));
            if (it != o.components_.end()) o.components_.erase(it);
        }
        auto objs = std::exchange(removeQueue_, {});
        // An object queued together with its parent may already have been freed through it.
        // FreeObject then finds no object for the id and returns.
        for (ObjectId id : objs) FreeObject(id);
    }
    if (any) {
        order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
    }
}

void World::FreeObject(ObjectId id) {
    Object* o = Get(id);
    if (!o) return;
    // Children first, so no object outlives its parent.
    std::vector<ObjectId> kids = o->children_;
    for (ObjectId k : kids) FreeObject(k);
    // Looked up again, since callbacks ran while the children were being freed.
    o = Get(id);
    if (!o) return;
    for (auto& c : o->components_) {
        if (c->removed_ && !c->live_) continue;  // already told
        c->removed_ = true;
        if (c->live_) SetLive(*c, false);
        if (c->awoken_) c->OnDestroy();  // a component that never woke (inactive all along) is not told
        if (onComponentRemoved) onComponentRemoved(c->id());
        std::replace(order_.begin(), order_.end(), c.get(), static_cast<Component*>(nullptr));
    }
    // A component queued for removal on its own may still sit in the queue; drop it from there.
    componentRemoveQueue_.erase(std::remove_if(componentRemoveQueue_.begin(), componentRemoveQueue_.end(),
                                               [o](Component* c) { return c->object_ == o; }),
                                componentRemoveQueue_.end());
    // The queue holds raw pointers, which would dangle in the next StartPending once the object's
    // components are freed.
    startQueue_.erase(
        std::remove_if(startQueue_.begin(), startQueue_.end(), [o](Component* c) { return c->object_ == o; }),
        startQueue_.end());
    // Unlinks the id from whichever list holds it: the parent's children, or the roots when there
    // is no live parent.
    auto& list = o->parent_ && Get(o->parent_) ? Get(o->parent_)->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    Slot& slot = slots_[id.index];
    slot.object.reset();
    // Makes existing ids and handles to this slot resolve to nullptr before Create can reuse it.
    ++slot.generation;
    free_.push_back(id.index);
    --live_;
}

void World::ClearScene() {
    // Destroy only marks, so roots_ does not change during the loop. The flush then also carries
    // out removals queued earlier, including a persistent object that was already marked.
    for (ObjectId r : roots_)
        if (Object* o = Get(r); o && !o->persistent_) Destroy(r);
    FlushRemovals();
}

// Copies --------------------------------------------------------------------------------------------

Object& World::Instantiate(const Object& original, ObjectId parent) {
    return Instantiate(original, original.worldPosition(), parent);
}

// Works in passes: copy the tree, redirect references, place the root, then wake. No Awake in the
// copy runs before its references and position are final.
Object& World::Instantiate(const Object& original, Vec3 worldPosition, ObjectId parent) {
    std::unordered_map<ObjectId, ObjectId> copied;
    std::vector<std::pair<Component*, const ComponentType*>> refs;
    // Remembered because this may run inside a larger deferred build, which then stays deferred
    // and must wake the copy itself.
    bool wasDeferred = deferActivation;
    deferActivation = true;

    std::function<Object&(const Object&, ObjectId)> copyTree = [&](const Object& src,
                                                                   ObjectId under) -> Object& {
        Object& o = Create(src.name, under);
        ObjectId oid = o.id();
        copied[src.id()] = oid;
        o.tag = src.tag;
        o.layer = src.layer;
        o.size = src.size;
        o.sprite = src.sprite;
        o.image = src.image;
        o.text = src.text;
        o.button = src.button;
        o.canvas = src.canvas;
        o.mask = src.mask;
        o.body = src.body;
        o.sound = src.sound;
        o.particles = src.particles;
        o.scroll = src.scroll;
        o.pixels = src.pixels;
        if (src.shape) o.AddShape(*src.shape);
        o.localPosition_ = src.localPosition_;
        o.localRotation_ = src.localRotation_;
        o.localScale_ = src.localScale_;
        // The local transform was written directly to the fields, so the cached world transform
        // has to be marked stale.
        o.transformDirty_ = true;
        o.active_ = src.active_;
        Object* p = Get(under);
        // Create makes objects active, so the state is worked out again from the copied flag. No
        // callbacks fire here; Activate issues them later.
        o.activeInHierarchy_ = o.active_ && (p ? p->activeInHierarchy_ : true);
        for (const auto& c : src.components_) {
            if (c->removed_) continue;
            const ComponentType* type = Registry::Global().TypeOf(*c);
            if (!type) {
                LogWarning("copy of '" + src.Path() + "': a component of an unregistered class is left out");
                continue;
            }
            auto clone = type->clone(*c);
            Component* raw = clone.get();
            clone->enabled_ = c->enabled_;
            // With activation deferred this only registers the clone and gives it a uid of its
            // own.
            AttachComponent(o, std::move(clone));
            refs.emplace_back(raw, type);
        }
        std::vector<ObjectId> kids = src.children_;
        for (ObjectId k : kids)
            if (Object* child = Get(k)) copyTree(*child, oid);
        return *Get(oid);
    };

    Object& root = copyTree(original, parent);
    ObjectId rootId = root.id();
    RefMap map = [&](ObjectId id) {
        // Ids inside the copied tree map to their copies and others stay as they are: a reference
        // to a copied child follows the copy, while one to an outside object still points there.
        auto it = copied.find(id);
        return it == copied.end() ? id : it->second;
    };
    // Needs the whole tree to exist, because a field may refer to an object that was copied after
    // its own component.
    for (auto& [comp, type] : refs)
        for (const FieldInfo& f : type->fields)
            if (f.remap) f.remap(*comp, map);
    for (auto& [src, dst] : copied) {
        Object* o = Get(dst);
        if (!o) continue;
        // Button targets and scroll content belong to the object, not to a component field, so
        // they are redirected separately.
        if (o->button)
            for (Binding& b : o->button->onClick) b.target = map(b.target);
        if (o->scroll) o->scroll->content = map(o->scroll->content);
    }
    Get(rootId)->SetWorldPosition(worldPosition);
    deferActivation = wasDeferred;
    // Only the outermost call wakes the copy; Awake and OnEnable run inside this call, while Start
    // waits for StartPending.
    if (!deferActivation) Activate(*Get(rootId));
    return *Get(rootId);
}

}  // namespace cc
