#pragma once
// The one component registry. Every game component registers, next to its class, its name, its fields
// and its operations; scene loading, bindings, copies, the validator and the script driver all use it.
//
//   CC_REGISTER_COMPONENT(BabyBath) {
//       r.Field("germscounter", &BabyBath::germscounter)
//        .Field("Soap", &BabyBath::Soap)          // an ObjectRef: a path in the scene file
//        .Op("SoapBack", &BabyBath::SoapBack)     // bindable by name, no argument
//        .Op("ItemClick", &BabyBath::ItemClick);  // bindable by name, one integer
//   }
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/value.h"
#include "platform/scene/world.h"

namespace cc {

/// What reading a field needs from the loader: path resolution and a place for the error.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    /// Object at a path of the scene being loaded (or "#Name"); null id when there is none.
    virtual ObjectId Resolve(std::string_view path) = 0;
    std::string error;
};

using RefMap = std::function<ObjectId(ObjectId)>;

/// How one field type reads from scene data, prints, and follows copies.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr const char* kName = "int";
    static bool Read(T& out, const Value& v, FieldContext& ctx) {
        if (!ReadInteger(v, ctx)) return false;
        out = static_cast<T>(v.AsNumber());
        return true;
    }
    /// Whether `v` is a whole number that fits T, with the error set when not. Checked before any cast:
    /// a double out of an integer's range has no defined conversion.
    static bool ReadInteger(const Value& v, FieldContext& ctx) {
        constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double end = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);  // max + 1
        if (!v.IsNumber() || std::trunc(v.AsNumber()) != v.AsNumber()) {
            ctx.error =
                std::string("expected an integer, found ") + (v.IsNumber() ? v.ToJson() : v.KindName());
            return false;
        }
        if (!(v.AsNumber() >= lo && v.AsNumber() < end)) {
            ctx.error = "the integer " + v.ToJson() + " is out of range (" +
                        std::to_string(std::numeric_limits<T>::min()) + " to " +
                        std::to_string(std::numeric_limits<T>::max()) + ")";
            return false;
        }
        return true;
    }
    static Value Write(const T& v) { return Value(static_cast<long long>(v)); }
    static void Remap(T&, const RefMap&) {}
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static constexpr const char* kName = "int";
    static bool Read(T& out, const Value& v, FieldContext& ctx) {
        using Int = std::underlying_type_t<T>;
        if (!FieldCodec<Int>::ReadInteger(v, ctx)) return false;
        out = static_cast<T>(static_cast<Int>(v.AsNumber()));
        return true;
    }
    static Value Write(const T& v) { return Value(static_cast<int>(v)); }
    static void Remap(T&, const RefMap&) {}
};

template <>
struct FieldCodec<float> {
    static constexpr const char* kName = "float";
    static bool Read(float& out, const Value& v, FieldContext& ctx);
    static Value Write(const float& v) { return Value(v); }
    static void Remap(float&, const RefMap&) {}
};
template <>
struct FieldCodec<bool> {
    static constexpr const char* kName = "bool";
    static bool Read(bool& out, const Value& v, FieldContext& ctx);
    static Value Write(const bool& v) { return Value(v); }
    static void Remap(bool&, const RefMap&) {}
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* kName = "string";
    static bool Read(std::string& out, const Value& v, FieldContext& ctx);
    static Value Write(const std::string& v) { return Value(v); }
    static void Remap(std::string&, const RefMap&) {}
};
template <>
struct FieldCodec<Vec2> {
    static constexpr const char* kName = "vec2";
    static bool Read(Vec2& out, const Value& v, FieldContext& ctx);
    static Value Write(const Vec2& v);
    static void Remap(Vec2&, const RefMap&) {}
};
template <>
struct FieldCodec<Vec3> {
    static constexpr const char* kName = "vec3";
    static bool Read(Vec3& out, const Value& v, FieldContext& ctx);
    static Value Write(const Vec3& v);
    static void Remap(Vec3&, const RefMap&) {}
};
template <>
struct FieldCodec<Color> {
    static constexpr const char* kName = "color";
    static bool Read(Color& out, const Value& v, FieldContext& ctx);
    static Value Write(const Color& v);
    static void Remap(Color&, const RefMap&) {}
};
template <>
struct FieldCodec<ObjectRef> {
    static constexpr const char* kName = "object";
    static bool Read(ObjectRef& out, const Value& v, FieldContext& ctx);
    static Value Write(const ObjectRef& v);
    static void Remap(ObjectRef& r, const RefMap& map) { r.id = map(r.id); }
};

/// Finds the first component of type T on the object a path names.
template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr const char* kName = "component";
    static bool Read(Handle<T>& out, const Value& v, FieldContext& ctx) {
        ObjectRef ref;
        if (!FieldCodec<ObjectRef>::Read(ref, v, ctx)) return false;
        out = Handle<T>();
        if (!ref.id) return true;
        Object* o = World::Current() ? World::Current()->Get(ref.id) : nullptr;
        T* t = o ? o->Get<T>() : nullptr;
        if (!t) {
            ctx.error = "object '" + v.AsString() + "' has no component of the field's type";
            return false;
        }
        out = Handle<T>(t);
        return true;
    }
    static Value Write(const Handle<T>& h) {
        ObjectRef r(h.id().object);
        return FieldCodec<ObjectRef>::Write(r);
    }
    static void Remap(Handle<T>& h, const RefMap& map) {
        ObjectId moved = map(h.id().object);
        if (moved == h.id().object) return;
        Object* o = World::Current() ? World::Current()->Get(moved) : nullptr;
        h = Handle<T>(o ? o->Get<T>() : nullptr);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* kName = "list";
    static bool Read(std::vector<T>& out, const Value& v, FieldContext& ctx) {
        if (!v.IsArray()) {
            ctx.error = std::string("expected a list, found ") + v.KindName();
            return false;
        }
        std::vector<T> items;
        for (std::size_t i = 0; i < v.AsArray().size(); ++i) {
            T item{};
            if (!FieldCodec<T>::Read(item, v.AsArray()[i], ctx)) {
                ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static Value Write(const std::vector<T>& v) {
        Value::Array a;
        for (const auto& item : v) a.push_back(FieldCodec<T>::Write(item));
        return Value(std::move(a));
    }
    static void Remap(std::vector<T>& v, const RefMap& map) {
        for (auto& item : v) FieldCodec<T>::Remap(item, map);
    }
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<bool(Component&, const Value&, FieldContext&)> read;
    std::function<Value(const Component&)> write;
    std::function<void(Component&, const RefMap&)> remap;
};

struct OperationInfo {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* Field(std::string_view n) const;
    const OperationInfo* Operation(std::string_view n) const;
};

template <class T>
class Registrar {
  public:
    explicit Registrar(ComponentType& type) : type_(type) {}

    template <class F>
    Registrar& Field(const char* name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = FieldCodec<F>::kName;
        f.read = [member](Component& c, const Value& v, FieldContext& ctx) {
            return FieldCodec<F>::Read(static_cast<T&>(c).*member, v, ctx);
        };
        f.write = [member](const Component& c) {
            return FieldCodec<F>::Write(static_cast<const T&>(c).*member);
        };
        f.remap = [member](Component& c, const RefMap& map) {
            FieldCodec<F>::Remap(static_cast<T&>(c).*member, map);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }
    Registrar& Op(const char* name, void (T::*fn)()) {
        type_.operations.push_back({name, false, [fn](Component& c, int) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    Registrar& Op(const char* name, void (T::*fn)(int)) {
        type_.operations.push_back({name, true, [fn](Component& c, int a) { (static_cast<T&>(c).*fn)(a); }});
        return *this;
    }

  private:
    ComponentType& type_;
};

class Registry {
  public:
    static Registry& Global();

    /// Adds a component type. Adding a type again under its own name does nothing, so start-up code may
    /// run more than once; a name or a class already taken by another is refused (false) and the first
    /// registration stays.
    template <class T>
    bool Add(const char* name, void (*describe)(Registrar<T>&)) {
        if (auto known = byType_.find(std::type_index(typeid(T))); known != byType_.end())
            return known->second->name == name;
        if (Find(name)) return false;
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->make = [] { return std::make_unique<T>(); };
        type->clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
        Registrar<T> r(*type);
        describe(r);
        return AddType(std::type_index(typeid(T)), std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    /// The registered type of a live component, or nullptr for an unregistered class.
    const ComponentType* TypeOf(const Component& c) const;
    const std::vector<const ComponentType*>& Types() const { return ordered_; }

    /// Calls a registered operation on a component; false (with a message) when it has none of that name.
    bool Call(Component& c, std::string_view op, int argument, std::string* error = nullptr) const;
    /// Runs a binding made in scene data. False with a message when its target or operation is gone.
    bool Run(const Binding& b, std::string* error = nullptr) const;
    /// First component on `o` whose registered type is `typeName`.
    Component* FindOn(const Object& o, std::string_view typeName) const;

  private:
    bool AddType(std::type_index t, std::unique_ptr<ComponentType> type);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
    std::vector<const ComponentType*> ordered_;
};

// Self-registration by a static initialiser: only for code whose object files every program links in
// whole (the game's object library, test and tool executables). A static library's linker may leave
// such a file out, so the runtime's own components are added by RegisterRuntimeComponents instead.
#ifdef CC_STATIC_RUNTIME_LIBRARY
#define CC_REGISTER_COMPONENT(Type)                                                                 \
    static_assert(sizeof(Type) == 0, "a runtime component registers in RegisterRuntimeComponents"); \
    static void CcDescribe_##Type([[maybe_unused]] ::cc::Registrar<Type>& r)
#else
#define CC_REGISTER_COMPONENT(Type)                                    \
    static void CcDescribe_##Type(::cc::Registrar<Type>& r);           \
    [[maybe_unused]] static const bool kCcRegistered_##Type =          \
        ::cc::Registry::Global().Add<Type>(#Type, &CcDescribe_##Type); \
    static void CcDescribe_##Type([[maybe_unused]] ::cc::Registrar<Type>& r)
#endif

}  // namespace cc
