#include "platform/scene/value.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace cc {

const Value* Value::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    const auto& o = AsObject();
    auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

const char* Value::KindName() const {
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
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[64];
    std::to_chars_result r;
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

Value FromNlohmann(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean:
            return Value(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
            return Value(j.get<long long>());
        case nlohmann::json::value_t::number_unsigned:
            return Value(static_cast<long long>(j.get<unsigned long long>()));
        case nlohmann::json::value_t::number_float:
            return Value(j.get<double>());
        case nlohmann::json::value_t::string:
            return Value(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            Value::Array a;
            a.reserve(j.size());
            for (const auto& item : j) a.push_back(FromNlohmann(item));
            return Value(std::move(a));
        }
        case nlohmann::json::value_t::object: {
            Value::Object o;
            for (auto it = j.begin(); it != j.end(); ++it) o.emplace(it.key(), FromNlohmann(it.value()));
            return Value(std::move(o));
        }
        default:
            return Value();
    }
}

}  // namespace

std::string Value::ToJson() const {
    std::string out;
    Append(out, *this);
    return out;
}

bool Value::FromJson(std::string_view text, Value& out, std::string& error) {
    try {
        nlohmann::json j =
            nlohmann::json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/true);
        out = FromNlohmann(j);
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        error = e.what();
        return false;
    }
}

}  // namespace cc
