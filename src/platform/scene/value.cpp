/*
 * Converts between JSON text and Value. Reading feeds the parser's events to a builder that keeps
 * one stack frame per open list or object and adds each closed container to its parent, so the
 * outermost value is stored last. Writing walks a Value recursively and appends compact text to a
 * single string. Numbers are held as doubles beside an integer flag, which steers how they print.
 */
#include "platform/scene/value.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace cc {

// The map's std::less<> lets a string_view be looked up without building a std::string. An absent
// key gives nullptr, while a member holding JSON null gives a pointer to a null Value, so callers
// can tell the two apart.
const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    const auto& o = AsObject();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

const char* Value::KindName() const {
    // The case numbers are positions in the variant declared in the header; reordering its
    // alternatives means changing this switch too.
    switch (v_.index()) {
        case 0:
            return "null";
        case 1:
            return "a boolean";
        case 2:
            return "a number";
        case 3:
            return "a string";
        case 4:
            return "a list";
        default:
            return "an object";
    }
}

namespace {

void AppendNumber(std::string& out, double d, bool integer) {
    // JSON has no text for NaN or infinity, so these become null and do not read back as numbers.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    std::to_chars_result r;
    // Whole numbers below 2^53 (about 9.007e15) are exact in a double, so the cast loses nothing;
    // larger ones take the floating forms below. For contrast, Value(0.1f) is held as
    // 0.10000000149..., passes the float test and prints as 0.1.
    if (integer && std::fabs(d) < 9.0e15) {
        r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d));
    } else if (static_cast<double>(static_cast<float>(d)) == d) {
        // The game's numbers are floats: print the shortest text that reads back as the same float.
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(d));
    } else {
        r = std::to_chars(buf, buf + sizeof buf, d);
    }
    out.append(buf, r.ptr);
}

void AppendString(std::string& out, const std::string& s) {
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Recurses once per nesting level. Parsed values are bounded by kMaxJsonDepth, but a Value
// assembled in code has no such limit.
void Append(std::string& out, const Value& v) {
    if (v.IsNull()) {
        out += "null";
    } else if (v.IsBool()) {
        out += v.AsBool() ? "true" : "false";
    } else if (v.IsNumber()) {
        AppendNumber(out, v.AsNumber(), v.IsInteger());
    } else if (v.IsString()) {
        AppendString(out, v.AsString());
    } else if (v.IsArray()) {
        out += '[';
        bool first = true;
        for (const auto& item : v.AsArray()) {
            if (!first) out += ',';
            first = false;
            Append(out, item);
        }
        out += ']';
    } else {
        out += '{';
        bool first = true;
        // The map iterates in key order, so equal objects print the same text whatever order their
        // members were added in.
        for (const auto& [k, item] : v.AsObject()) {
            if (!first) out += ',';
            first = false;
            AppendString(out, k);
            out += ':';
            Append(out, item);
        }
        out += '}';
    }
}

/// Builds a Value straight from the parser's events (no second copy of the document), and stops at
/// nesting deeper than kMaxJsonDepth, before anything that walks the value could run out of stack.
class ValueBuilder {
  public:
    using json = nlohmann::json;
    // Only a view is kept, for working out error positions, so the text must outlive the builder.
    explicit ValueBuilder(std::string_view text) : text_(text) {}

    bool null() { return Add(Value()); }
    bool boolean(bool b) { return Add(Value(b)); }
    // Integers are stored as doubles too: beyond 2^53 the low digits may be rounded, though the
    // integer flag stays set.
    bool number_integer(json::number_integer_t i) { return Add(Value(static_cast<long long>(i))); }
    bool number_unsigned(json::number_unsigned_t u) { return Add(Value(static_cast<unsigned long long>(u))); }
    bool number_float(json::number_float_t d, const json::string_t&) { return Add(Value(d)); }
    bool string(json::string_t& s) { return Add(Value(std::move(s))); }
    bool binary(json::binary_t&) { return Add(Value()); }  // JSON text has none
    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool key(json::string_t& k) {
        // The key waits in the object's own frame until its value arrives. A nested container
        // pushes a new frame, so the key is still there when that container closes.
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
        if (e.id != 406) {
            error_ = e.what();  // the parser's own message names line and column
            return false;
        }
        // A number too large for a double: the parser's message has no place, so give one. `position`
        // is just past the number.
        std::size_t line = 1, column = 1;
        std::size_t start = position >= token.size() ? position - token.size() : 0;
        for (std::size_t i = 0; i < start && i < text_.size(); ++i) {
            column = text_[i] == '\n' ? 1 : column + 1;
            line += text_[i] == '\n';
        }
        error_ = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": the number " +
                 token + " is beyond the range of a double";
        return false;
    }

    // Moves the result out, so call it once, after a successful parse.
    Value Take() { return std::move(root_); }
    const std::string& error() const { return error_; }

  private:
    struct Frame {
        bool object;
        Value::Array items;
        Value::Object members;
        std::string key;
    };

    bool Open(bool object) {
        // Checked before pushing: the 256th open container is accepted and the 257th is refused.
        // Returning false makes the parser stop.
        if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            error_ = "lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels, at " +
                     Place();
            return false;
        }
        stack_.push_back(Frame{object, {}, {}, {}});
        return true;
    }

    bool Close() {
        // The frame must leave the stack before Add runs, or the container would be added to
        // itself instead of its parent.
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return Add(f.object ? Value(std::move(f.members)) : Value(std::move(f.items)));
    }

    bool Add(Value v) {
        // With nothing open, this is the document's outermost value.
        if (stack_.empty())
            root_ = std::move(v);
        else if (stack_.back().object)
            stack_.back().members.insert_or_assign(stack_.back().key, std::move(v));  // the last one wins
        else
            stack_.back().items.push_back(std::move(v));
        return true;
    }

    // Where the parser is, as keys and indices from the top ("objects[0].children[2]..."), cut short.
    std::string Place() const {
        constexpr std::size_t kShown = 12;
        std::string at;
        for (std::size_t i = 0; i < stack_.size() && i < kShown; ++i) {
            const Frame& f = stack_[i];
            // The count of finished items is the index of the one being read: after two complete
            // items it shows [2].
            if (!f.object)
                at += "[" + std::to_string(f.items.size()) + "]";
            else
                at += (at.empty() ? "" : ".") + f.key;
        }
        if (stack_.size() > kShown) at += "...";
        return at;
    }

    std::string_view text_;
    std::vector<Frame> stack_;
    Value root_;
    std::string error_;
};

}  // namespace

std::string Value::ToJson() const {
    std::string out;
    Append(out, *this);
    return out;
}

bool Value::FromJson(std::string_view text, Value& out, std::string& error) {
    ValueBuilder builder(text);
    bool ok = false;
    try {
        // Strict mode also rejects text left over after the first complete value. Syntax errors
        // come back as false through parse_error, not as exceptions.
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    if (!ok) {
        error = builder.error().empty() ? "not valid JSON" : builder.error();
        return false;
    }
    // Reached only on success, so a failed parse leaves the caller's value untouched.
    out = builder.Take();
    return true;
}

}  // namespace cc
