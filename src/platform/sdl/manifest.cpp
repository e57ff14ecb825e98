/*
 * Turns an art folder's JSON manifests into three things to look up by name: the look (colours,
 * fonts, buttons, particles), the drawings and the sounds. `Manifests::Load` runs the order:
 * ui.json comes first because its palette resolves the "@name" colours in the sprite files, then
 * come the sprites, the check of drawings inside drawings, the PNG overrides and last the sounds.
 * Parsers fill a caller's struct that already holds its defaults, and report through a shared
 * `Errors`, which keeps the first failure. Everything is gathered in a local `Manifests` and moved
 * into place at the end, so a failed load leaves the previous contents as they were. One
 * process-wide instance and a generation counter sit beside it.
 */
#include "platform/sdl/manifest.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/scene/scene_file.h"

namespace cc::art {

/// How deep drawings may sit inside drawings (a portrait of a character's parts needs two).
constexpr int kMaxDrawingNesting = 4;
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

/// Collects the first error with its place ("sprites.json: 'crib/On': layers[1].fill: ...").
struct Errors {
    // The manifest's name as messages show it, such as the result of `Label`, not a full path.
    std::string file;
    // Empty until something fails; after that it is not overwritten, so the innermost and most
    // exact message survives the callers above it.
    std::string message;
    // Returns false in each case, so a parser can write `return err.Fail(...)` and report and give
    // up in one statement.
    bool Fail(const std::string& where, const std::string& what) {
        if (message.empty()) message = file + ": " + where + ": " + what;
        return false;
    }
};

// Recurses once per level of nesting, so it relies on the depth limit that `ReadJson` has already
// had applied to the value.
json ToJson(const Value& v) {
    if (v.IsBool()) return v.AsBool();
    // Whole numbers must become JSON integers, because `WholeIn` refuses floating ones. The 9.0e18
    // bound stays under the largest `long long` (about 9.22e18), so the cast is defined; a larger
    // whole number stays a double and later fails `WholeIn`.
    if (v.IsInteger() && std::fabs(v.AsNumber()) < 9.0e18) return static_cast<long long>(v.AsNumber());
    if (v.IsNumber()) return v.AsNumber();
    if (v.IsString()) return v.AsString();
    if (v.IsArray()) {
        json a = json::array();
        for (const Value& x : v.AsArray()) a.push_back(ToJson(x));
        return a;
    }
    if (v.IsObject()) {
        json o = json::object();
        for (const auto& [k, x] : v.AsObject()) o[k] = ToJson(x);
        return o;
    }
    // Whatever is none of the kinds above becomes JSON null.
    return nullptr;
}

// The manifests are read as the scene files are, within the same limits of size and nesting (so that
// walking them cannot overflow the stack), then handed over as nlohmann values.
bool ReadJson(const fs::path& path, json& out, Errors& err) {
    // Fills `out` on success only. The top level must be an object, which lets callers look up
    // keys in it straight away.
    Value doc;
    std::string error;
    if (!ReadJsonFile(path.string(), doc, error)) return err.Fail("file", error);
    if (!doc.IsObject()) return err.Fail("file", "expected an object at the top");
    out = ToJson(doc);
    return true;
}

// A number the game can hold as a float (a double beyond a float's range would become infinite).
bool FloatOf(const json& j, float& out) {
    // The comparison is written as "not within range" so that a NaN, which compares false with
    // everything, is refused too. `out` keeps its old value on failure.
    if (!j.is_number() || !(std::fabs(j.get<double>()) <= std::numeric_limits<float>::max())) return false;
    out = j.get<float>();
    return true;
}

// A whole number within [lo, hi], checked as a double first: the JSON may hold any integer at all.
bool WholeIn(const json& j, long long lo, long long hi, long long& out) {
    // A fraction or a string is refused here, before any conversion.
    if (!j.is_number_integer()) return false;
    double d = j.get<double>();
    // The range test happens in double, so the value is known to fit before it is fetched as an
    // integer. INT_MIN and INT_MAX, the widest limits passed in this code, are exact as doubles.
    if (!(d >= static_cast<double>(lo) && d <= static_cast<double>(hi))) return false;
    out = j.get<long long>();
    return true;
}

// The digit's value from 0 to 15, in either case, or -1 for any other character; `ParseColorText`
// relies on the negative value to spot bad text.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts text for `ParseColorText` or an array of three or four parts from 0 to 1. With three
// parts alpha stays 1: [1, 0.5, 0] becomes an opaque {1, 0.5, 0, 1}. `out` is written only once
// all parts have passed.
bool ColorFromJson(const json& j, const Look& look, Color& out) {
    if (j.is_string()) return ParseColorText(j.get<std::string>(), look, out);
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!FloatOf(j[i], c[i]) || !(c[i] >= 0 && c[i] <= 1)) return false;
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// A missing key counts as success and leaves `out` alone, so whatever the caller put there
// beforehand is the default. Only a key that is present with a bad value fails.
bool FloatFrom(const json& obj, const char* key, float& out, const std::string& where, Errors& err) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!FloatOf(*it, out)) return err.Fail(where + "." + key, "expected a number within a float's range");
    return true;
}

// A single number stands for both axes: 2 gives {2, 2}. As in `FloatFrom`, a missing key keeps the
// default, and `out` changes only when both parts are good.
bool Vec2From(const json& obj, const char* key, Vec2& out, const std::string& where, Errors& err) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    float x, y;
    if (FloatOf(*it, x)) {
        out = {x, x};
        return true;
    }
    if (!it->is_array() || it->size() != 2 || !FloatOf((*it)[0], x) || !FloatOf((*it)[1], y))
        return err.Fail(where + "." + key, "expected [x, y]");
    out = {x, y};
    return true;
}

// A plain colour is tried first, so a string or an array of numbers becomes a solid paint and only
// an object is read as a gradient. A failure can leave `out` half filled, which is why `LayerFrom`
// parses into a local paint.
bool PaintFrom(const json& j, const Look& look, Paint& out, const std::string& where, Errors& err) {
    Color c;
    if (ColorFromJson(j, look, c)) {
        out = Paint{Paint::Kind::Solid, {c}, 90};
        return true;
    }
    if (!j.is_object()) return err.Fail(where, "expected a colour or {\"linear\"|\"radial\": [colours]}");
    const json* stops = nullptr;
    // When both keys are present "linear" wins and "radial" is not looked at.
    if (j.contains("linear")) {
        out.kind = Paint::Kind::Linear;
        stops = &j["linear"];
    } else if (j.contains("radial")) {
        out.kind = Paint::Kind::Radial;
        stops = &j["radial"];
    } else {
        return err.Fail(where, "a gradient needs \"linear\" or \"radial\" stops");
    }
    if (!stops->is_array() || stops->size() < 2)
        return err.Fail(where, "a gradient needs at least two colours");
    // Any stops the paint started with go first, so that the list holds just the manifest's
    // colours, in the order written.
    out.stops.clear();
    for (const json& s : *stops) {
        if (!ColorFromJson(s, look, c)) return err.Fail(where, "unknown colour " + s.dump());
        out.stops.push_back(c);
    }
    return FloatFrom(j, "angle", out.angle, where, err);
}

// Expects a freshly made `Layer`: points are appended and absent keys keep the struct's defaults.
// The order matters in places, as the outline's default width and the last check both depend on
// values read earlier.
bool LayerFrom(const json& j, const Look& look, Layer& l, const std::string& where, Errors& err) {
    if (!j.is_object()) return err.Fail(where, "expected an object");
    static const char* kKeys[] = {"rect",    "ellipse", "circle", "polygon", "emoji", "text",    "svg",
                                  "drawing", "box",     "radius", "points",  "fill",  "outline", "width",
                                  "shadow",  "repeat",  "gap",    "rotate",  "alpha", "comment"};
    // Unknown keys are errors, so a misspelt "outlnie" is reported instead of quietly drawing
    // without an outline. A new key must be added to this list as well as read below.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : kKeys) ok = ok || it.key() == k;
        if (!ok) return err.Fail(where + "." + it.key(), "unknown key");
    }
    // Counts the kinds named, so that none and two both fail. "ellipse" and "circle" share one
    // test and count once, even when both are given.
    int kinds = 0;
    if (j.contains("rect")) l.kind = Layer::Kind::Rect, ++kinds;
    if (j.contains("ellipse") || j.contains("circle")) l.kind = Layer::Kind::Ellipse, ++kinds;
    if (j.contains("polygon")) l.kind = Layer::Kind::Polygon, ++kinds;
    if (j.contains("emoji")) l.kind = Layer::Kind::Emoji, ++kinds;
    if (j.contains("text")) l.kind = Layer::Kind::Text, ++kinds;
    if (j.contains("svg")) l.kind = Layer::Kind::Picture, ++kinds;
    if (j.contains("drawing")) l.kind = Layer::Kind::Drawing, ++kinds;
    if (kinds != 1)
        return err.Fail(where, "a layer is exactly one of rect, ellipse, polygon, emoji, text, svg, drawing");
    // The points are the value of "polygon" itself; for rect and ellipse the key's value is not
    // read, its presence is enough.
    if (l.kind == Layer::Kind::Polygon) {
        const json& pts = j["polygon"];
        if (!pts.is_array() || pts.size() < 3)
            return err.Fail(where + ".polygon", "needs at least 3 [x, y] points");
        for (const json& p : pts) {
            float x, y;
            if (!p.is_array() || p.size() != 2 || !FloatOf(p[0], x) || !FloatOf(p[1], y))
                return err.Fail(where + ".polygon", "expected [x, y] points in fractions of the box");
            l.points.push_back({x, y});
        }
    }
    if (l.kind == Layer::Kind::Emoji || l.kind == Layer::Kind::Text || l.kind == Layer::Kind::Picture ||
        l.kind == Layer::Kind::Drawing) {
        const char* key = l.kind == Layer::Kind::Emoji     ? "emoji"
                          : l.kind == Layer::Kind::Text    ? "text"
                          : l.kind == Layer::Kind::Drawing ? "drawing"
                                                           : "svg";
        // The kind was set because this very key is present, which the const `operator[]` needs:
        // it must not be used with a missing key.
        const json& g = j[key];
        // The limit counts bytes, not characters: one emoji commonly takes four bytes or more in
        // UTF-8.
        if (!g.is_string() || g.get<std::string>().empty() || g.get<std::string>().size() > kMaxGlyphBytes)
            return err.Fail(where, "expected a string of 1 to " + std::to_string(kMaxGlyphBytes) + " bytes");
        l.glyph = g.get<std::string>();
        // A picture's name becomes a file name of the art set: letters, digits and dashes only.
        if (l.kind == Layer::Kind::Picture &&
            l.glyph.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
            return err.Fail(where + ".svg", "'" + l.glyph + "' is not a picture name (a-z, 0-9 and '-')");
    }
    // Four edges, not a corner and a size: [0, 0, 0.5, 1] is the left half. Right must be strictly
    // greater than left and bottom than top, so the cell arithmetic in `DrawingFrom` starts from a
    // positive extent.
    if (auto it = j.find("box"); it != j.end()) {
        if (!it->is_array() || it->size() != 4)
            return err.Fail(where + ".box", "expected [left, top, right, bottom]");
        for (std::size_t i = 0; i < 4; ++i)
            if (!FloatOf((*it)[i], l.box[i])) return err.Fail(where + ".box", "expected numbers");
        if (!(l.box[2] > l.box[0] && l.box[3] > l.box[1]))
            return err.Fail(where + ".box", "right/bottom must exceed left/top");
    }
    // The `||` chain stops at the first bad number, and `err` already holds its message.
    if (!FloatFrom(j, "radius", l.radius, where, err) || !FloatFrom(j, "width", l.outlineWidth, where, err) ||
        !FloatFrom(j, "gap", l.gap, where, err) || !FloatFrom(j, "rotate", l.rotation, where, err) ||
        !FloatFrom(j, "alpha", l.alpha, where, err))
        return false;
    // Text without a fill gets a dark blue-grey, so it is the one kind here that receives a paint
    // by default; shapes have to name a fill or an outline.
    if (auto it = j.find("fill"); it != j.end()) {
        Paint p;
        if (!PaintFrom(*it, look, p, where + ".fill", err)) return false;
        l.fill = p;
    } else if (l.kind == Layer::Kind::Text) {
        l.fill = Paint{Paint::Kind::Solid, {Color{0.2f, 0.2f, 0.3f, 1}}, 90};
    }
    if (auto it = j.find("outline"); it != j.end()) {
        if (!ColorFromJson(*it, look, l.outline))
            return err.Fail(where + ".outline", "unknown colour " + it->dump());
        // Runs after "width" has been read, so a width still at 0 here means none was set, or 0
        // was written; either way a named outline gets 0.03.
        if (l.outlineWidth == 0) l.outlineWidth = 0.03f;
    }
    // A boolean only switches the shadow, with the default offset, blur and colour. An object
    // switches it on and replaces just the values it names.
    if (auto it = j.find("shadow"); it != j.end()) {
        if (it->is_boolean()) {
            l.shadow.on = it->get<bool>();
        } else if (it->is_object()) {
            l.shadow.on = true;
            if (!Vec2From(*it, "offset", l.shadow.offset, where + ".shadow", err) ||
                !FloatFrom(*it, "blur", l.shadow.blur, where + ".shadow", err))
                return false;
            if (auto c = it->find("color"); c != it->end() && !ColorFromJson(*c, look, l.shadow.color))
                return err.Fail(where + ".shadow.color", "unknown colour");
        } else {
            return err.Fail(where + ".shadow", "expected true or {offset, blur, color}");
        }
    }
    // Each factor is held to the limit before the two are multiplied, then the product is held to
    // it as well, so a large count on one axis leaves little room on the other. That also makes
    // the casts to `int` below harmless for limits that fit one.
    if (auto it = j.find("repeat"); it != j.end()) {
        long long columns = 0, rows = 0;
        if (!it->is_array() || it->size() != 2 || !WholeIn((*it)[0], 1, kMaxLayerCells, columns) ||
            !WholeIn((*it)[1], 1, kMaxLayerCells, rows) || columns * rows > kMaxLayerCells)
            return err.Fail(where + ".repeat", "expected [columns, rows], whole numbers from 1, at most " +
                                                   std::to_string(kMaxLayerCells) + " cells");
        l.repeatX = static_cast<int>(columns);
        l.repeatY = static_cast<int>(rows);
    }
    // Turns away a layer that would draw nothing. An outline counts only with a width above 0 and
    // some alpha. Emoji, pictures and nested drawings pass without either, and text already has
    // its default fill by now.
    if (!l.fill && !(l.outlineWidth > 0 && l.outline.a > 0) && l.kind != Layer::Kind::Emoji &&
        l.kind != Layer::Kind::Picture && l.kind != Layer::Kind::Drawing)
        return err.Fail(where, "a shape needs a fill or an outline");
    return true;
}

// Reads the size before the slice and the layers, because both the inset check and the gap check
// below measure against it. Expects a fresh `Drawing`, as layers are appended.
bool DrawingFrom(const json& j, const Look& look, Drawing& d, const std::string& where, Errors& err) {
    if (!j.is_object()) return err.Fail(where, "expected an object");
    // "n" is accepted but not read here: a family's entry still carries it when `ReadSprites`
    // passes each member on.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "size" && it.key() != "anchor" && it.key() != "layers" && it.key() != "n" &&
            it.key() != "slice" && it.key() != "comment")
            return err.Fail(where + "." + it.key(), "unknown key");
    if (!Vec2From(j, "size", d.size, where, err) || !Vec2From(j, "anchor", d.anchor, where, err))
        return false;
    // Also guards the arithmetic below, since a cell's share of a positive size and a positive box
    // stays above 0.
    if (!(d.size.x > 0 && d.size.y > 0 && d.size.x <= 100 && d.size.y <= 100))
        return err.Fail(where + ".size", "expected sizes above 0 and up to 100 units");
    if (auto slice = j.find("slice"); slice != j.end()) {
        // One number for all four sides, or [left, top, right, bottom]; units, within the drawing.
        std::vector<json> sides =
            slice->is_array() ? slice->get<std::vector<json>>() : std::vector<json>(4, *slice);
        bool ok = sides.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) {
            // `is_number` has to come first, as `get<double>` throws on a value of another type.
            // The loop stops at the first bad side.
            ok = sides[i].is_number() && std::isfinite(sides[i].get<double>()) && sides[i].get<double>() >= 0;
            if (ok) d.slice[i] = sides[i].get<float>();
        }
        // Opposite sides may meet but not overlap. With "slice": 0.5 on a size of [2, 1], left
        // plus right is 1 of 2 and top plus bottom is 1 of 1, so it passes; 0.6 would need 1.2 of
        // the height and fails.
        if (!ok || d.slice[0] + d.slice[2] > d.size.x || d.slice[1] + d.slice[3] > d.size.y)
            return err.Fail(
                where + ".slice",
                "expected insets in units (a number or [left, top, right, bottom]) that fit the size");
        d.sliced = true;
    }
    auto layers = j.find("layers");
    if (layers == j.end() || !layers->is_array() || layers->empty())
        return err.Fail(where + ".layers", "expected a list of at least one layer");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        Layer l;
        if (!LayerFrom((*layers)[i], look, l, where + ".layers[" + std::to_string(i) + "]", err))
            return false;
        // Each repeated cell is the box's share less the gap, across and down: a gap that eats a whole
        // share leaves cells of nothing, drawn as hairlines.
        float pitchX = (l.box[2] - l.box[0]) * d.size.x / static_cast<float>(l.repeatX);
        float pitchY = (l.box[3] - l.box[1]) * d.size.y / static_cast<float>(l.repeatY);
        // With a full box [0, 0, 1, 1] on a size of [2, 1] and "repeat": [4, 1], the shares are
        // 0.5 and 1 unit, so a gap of 0.5 is refused and 0.4 leaves cells 0.1 wide. A layer that
        // does not repeat is not checked.
        if ((l.repeatX > 1 || l.repeatY > 1) && (l.gap >= pitchX || l.gap >= pitchY)) {
            // The fixed text is 55 characters and `%g` writes a float in at most 12, so three of
            // them and the closing null fit in 96.
            char cells[96];
            std::snprintf(
                cells, sizeof cells, "a gap of %g units leaves nothing of cells %g x %g units apart",
                static_cast<double>(l.gap), static_cast<double>(pitchX), static_cast<double>(pitchY));
            return err.Fail(where + ".layers[" + std::to_string(i) + "].gap", cells);
        }
        // The layer is moved from here, so the checks that read it must stay above.
        d.layers.push_back(std::move(l));
    }
    // The first rect, ellipse or polygon in layer order decides the mask, and later shapes do not
    // change it. Text, emoji, pictures and nested drawings are passed over; with no shape at all
    // the default stands.
    for (const Layer& l : d.layers)
        if (l.kind == Layer::Kind::Rect || l.kind == Layer::Kind::Ellipse || l.kind == Layer::Kind::Polygon) {
            d.ellipseMask = l.kind == Layer::Kind::Ellipse;
            break;
        }
    return true;
}

/// A family entry's value for member n: {"byN": [a, b, c]} picks entry (n - first) mod 3, anywhere inside.
json Specialise(const json& j, int index) {
    // `index` is the member's place counted from 0, not its number. For "n": [3, 8], member 7 has
    // index 4, and a "byN" list of three gives 4 mod 3 = 1, its second entry. The pick is
    // specialised again, so lists may nest. An object with other keys beside "byN" is copied as an
    // ordinary object.
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("byN") && j["byN"].is_array() && !j["byN"].empty())
            return Specialise(j["byN"][static_cast<std::size_t>(index) % j["byN"].size()], index);
        json out = json::object();
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "comment") out[it.key()] = Specialise(it.value(), index);  // no copy per member
        return out;
    }
    if (j.is_array()) {
        json out = json::array();
        for (const json& e : j) out.push_back(Specialise(e, index));
        return out;
    }
    return j;
}

// Goes on searching after the inserted text, so a replacement that contains the pattern is not
// replaced again. `what` must not be empty, as an empty match would be found without end.
void Replace(std::string& s, std::string_view what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

/// What the drawings of a manifest add up to, families expanded, against the manifest's limits.
struct DrawingTotals {
    // Running sums over all the sprite files of one load, since `Load` makes a single instance and
    // hands it to each `ReadSprites` call.
    std::size_t drawings = 0, layers = 0, points = 0;
    // Adds first and compares afterwards, so reaching a limit exactly is allowed. The message
    // names the drawing that went over it.
    bool Add(const Drawing& d, const std::string& where, Errors& err) {
        ++drawings;
        layers += d.layers.size();
        for (const Layer& l : d.layers) points += l.points.size();
        if (drawings > kMaxDrawings)
            return err.Fail(where,
                            "more than " + std::to_string(kMaxDrawings) + " drawings, families counted");
        if (layers > kMaxLayers)
            return err.Fail(where, "more than " + std::to_string(kMaxLayers) + " layers in all drawings");
        if (points > kMaxPolygonPoints)
            return err.Fail(where,
                            "more than " + std::to_string(kMaxPolygonPoints) + " polygon points in all");
        return true;
    }
};

// The palette has to be read first, because the colours that follow may name its entries. Keys
// that are absent leave the defaults of `look` in place.
bool LoadLook(const json& j, Look& look, Errors& err) {
    if (auto p = j.find("palette"); p != j.end()) {
        if (!p->is_object()) return err.Fail("palette", "expected names to colours");
        // nlohmann objects iterate in key order and each colour is stored at once, so an entry may
        // itself be "@other" when that name sorts before its own.
        for (auto it = p->begin(); it != p->end(); ++it) {
            Color c;
            if (!it->is_string() || !ParseColorText(it->get<std::string>(), look, c))
                return err.Fail("palette." + it.key(), "expected \"#rrggbb\" or \"#rrggbbaa\"");
            look.palette[it.key()] = c;
        }
    }
    // The colour counterpart of `FloatFrom`: a missing key is fine and keeps the default. It
    // captures `look`, so "@name" resolves against the palette just filled.
    auto color = [&](const json& obj, const char* key, Color& out, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!ColorFromJson(*it, look, out))
            return err.Fail(where + "." + key, "unknown colour " + it->dump());
        return true;
    };
    if (!color(j, "clear", look.clear, "ui") || !color(j, "bars", look.bars, "ui")) return false;
    if (auto f = j.find("fonts"); f != j.end()) {
        // Keeps the files in the order written and appends them to whatever the list already
        // holds. The names are not checked against the disk here.
        auto list = [&](const char* key, std::vector<std::string>& out) {
            auto it = f->find(key);
            if (it == f->end()) return true;
            if (!it->is_array())
                return err.Fail(std::string("fonts.") + key, "expected a list of font files");
            for (const json& s : *it) {
                if (!s.is_string()) return err.Fail(std::string("fonts.") + key, "expected file names");
                out.push_back(s.get<std::string>());
            }
            return true;
        };
        if (!list("text", look.textFonts) || !list("emoji", look.emojiFonts)) return false;
    }
    if (auto b = j.find("buttons"); b != j.end() && b->is_object()) {
        for (auto it = b->begin(); it != b->end(); ++it) {
            Button btn;
            std::string where = "buttons." + it.key();
            if (!color(*it, "fill", btn.fill, where) || !color(*it, "outline", btn.outline, where) ||
                !color(*it, "text", btn.text, where) || !FloatFrom(*it, "radius", btn.radius, where, err))
                return false;
            look.buttons[it.key()] = btn;
        }
    }
    if (auto p = j.find("particles"); p != j.end()) {
        if (!p->is_object()) return err.Fail("particles", "expected effect names to styles");
        for (auto it = p->begin(); it != p->end(); ++it) {
            ParticleStyle s;
            std::string where = "particles." + it.key();
            const json& e = *it;
            if (!e.is_object()) return err.Fail(where, "expected an object");
            // One string or a list of strings; both end up in the same `glyphs` list.
            if (auto g = e.find("emoji"); g != e.end()) {
                if (g->is_string())
                    s.glyphs.push_back(g->get<std::string>());
                else if (g->is_array())
                    for (const json& x : *g)
                        if (x.is_string()) s.glyphs.push_back(x.get<std::string>());
            }
            if (auto sh = e.find("shape"); sh != e.end()) {
                if (!sh->is_string()) return err.Fail(where + ".shape", "expected a name");
                s.shape = sh->get<std::string>();
                // A closed set of names: a new shape has to be added here before a manifest can
                // use it.
                if (s.shape != "circle" && s.shape != "ring" && s.shape != "rect" && s.shape != "drop")
                    return err.Fail(where + ".shape", "expected circle, ring, rect or drop");
            }
            if (auto c = e.find("colors"); c != e.end() && c->is_array())
                for (const json& x : *c) {
                    Color col;
                    if (!ColorFromJson(x, look, col))
                        return err.Fail(where + ".colors", "unknown colour " + x.dump());
                    s.colors.push_back(col);
                }
            // `FloatFrom` reads floats, so the integer count takes a detour through one, starting
            // from the style's default so that a missing key keeps it.
            float count = static_cast<float>(s.count);
            if (!FloatFrom(e, "count", count, where, err) || !FloatFrom(e, "speed", s.speed, where, err) ||
                !FloatFrom(e, "spread", s.spread, where, err) ||
                !FloatFrom(e, "direction", s.direction, where, err) ||
                !FloatFrom(e, "gravity", s.gravity, where, err) ||
                !FloatFrom(e, "size", s.size, where, err) || !FloatFrom(e, "spin", s.spin, where, err) ||
                !FloatFrom(e, "lifetime", s.lifetime, where, err))
                return false;
            if (!(count >= 1 && count <= 500)) return err.Fail(where + ".count", "expected 1 to 500");
            // Cuts off a fraction, so 2.7 becomes 2. The range check just above comes first to
            // keep the cast within an `int` and the result at 1 or more.
            s.count = static_cast<int>(count);
            if (!(s.lifetime > 0 && s.lifetime <= 1))
                return err.Fail(where + ".lifetime", "expected above 0 up to 1");
            look.particles[it.key()] = std::move(s);
        }
    }
    return true;
}

/// "sprites.json", or "sprites.d/bath.json" for an activity's own file: how errors name the file.
std::string Label(const fs::path& file) {
    std::string parent = file.parent_path().filename().string();
    // The length test leaves out a folder called just ".d", which has no kind in front of it.
    return parent.size() > 2 && parent.ends_with(".d") ? parent + "/" + file.filename().string()
                                                       : file.filename().string();
}

/// `<kind>.json`, then every `<kind>.d/*.json` in name order, so each activity keeps its own art and
/// sounds in a file of its own.
std::vector<fs::path> ManifestFiles(const fs::path& base, const std::string& kind) {
    // The main file is listed without looking whether it exists, while the folder beside it is
    // optional and adds nothing when absent.
    std::vector<fs::path> files{base / (kind + ".json")};
    std::vector<fs::path> more;
    std::error_code ec;
    fs::path dir = base / (kind + ".d");
    // The `error_code` forms keep a folder that cannot be listed from throwing: the walk just ends
    // with what it has found.
    if (fs::is_directory(dir, ec))
        for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") more.push_back(it->path());
    // A directory iterator gives no fixed order. Sorting makes the reading order, and so which of
    // two clashing files is blamed, the same on each run.
    std::sort(more.begin(), more.end());
    files.insert(files.end(), more.begin(), more.end());
    return files;
}

/// One name, one entry: a second file naming it again is an error, never a silent override.
template <class T>
bool Claim(std::map<std::string, T, std::less<>>& into, const std::string& name, T value, const Errors& where,
           std::string& error) {
    // `emplace` leaves an existing entry untouched and reports false. This also catches a family's
    // member: "bib/{n}" that yields bib/2 collides with a plain "bib/2".
    if (!into.emplace(name, std::move(value)).second) {
        error = where.file + ": '" + name + "' is already named by another manifest file";
        return false;
    }
    return true;
}

// Adds one file's drawings to `out`, expanding the numbered families. It stops at the first error
// with entries already added, which does no harm because `Load` passes maps that are dropped on
// failure.
bool ReadSprites(const fs::path& file, const Look& look, std::map<std::string, Drawing, std::less<>>& out,
                 DrawingTotals& totals, std::string& error) {
    Errors sp{Label(file), {}};
    json sprites;
    if (!ReadJson(file, sprites, sp)) {
        error = sp.message;
        return false;
    }
    auto list = sprites.find("sprites");
    if (list == sprites.end() || !list->is_object()) {
        error = sp.file + ": expected {\"sprites\": {name: drawing}}";
        return false;
    }
    for (auto it = list->begin(); it != list->end(); ++it) {
        const std::string& key = it.key();
        if (key.find("{n}") != std::string::npos) {
            // A numbered family: "bib/{n}" with "n": [first, last] stands for bib/1 ... bib/last.
            auto n = it->find("n");
            long long first = 0, last = -1;
            // Holding both ends to the `int` range means their difference cannot overflow a `long
            // long`. The count is last - first + 1, hence `>=`: [1, 6] has a difference of 5 and
            // six members.
            if (n == it->end() || !n->is_array() || n->size() != 2 ||
                !WholeIn((*n)[0], INT_MIN, INT_MAX, first) || !WholeIn((*n)[1], INT_MIN, INT_MAX, last) ||
                last < first || last - first >= kMaxFamilyMembers) {
                error = sp.file + ": '" + key + "'.n: expected [first, last] whole numbers, at most " +
                        std::to_string(kMaxFamilyMembers) + " members";
                return false;
            }
            // The counter is a `long long` so that the loop still ends when `last` is INT_MAX.
            for (long long i = first; i <= last; ++i) {
                std::string name = key;
                Replace(name, "{n}", std::to_string(i));
                // Checked after the number is put in, since the finished name is what gets stored
                // and its length can grow with the digits.
                if (!SafeResourceName(name)) {
                    error = sp.file + ": '" + key + "': '" + name + "' is not a usable resource name";
                    return false;
                }
                Drawing d;
                // Passes the place from 0, not the number `i`, so "byN" lists start at their first
                // entry whatever number the family begins with. Each member is parsed and counted
                // as a full drawing.
                if (!DrawingFrom(Specialise(*it, static_cast<int>(i - first)), look, d, "'" + name + "'",
                                 sp) ||
                    !totals.Add(d, "'" + name + "'", sp)) {
                    error = sp.message;
                    return false;
                }
                if (!Claim(out, name, std::move(d), sp, error)) return false;
            }
            continue;
        }
        if (!SafeResourceName(key)) {
            error = sp.file + ": '" + key + "': not a usable resource name";
            return false;
        }
        Drawing d;
        // The `||` order means a drawing is added to the totals only after it has parsed.
        if (!DrawingFrom(*it, look, d, "'" + key + "'", sp) || !totals.Add(d, "'" + key + "'", sp)) {
            error = sp.message;
            return false;
        }
        if (!Claim(out, key, std::move(d), sp, error)) return false;
    }
    return true;
}

// `base` is the manifests' folder: sound files are named relative to it, also from a file in
// sounds.d.
bool ReadSounds(const fs::path& file, const fs::path& base,
                std::map<std::string, Sound, std::less<>>& sounds_out, std::string& error) {
    std::error_code ec;
    Errors so{Label(file), {}};
    json sounds;
    if (!ReadJson(file, sounds, so)) {
        error = so.message;
        return false;
    }
    auto slist = sounds.find("sounds");
    if (slist == sounds.end() || !slist->is_object()) {
        error = "sounds.json: expected {\"sounds\": {name: {file, length}}}";
        return false;
    }
    for (auto it = slist->begin(); it != slist->end(); ++it) {
        std::string where = "'" + it.key() + "'";
        Sound s;
        if (!it->is_object() || !it->contains("file") || !(*it)["file"].is_string()) {
            error = so.file + ": " + where + ": expected {\"file\": ..., \"length\": seconds}";
            return false;
        }
        s.file = (*it)["file"].get<std::string>();
        // Has to come before the path is joined to `base`: a ".." part would climb out of the
        // folder, and a leading "/" would make the `/` operator drop `base` altogether.
        if (!SafeResourceName(s.file)) {
            error = so.file + ": " + where + ".file: must be a path inside the assets folder";
            return false;
        }
        // Checked at load, so a missing sound file stops the load instead of turning up when the
        // sound is first wanted. An error while looking counts as missing.
        if (!fs::is_regular_file(base / s.file, ec)) {
            error = so.file + ": " + where + ".file: " + s.file + " does not exist";
            return false;
        }
        // A sound without "length" is taken to last 1 second; a missing "volume" keeps the default
        // of `Sound`.
        float length = 1;
        if (!FloatFrom(*it, "length", length, where, so) || !FloatFrom(*it, "volume", s.volume, where, so)) {
            error = so.message;
            return false;
        }
        if (!(length > 0)) {
            error = so.file + ": " + where + ".length: must be above 0 seconds";
            return false;
        }
        s.length = length;
        if (!Claim(sounds_out, it.key(), std::move(s), so, error)) return false;
    }
    return true;
}

}  // namespace

// Accepts relative, slash-separated names of 1 to 200 bytes without control characters,
// backslashes or empty, "." and ".." parts. It looks at the text alone and never at the disk.
bool SafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.size() > 200) return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
    std::size_t start = 0;
    // `<=` gives a trailing slash its own empty part: for "bib/" the second round starts at 4,
    // equal to the size, finds an empty part and refuses the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

// Reads "@name" from the palette of `look`, or "#rrggbb" and "#rrggbbaa". `out` is written only on
// success.
bool ParseColorText(std::string_view t, const Look& look, Color& out) {
    if (!t.empty() && t.front() == '@') {
        auto it = look.palette.find(t.substr(1));
        if (it == look.palette.end()) return false;
        out = it->second;
        return true;
    }
    // The exact lengths, 7 or 9 with the "#", ensure that the loop below always finds its digits
    // in pairs.
    if (t.size() != 7 && t.size() != 9) return false;
    if (t.front() != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Each step takes two digits: for "#ff8000", i = 0 gives 255/255 = 1, i = 2 gives 128/255,
    // about 0.502, and i = 4 gives 0. At i = 6 the loop ends, so alpha keeps its 1; nine
    // characters allow one more step for it.
    for (std::size_t i = 0; i + 1 < t.size(); i += 2) {
        int hi = Hex(t[i + 1]), lo = Hex(t[i + 2]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// On failure returns false with a message in `error` and does not touch this object. On success
// the old contents are replaced whole, which ends the life of pointers handed out by the Find
// methods.
bool Manifests::Load(const std::string& dir, std::string& error) {
    Manifests next;
    next.dir_ = dir;
    fs::path base(dir);

    // Must come before the sprites, as `ReadSprites` resolves colours against `next.look_`.
    Errors ui{"ui.json", {}};
    json uiDoc;
    if (!ReadJson(base / "ui.json", uiDoc, ui) || !LoadLook(uiDoc, next.look_, ui)) {
        error = ui.message;
        return false;
    }

    // sprites.json, then each activity's own file in sprites.d/ (in name order); a name may be drawn once.
    DrawingTotals totals;
    for (const fs::path& file : ManifestFiles(base, "sprites")) {
        if (!ReadSprites(file, next.look_, next.sprites_, totals, error)) return false;
    }
    // Drawings made of drawings: every one named must exist, and none may contain itself.
    for (const auto& [name, d] : next.sprites_) {
        // Walks everything reachable from one drawing, with a list of its own instead of
        // recursion. The pointers stay good because the map is not changed during the walk.
        std::vector<std::pair<const Drawing*, int>> stack{{&d, 0}};
        while (!stack.empty()) {
            // `auto` copies the pair, so the entry can be popped before its layers are walked.
            auto [at, depth] = stack.back();
            stack.pop_back();
            for (const Layer& l : at->layers) {
                if (l.kind != Layer::Kind::Drawing) continue;
                auto ref = next.sprites_.find(l.glyph);
                if (ref == next.sprites_.end()) {
                    error = "sprites.json: '" + name + "': a layer draws '" + l.glyph +
                            "', which is not a drawing";
                    return false;
                }
                // The start is at depth 0. In a chain a, b, c, d the last sits at 3 and passes; a
                // fifth drawing would be at 4 and fails. The depth limit also ends the walk on a
                // ring that does not pass through the starting name.
                if (ref->first == name || depth + 1 >= kMaxDrawingNesting) {
                    error = "sprites.json: '" + name +
                            "': drawings inside drawings go round or deeper than " +
                            std::to_string(kMaxDrawingNesting) + " levels (at '" + l.glyph + "')";
                    return false;
                }
                stack.push_back({&ref->second, depth + 1});
            }
        }
    }
    // PNG overrides: the file wins over the drawing, which still lends its size and anchor.
    std::error_code ec;
    // Runs after the nesting check, so a layer's "drawing" must name an entry of a sprite
    // manifest; a PNG alone does not satisfy it.
    fs::path pngDir = base / "sprites";
    if (fs::is_directory(pngDir, ec)) {
        for (auto it = fs::recursive_directory_iterator(pngDir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".png") continue;
            // The path below the folder without its extension is the sprite's name:
            // sprites/bib/1.png overrides "bib/1". `generic_string` gives forward slashes on every
            // platform, as the manifest names have.
            std::string name = fs::relative(it->path(), pngDir, ec).replace_extension().generic_string();
            if (ec || !SafeResourceName(name)) continue;
            // `operator[]` makes a default `Drawing` where no manifest names one, so a PNG can
            // also stand alone, with the default size and anchor and no layers.
            Drawing& d = next.sprites_[name];
            d.png = it->path().string();
        }
    }

    // The last step that can fail; only after it does the finished `next` replace this object.
    for (const fs::path& file : ManifestFiles(base, "sounds")) {
        if (!ReadSounds(file, base, next.sounds_, error)) return false;
    }
    *this = std::move(next);
    return true;
}

// Null when the name is unknown. The pointer leads into this object's map, so it must not be kept
// across a successful `Load`.
const Drawing* Manifests::FindSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

// Same terms as `FindSprite`: null for an unknown name, and valid until the contents are replaced.
const Sound* Manifests::FindSound(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

// Particle styles live in the look, so they come from ui.json and not from a manifest of their
// own.
const ParticleStyle* Manifests::FindParticles(std::string_view name) const {
    auto it = look_.particles.find(name);
    return it == look_.particles.end() ? nullptr : &it->second;
}

// The kind is matched exactly, so "sprites" or an unknown kind gives false, just as an unknown
// name does.
bool Manifests::Known(std::string_view kind, std::string_view name) const {
    if (kind == "sprite") return FindSprite(name) != nullptr;
    if (kind == "sound") return FindSound(name) != nullptr;
    if (kind == "particles") return FindParticles(name) != nullptr;
    return false;
}

// Made empty on the first call and shared by all callers, who get a reference they can load into.
// Nothing is read from disk until `Load` is called on it.
Manifests& Current() {
    static Manifests m;
    return m;
}

namespace {
// Starts at 1, so a remembered value that begins at 0 differs on the first comparison. It is a
// plain integer without a lock, so bumps must not run alongside reads on other threads.
std::uint64_t generation = 1;
}
// Meant to be compared with a remembered value: a difference says that `BumpGeneration` has been
// called since.
std::uint64_t Generation() {
    return generation;
}
// `Load` does not call this, so whoever replaces the contents has to bump the number as a separate
// step.
void BumpGeneration() {
    ++generation;
}

}  // namespace cc::art
