/*
 * Finds component types by registered name or by C++ class and uses them to run operations named
 * in scene data. A binding passes through Run, which resolves the target object, then FindOn,
 * which picks the component, then Call, which invokes the operation. The codecs convert between
 * scene values and typed fields. When a codec's Read fails, it returns false with the reason in
 * ctx.error and leaves the output field as it was.
 */
#include "platform/scene/registry.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace cc {

Registry& Registry::Global() {
    // Built on the first call, so registration can run during static initialisation whatever the
    // order of the source files.
    static Registry r;
    return r;
}

bool Registry::AddType(std::type_index t, std::unique_ptr<ComponentType> type) {
    const ComponentType* raw = type.get();
    // byName_ owns the type, while byType_ and ordered_ borrow this raw pointer, which is valid
    // only as long as that entry keeps its type.
    byType_[t] = raw;
    ordered_.push_back(raw);
    byName_[type->name] = std::move(type);
    return true;
}

const ComponentType* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::TypeOf(const Component& c) const {
    // typeid on a polymorphic reference gives the object's actual class. The match is exact, so a
    // class derived from a registered one is not found through its base.
    auto it = byType_.find(std::type_index(typeid(c)));
    return it == byType_.end() ? nullptr : it->second;
}

const FieldInfo* ComponentType::Field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::Operation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

bool Registry::Call(Component& c, std::string_view op, int argument, std::string* error) const {
    const ComponentType* type = TypeOf(c);
    const OperationInfo* info = type ? type->Operation(op) : nullptr;
    // Covers both an unregistered class, shown as "?" in the message, and a registered one without
    // this operation.
    if (!info) {
        if (error)
            *error = "component " + (type ? type->name : std::string("?")) + " has no operation '" +
                     std::string(op) + "'";
        return false;
    }
    // The argument is passed on whether or not the scene data gave one; a binding without one
    // carries its default of 0.
    info->call(c, argument);
    return true;
}

Component* Registry::FindOn(const Object& o, std::string_view typeName) const {
    for (const auto& c : o.components()) {
        const ComponentType* t = TypeOf(*c);
        // FindComponent returns null for a component flagged for removal, so a call cannot reach
        // one that is waiting to go.
        if (t && t->name == typeName && o.FindComponent(c->id().uid)) return c.get();
    }
    return nullptr;
}

// The target is looked up by id on each run, so an object removed since loading is reported
// instead of used. The stored path serves only the messages. Neither the object's activity nor the
// component's enabled flag is checked here.
bool Registry::Run(const Binding& b, std::string* error) const {
    World* w = World::Current();
    Object* o = w ? w->Get(b.target) : nullptr;
    if (!o) {
        if (error) *error = "binding target '" + b.path + "' is gone";
        return false;
    }
    Component* c = FindOn(*o, b.component);
    if (!c) {
        if (error) *error = "'" + b.path + "' has no component " + b.component;
        return false;
    }
    return Call(*c, b.operation, b.argument, error);
}

// Field codecs ----------------------------------------------------------------------------------------

namespace {
// The game's numbers are floats: a number beyond a float's range would turn into infinity in play.
bool FloatOf(const Value& v, float& out, FieldContext& ctx) {
    if (!v.IsNumber()) {
        ctx.error = std::string("expected a number, found ") + v.KindName();
        return false;
    }
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    // 1e39 is refused because the largest float is about 3.4e38.
    if (!(std::fabs(v.AsNumber()) <= std::numeric_limits<float>::max())) {
        ctx.error = "the number " + v.ToJson() + " does not fit a float";
        return false;
    }
    out = static_cast<float>(v.AsNumber());
    return true;
}

// `out` needs room for maxCount floats. Items the list leaves out keep the caller's defaults, and
// a failure part way leaves earlier items written, so the codecs read into a local array first.
bool ReadFloats(const Value& v, float* out, std::size_t minCount, std::size_t maxCount, FieldContext& ctx) {
    if (!v.IsArray() || v.AsArray().size() < minCount || v.AsArray().size() > maxCount) {
        ctx.error = "expected a list of " + std::to_string(minCount) +
                    (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers";
        return false;
    }
    const auto& a = v.AsArray();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!FloatOf(a[i], out[i], ctx)) {
            // Puts the position, counted from 0, before the reason FloatOf gave, so a bad second
            // entry reads "item 1: expected a number, ...".
            ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
            return false;
        }
    }
    return true;
}

bool HexDigits(std::string_view s) {
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

bool FieldCodec<float>::Read(float& out, const Value& v, FieldContext& ctx) {
    return FloatOf(v, out, ctx);
}

bool FieldCodec<bool>::Read(bool& out, const Value& v, FieldContext& ctx) {
    if (!v.IsBool()) {
        ctx.error = std::string("expected true or false, found ") + v.KindName();
        return false;
    }
    out = v.AsBool();
    return true;
}

bool FieldCodec<std::string>::Read(std::string& out, const Value& v, FieldContext& ctx) {
    if (!v.IsString()) {
        ctx.error = std::string("expected a string, found ") + v.KindName();
        return false;
    }
    out = v.AsString();
    return true;
}

bool FieldCodec<Vec2>::Read(Vec2& out, const Value& v, FieldContext& ctx) {
    float f[2] = {0, 0};
    if (!ReadFloats(v, f, 2, 2, ctx)) return false;
    out = {f[0], f[1]};
    return true;
}
Value FieldCodec<Vec2>::Write(const Vec2& v) {
    return Value(Value::Array{Value(v.x), Value(v.y)});
}

bool FieldCodec<Vec3>::Read(Vec3& out, const Value& v, FieldContext& ctx) {
    float f[3] = {0, 0, 0};
    // Two numbers are enough: [3, 4] gives (3, 4, 0).
    if (!ReadFloats(v, f, 2, 3, ctx)) return false;
    out = {f[0], f[1], f[2]};
    return true;
}
Value FieldCodec<Vec3>::Write(const Vec3& v) {
    return Value(Value::Array{Value(v.x), Value(v.y), Value(v.z)});
}

bool FieldCodec<Color>::Read(Color& out, const Value& v, FieldContext& ctx) {
    if (v.IsString()) {
        // "#rrggbb" or "#rrggbbaa", as hand-written scene files like to say colours.
        const std::string& s = v.AsString();
        // The digits are checked beforehand because strtoul would accept a sign or leading spaces
        // and stop silently at the first bad character.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && HexDigits(std::string_view(s).substr(1))) {
            unsigned long bits = std::strtoul(s.c_str() + 1, nullptr, 16);
            // Moves six digits up to make room for full alpha, so both forms unpack alike:
            // "#ff8000" becomes 0xff8000ff, which is about (1, 0.5, 0, 1).
            if (s.size() == 7) bits = (bits << 8) | 0xff;
            out = {((bits >> 24) & 0xff) / 255.0f, ((bits >> 16) & 0xff) / 255.0f,
                   ((bits >> 8) & 0xff) / 255.0f, (bits & 0xff) / 255.0f};
            return true;
        }
        ctx.error = "a colour is [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\"";
        return false;
    }
    // A list of three numbers keeps the preset alpha of 1, so the colour is opaque.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(v, f, 3, 4, ctx)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
Value FieldCodec<Color>::Write(const Color& c) {
    return Value(Value::Array{Value(c.r), Value(c.g), Value(c.b), Value(c.a)});
}

bool FieldCodec<ObjectRef>::Read(ObjectRef& out, const Value& v, FieldContext& ctx) {
    // Null clears the reference on purpose, whereas a path that matches nothing is an error.
    if (v.IsNull()) {
        out = ObjectRef();
        return true;
    }
    if (!v.IsString()) {
        ctx.error = std::string("expected an object path, found ") + v.KindName();
        return false;
    }
    ObjectId id = ctx.Resolve(v.AsString());
    if (!id) {
        ctx.error = "no object at path '" + v.AsString() + "'";
        return false;
    }
    out = ObjectRef(id);
    return true;
}

Value FieldCodec<ObjectRef>::Write(const ObjectRef& r) {
    Object* o = r.get();
    // Writes the full path from the root as it is now, so a rename or a move shows up. A reference
    // that resolves to no object becomes null, which Read accepts as an empty reference.
    return o ? Value(o->Path()) : Value(nullptr);
}

}  // namespace cc
