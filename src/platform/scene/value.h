#pragma once
// A small dynamic value: what scene files hold and what the script driver prints. Kept light so that
// component headers need not pull in a JSON library.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace cc {

/// Limits of the JSON the game reads (scene files, the build list, the manifests; docs/scene-format.md).
/// The text arrives from files anyone can edit: bounding it keeps a bad file an error, not a stack
/// overflow or a machine out of memory.
inline constexpr std::size_t kMaxJsonFileBytes = 2 * 1024 * 1024;
inline constexpr int kMaxJsonDepth = 256;  ///< lists and objects inside each other

class Value {
  public:
    using Array = std::vector<Value>;
    using Object = std::map<std::string, Value, std::less<>>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<double>(i)), integer_(true) {}
    Value(long long i) : v_(static_cast<double>(i)), integer_(true) {}
    Value(unsigned long long i) : v_(static_cast<double>(i)), integer_(true) {}
    Value(float f) : v_(static_cast<double>(f)) {}
    Value(double d) : v_(d) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::make_shared<Array>(std::move(a))) {}
    Value(Object o) : v_(std::make_shared<Object>(std::move(o))) {}

    bool IsNull() const { return v_.index() == 0; }
    bool IsBool() const { return v_.index() == 1; }
    bool IsNumber() const { return v_.index() == 2; }
    bool IsInteger() const { return IsNumber() && integer_; }
    bool IsString() const { return v_.index() == 3; }
    bool IsArray() const { return v_.index() == 4; }
    bool IsObject() const { return v_.index() == 5; }

    bool AsBool() const { return std::get<bool>(v_); }
    double AsNumber() const { return std::get<double>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    const Array& AsArray() const { return *std::get<std::shared_ptr<Array>>(v_); }
    const Object& AsObject() const { return *std::get<std::shared_ptr<Object>>(v_); }

    /// Member of an object value, or nullptr when absent or when this is not an object.
    const Value* Find(std::string_view key) const;
    /// Short name of the kind, for error messages ("number", "string", ...).
    const char* KindName() const;

    /// Compact JSON text of this value. Floats print with the shortest form that reads back the same float.
    std::string ToJson() const;
    /// Parses JSON text (comments allowed); on failure returns false and a message with line and column,
    /// or with the place for nesting deeper than kMaxJsonDepth.
    static bool FromJson(std::string_view text, Value& out, std::string& error);

  private:
    std::variant<std::monostate, bool, double, std::string, std::shared_ptr<Array>, std::shared_ptr<Object>>
        v_;
    bool integer_ = false;
};

}  // namespace cc
