/*
 * Keeps each object's place, activity and components consistent with the hierarchy. Transform
 * setters mark the object and its descendants dirty, and the matrices are rebuilt when
 * localToWorld or drawnToWorld is next read, parents first. Reparenting edits the sibling lists,
 * which live in the parent or, for roots, in the world, and then has the world refresh activity.
 * Component removal is only flagged and queued here, so a removed component stays allocated while
 * lookups skip it.
 */
#include "platform/scene/object.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene/world.h"

namespace cc {

// The right-hand map acts first, so a parent goes on the left and its child on the right. A parent
// with a = 2 and tx = 10 puts a child with tx = 3 at 2 * 3 + 10 = 16.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.tz = sz * o.tz + tz;
    r.sz = sz * o.sz;
    return r;
}

Affine Affine::Inverse() const {
    Affine r;
    float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) {
        // A zero scale cannot be undone; keep at least the translation so positions stay finite.
        r.tx = -tx;
        r.ty = -ty;
        r.tz = -tz;
        return r;
    }
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The offset must pass through the inverted linear part, so r.a to r.d are filled in first.
    // With scale 2 and tx = 6, r.a is 0.5 and r.tx is -3, which takes 6 back to 0.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = sz != 0.0f ? 1.0f / sz : 1.0f;
    r.tz = -tz * r.sz;
    return r;
}

// Scales first, then rotates, then translates. With 90 degrees and scale (2, 1), the local point
// (1, 0) lands about 2 units above the position. A zero angle skips the trigonometry and keeps
// exact ones and zeros.
Affine Affine::FromTrs(Vec3 p, float rotationZDegrees, Vec3 s) {
    Affine m;
    float cs = 1, sn = 0;
    if (rotationZDegrees != 0.0f) {
        float rad = rotationZDegrees * kDegToRad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = p.x;
    m.ty = p.y;
    m.tz = p.z;
    m.sz = s.z;
    return m;
}

void Object::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    Object* p = world_->Get(parent_);
    // A root has no parent to hold it back, so its own flag alone decides.
    world_->RefreshActive(*this, p ? p->activeInHierarchy() : true);
}

void Object::MarkTransformDirty() {
    // The early return relies on localToWorld cleaning every ancestor before the object itself, so
    // a clean child never sits below a dirty parent.
    if (transformDirty_) return;  // descendants of a dirty object are dirty already
    transformDirty_ = true;
    for (ObjectId c : children_)
        if (Object* o = world_->Get(c)) o->MarkTransformDirty();
}

void Object::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkTransformDirty();
}
void Object::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}
void Object::SetLocalRotation(Vec3 r) {
    localRotation_ = r;
    MarkTransformDirty();
}

void Object::SetTouchScale(Vec3 s) {
    touchScale_ = s;
    MarkTransformDirty();
}

const Affine& Object::localToWorld() const {
    if (transformDirty_) {
        Affine local = Affine::FromTrs(localPosition_, localRotation_.z, localScale_);
        Object* p = world_->Get(parent_);
        // This call also refreshes the parent's drawnDiffers_, so it has to come before that flag
        // is read below.
        world_matrix_ = p ? p->localToWorld() * local : local;
        // The parent's matrices are fresh now; the drawn one is kept only where some touch scale acts.
        const bool touched = touchScale_ != Vec3{1, 1, 1};
        drawnDiffers_ = touched || (p && p->drawnDiffers_);
        if (drawnDiffers_) {
            Affine drawnLocal =
                touched ? Affine::FromTrs(localPosition_, localRotation_.z, localScale_ * touchScale_)
                        : local;
            drawn_matrix_ = p ? p->drawnToWorld() * drawnLocal : drawnLocal;
        }
        transformDirty_ = false;
    }
    return world_matrix_;
}

const Affine& Object::drawnToWorld() const {
    // This call comes first because it may rebuild drawn_matrix_ and change drawnDiffers_.
    const Affine& m = localToWorld();
    return drawnDiffers_ ? drawn_matrix_ : m;
}

Vec3 Object::worldPosition() const {
    const Affine& m = localToWorld();
    return {m.tx, m.ty, m.tz};
}

void Object::SetWorldPosition(Vec3 p) {
    Object* parent = world_->Get(parent_);
    SetLocalPosition(parent ? parent->localToWorld().Inverse().Apply(p) : p);
}

float Object::worldRotationZ() const {
    Object* p = world_->Get(parent_);
    // Adds up the z angles instead of reading the matrix, so the result is not wrapped: 350 on the
    // parent and 20 here give 370.
    return localRotation_.z + (p ? p->worldRotationZ() : 0.0f);
}

void Object::SetWorldRotationZ(float degrees) {
    Object* p = world_->Get(parent_);
    Vec3 r = localRotation_;
    r.z = degrees - (p ? p->worldRotationZ() : 0.0f);
    SetLocalRotation(r);
}

Vec3 Object::lossyScale() const {
    Object* p = world_->Get(parent_);
    return p ? localScale_ * p->lossyScale() : localScale_;
}

// Goes down one name at a time and takes the first child that matches, without trying a later
// sibling of the same name if the rest of the path fails. An empty path gives this object's own
// id.
ObjectId Object::FindChild(std::string_view path) const {
    const Object* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Object* next = nullptr;
        for (ObjectId c : at->children_) {
            Object* o = world_->Get(c);
            if (o && o->name == part) {
                next = o;
                break;
            }
        }
        if (!next) return {};
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at->id_;
}

void Object::SetParent(ObjectId newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    // Starting at the new parent itself also refuses making an object its own parent. A cycle
    // would make every walk up the parents endless.
    for (Object* p = world_->Get(newParent); p; p = world_->Get(p->parent_)) {
        if (p == this) {
            std::string message = "'";
            message += Path();
            message += "' cannot become a child of its own descendant; left where it was";
            LogWarning(message);
            return;
        }
    }
    // The world pose is computed through parent_, so it has to be taken before the link changes.
    Vec3 worldPos = worldPosition();
    float worldRot = worldRotationZ();
    Vec3 worldScale = lossyScale();

    auto& oldList = parent_ ? world_->Get(parent_)->children_ : world_->roots_;
    oldList.erase(std::remove(oldList.begin(), oldList.end(), id_), oldList.end());
    Object* np = world_->Get(newParent);
    // An id that no longer resolves is stored as null, matching the list the object joins below.
    parent_ = np ? newParent : ObjectId{};
    (np ? np->children_ : world_->roots_).push_back(id_);
    transformDirty_ = false;  // force the walk below to mark the whole subtree
    MarkTransformDirty();

    if (keepWorldPosition) {
        Vec3 parentScale = np ? np->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of scale 2 becomes local scale 3. Under a zero scale no
        // factor would work, so the world value is stored as it is.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        localRotation_.z = worldRot - (np ? np->worldRotationZ() : 0.0f);
        SetWorldPosition(worldPos);
    }
    world_->RefreshActive(*this, np ? np->activeInHierarchy() : true);
}

std::size_t Object::SiblingIndex() const {
    const auto& list = parent_ ? world_->Get(parent_)->children_ : world_->roots_;
    // The distance from the start of the list is the index; an id missing from the list would give
    // the list's size.
    return static_cast<std::size_t>(std::find(list.begin(), list.end(), id_) - list.begin());
}

void Object::SetAsLastSibling() {
    auto& list = parent_ ? world_->Get(parent_)->children_ : world_->roots_;
    list.erase(std::remove(list.begin(), list.end(), id_), list.end());
    list.push_back(id_);
}

ObjectId Object::CanvasRoot() const {
    for (const Object* o = this; o; o = world_->Get(o->parent_))
        if (o->canvas) return o->id_;
    return {};
}

std::string Object::Path() const {
    // Built by appending (not by chained operator+), which also spares GCC 12 a false -Wrestrict alarm.
    std::vector<const std::string*> names;
    // Collected from this object up to the root, then joined in reverse. The pointers stay valid
    // because no name changes in between.
    for (const Object* o = this; o; o = world_->Get(o->parent_)) names.push_back(&o->name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += **it;
    }
    return path;
}

void Object::Attach(std::unique_ptr<Component> c) {
    world_->AttachComponent(*this, std::move(c));
}

void Object::RemoveComponent(Component& c) {
    // Ignores a component of another object and a repeated request, so this function queues a
    // component at most once.
    if (c.removed_ || &c.object() != this) return;
    c.removed_ = true;
    world_->componentRemoveQueue_.push_back(&c);
}

Component* Object::FindComponent(std::uint32_t uid) const {
    // Uids are compared before the removed flag, so a component waiting for removal is reported as
    // gone although it is still in the list.
    for (auto& c : components_)
        if (c->uid_ == uid) return c->removed_ ? nullptr : c.get();
    return nullptr;
}

Shape& Object::AddShape(Shape s) {
    // Overwrites any serial the caller set, so a copied shape also counts as new.
    s.serial = world_->NextShapeSerial();
    shape = std::move(s);
    return *shape;
}

void Object::RemoveShape() {
    if (!shape) return;
    shape.reset();
}

}  // namespace cc
