/*
 * Runs a text script against a live Runtime, one command to a line. Run reads and splits each line
 * and hands the words to Execute, which queues input and steps frames, calls component operations,
 * changes stored keys and simulated adverts, or reports state. Evaluate turns state into a Value
 * that print writes and Expect compares. Run must set line_, rawLine_ and wordStarts_ before
 * Execute, because Expect reads them. A script error ends the run with 2, while a failed
 * expectation is remembered and gives 1 at the end.
 */
#include "platform/driver/driver.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/services.h"
#include "platform/units.h"

namespace cc {

// Splits on blanks outside quotes. Quotes are dropped and may sit inside a word, so a"b c"d is the
// single word ab cd. On success `starts` holds one offset into `line` for each word, pointing at
// the opening quote where the word begins with one. False means a quote was left open, and then
// the two lists may differ in length.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words,
                     std::vector<std::size_t>* starts) {
    words.clear();
    if (starts) starts->clear();
    std::string cur;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                cur += ch;
            continue;
        }
        bool space = ch == ' ' || ch == '\t' || ch == '\r';
        if (space) {
            // The test on inWord makes a run of blanks a single separator, and still keeps a
            // quoted empty word, which has entered a word without adding a character.
            if (inWord) words.push_back(std::exchange(cur, {}));
            inWord = false;
            continue;
        }
        if (!inWord) {
            // A comment runs to the end of the line: a '#' first on the line, or a '#' standing alone.
            // "#Name" anywhere else is a path (the first object of that name).
            bool alone =
                i + 1 >= line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' || line[i + 1] == '\r';
            // In "tap #Baby" the word is kept as a path; in "tap Baby # note" the lone sign ends
            // the line. No word is open here, so breaking off loses nothing.
            if (ch == '#' && (words.empty() || alone)) break;
            if (starts) starts->push_back(i);
            inWord = true;
        }
        if (ch == '"')
            quoted = true;
        else
            cur += ch;
    }
    if (quoted) return false;
    if (inWord) words.push_back(cur);
    return true;
}

// The whole text must be one number: "1.5x", an empty text and a leading blank or plus sign are
// refused. `out` may have been written even when the result is false, so use it after true alone.
bool ParseScriptNumber(std::string_view text, double& out) {
    const char* e = text.data() + text.size();
    auto r = std::from_chars(text.data(), e, out);
    // from_chars also accepts "inf" and "nan", hence the finite test. The FLT_MAX limit lets
    // callers narrow the result to float without leaving its range.
    return r.ec == std::errc() && r.ptr == e && std::isfinite(out) && std::fabs(out) <= FLT_MAX;
}

bool ParseSeed(std::string_view text, std::uint64_t& out) {
    const char* e = text.data() + text.size();
    auto r = std::from_chars(text.data(), e, out);
    return r.ec == std::errc() && r.ptr == e;  // an unsigned read takes no sign: "-1" never wraps around
}

namespace {

// Whole decimal integers only: "12x" and "1.5" fail, as does a number too large for long. Callers
// check the narrower int range themselves.
bool ParseLong(const std::string& s, long& out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// Joins words [from, to), with `to` limited to the list's size. Quotes and the original spacing
// are already gone, so this suits messages better than values to be parsed.
std::string Join(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to && i < w.size(); ++i) {
        if (!s.empty()) s += ' ';
        s += w[i];
    }
    return s;
}

// Flattens nested lists depth first and appends to `out`: [1, [2, 3]] gives 1, 2, 3. A non-number
// anywhere gives false and may leave the numbers before it in `out`.
bool NumbersOf(const Value& v, std::vector<double>& out) {
    if (v.IsNumber()) {
        out.push_back(v.AsNumber());
        return true;
    }
    if (!v.IsArray()) return false;
    for (const auto& x : v.AsArray())
        if (!NumbersOf(x, out)) return false;
    return true;
}

// Numbers compare as the game's floats: 0.1 in a script equals the float 0.1 the game holds.
bool SameValue(const Value& a, const Value& b) {
    // A number equals a number and a list equals a list of the same length; 1 and [1] fall through
    // to the text comparison below and differ.
    if (a.IsNumber() && b.IsNumber())
        return static_cast<float>(a.AsNumber()) == static_cast<float>(b.AsNumber());
    if (a.IsArray() && b.IsArray()) {
        if (a.AsArray().size() != b.AsArray().size()) return false;
        for (std::size_t i = 0; i < a.AsArray().size(); ++i)
            if (!SameValue(a.AsArray()[i], b.AsArray()[i])) return false;
        return true;
    }
    if (a.IsObject() && b.IsObject()) {
        // With equal sizes and unique keys, finding each key of `a` in `b` is enough, and the
        // order of keys does not matter.
        if (a.AsObject().size() != b.AsObject().size()) return false;
        for (const auto& [k, v] : a.AsObject()) {
            const Value* w = b.Find(k);
            if (!w || !SameValue(v, *w)) return false;
        }
        return true;
    }
    // What remains, such as strings, booleans and mixed kinds, is compared as JSON text. The
    // string "1" keeps its quotes there and so differs from the number 1.
    return a.ToJson() == b.ToJson();
}

enum class LineRead { Line, End, TooLong };

/// One line of at most kMaxScriptLineBytes, without its newline; a longer one is never held in memory.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    char c;
    bool any = false;
    while (in.get(c)) {
        any = true;
        // The newline is tested before the length, so a line of exactly the limit passes. After
        // TooLong the stream stands inside the line, and the next read would begin there.
        if (c == '\n') return LineRead::Line;
        if (line.size() == kMaxScriptLineBytes) return LineRead::TooLong;
        line += c;
    }
    // A last line without a newline still counts as a line; End means that no character was read
    // at all.
    return any ? LineRead::Line : LineRead::End;
}

/// How deeply lists and objects nest in JSON text, strings skipped; measured before parsing, so no
/// value too deep for the recursive readers and comparisons is ever built.
int JsonDepth(std::string_view text) {
    // Example: [[1],[2]] goes 1, 2, 1, 2, 1, 0, so the deepest is 2. The text need not be valid
    // JSON, since this runs before the parser.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, which would make brackets inside it count as nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// JSON numbers arrive as doubles, so 1e39 parses but has no finite float; it is refused here
// before SameValue or Expect narrows it. The recursion is bounded by the depth test that
// ParseExpected makes first.
bool NumbersInRange(const Value& v) {
    if (v.IsNumber()) return std::fabs(v.AsNumber()) <= FLT_MAX;
    if (v.IsArray())
        for (const auto& x : v.AsArray())
            if (!NumbersInRange(x)) return false;
    if (v.IsObject())
        for (const auto& [k, x] : v.AsObject())
            if (!NumbersInRange(x)) return false;
    return true;
}

/// The VALUE of an `expect`: JSON, or a bare word taken as a string. Text that starts like JSON (a list,
/// an object, a quoted string or a number) must be JSON, so a typing error is never a silent string.
bool ParseExpected(const std::string& text, Value& out, std::string& error) {
    char first = text.empty() ? ' ' : text[0];
    bool looksJson =
        first == '[' || first == '{' || first == '"' || first == '-' || (first >= '0' && first <= '9');
    // This must come before FromJson, because the check is there to keep deep values from being
    // built at all.
    if (JsonDepth(text) > kMaxExpectDepth) {
        error = "expect: the value nests deeper than " + std::to_string(kMaxExpectDepth) + " levels";
        return false;
    }
    std::string parseError;
    bool parsed = Value::FromJson(text, out, parseError);  // a number beyond a double is a parse error
    if (parsed && !NumbersInRange(out)) {
        error = "expect: '" + text + "' holds a number beyond the range of the game's 32-bit floats";
        return false;
    }
    // A bare word such as Baby fails to parse and becomes a string, while true parses as a boolean
    // and needs quotes to be text. Something like [1, 2 also fails, but its first character marks
    // it as JSON, so it is reported.
    if (!parsed) {
        if (looksJson) {
            error = "expect: '" + text + "' is not a JSON value: " + parseError;
            return false;
        }
        out = Value(text);
    }
    return true;
}

/// Writes a whole file; false with the system's reason when any part of it did not reach the file (a
/// full disk shows only when the buffer is flushed at the close).
bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // errno is saved at once, since the fclose that follows may change it.
    int err = ok ? 0 : errno;
    // fclose stands first in the condition so that the file is closed even after a failed write;
    // the write's own error is then kept over the close's.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) error = "cannot write '" + path + "': " + std::strerror(err);
    return ok;
}

// An absent key gives an empty Value and not 0, so a script can tell it from a stored 0. The
// entry's kind decides whether the number is given as an integer or a float.
Value KeyValue(const KeyStore& keys, const std::string& key) {
    std::optional<KeyEntry> e = keys.Find(key);
    if (!e) return Value();
    return e->kind == KeyKind::Int ? Value(static_cast<long long>(e->value))
                                   : Value(static_cast<float>(e->value));
}

Value AllKeys(const KeyStore& keys) {
    Value::Object o;
    for (const KeyEntry& e : keys.Entries())
        o[e.key] = e.kind == KeyKind::Int ? Value(static_cast<long long>(e.value))
                                          : Value(static_cast<float>(e.value));
    return Value(std::move(o));
}

// Gives an empty list when the services hold no simulated network, so print and Dump work there
// too.
Value AdLog(const Services& s) {
    Value::Array log;
    if (const SimulatedAdNetwork* ads = s.simulatedAds())
        for (const AdRequest& r : ads->requests())
            log.push_back(Value(Value::Object{{"kind", Value(ToString(r.kind))},
                                              {"placement", Value(r.placement)},
                                              {"time", Value(r.time.value)}}));
    return Value(std::move(log));
}

Value Vec(Vec3 v) {
    return Value(Value::Array{Value(v.x), Value(v.y), Value(v.z)});
}
Value Col(Color c) {
    return Value(Value::Array{Value(c.r), Value(c.g), Value(c.b), Value(c.a)});
}

}  // namespace

ScriptDriver::ScriptDriver(Runtime& runtime, DriverHooks hooks, std::ostream& out, std::ostream& err)
    : rt_(runtime), hooks_(std::move(hooks)), out_(out), err_(err) {}

// Returns the exit code of Run, or 2 when the script cannot be opened. The path "-" reads standard
// input.
int ScriptDriver::RunFile(const std::string& path) {
    if (path == "-") return Run(std::cin, "stdin");
    std::error_code ec;
    // Folders are caught first because on some systems opening one as a stream succeeds and only
    // the reading fails. With the error_code form a failed lookup does not throw; the open below
    // then reports the reason.
    if (std::filesystem::is_directory(path, ec)) {
        err_ << path << ": is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(path);
    if (!in) {
        err_ << path << ": cannot be read: " << std::strerror(errno) << "\n";
        return 2;
    }
    return Run(in, path);
}

// Executes lines until the end, a script error or a stop asked for by the frame hook. Returns 2
// for a script that could not be carried out, 1 when an expectation failed and 0 otherwise. Only
// the line counter is reset here; failed_ and stopped_ carry over from an earlier run of the same
// driver.
int ScriptDriver::Run(std::istream& script, const std::string& name) {
    std::string text;
    line_ = 0;
    std::vector<std::string> words;
    while (!stopped_) {
        LineRead read = ReadLine(script, text);
        if (read == LineRead::End) break;
        ++line_;
        if (read == LineRead::TooLong) {
            err_ << name << ":" << line_ << ": the line is longer than " << kMaxScriptLineBytes << " bytes\n";
            return 2;
        }
        // Kept next to wordStarts_ so that Expect can cut its value out of the line with the
        // quotes still in place.
        rawLine_ = text;
        if (!SplitScriptLine(text, words, &wordStarts_)) {
            err_ << name << ":" << line_ << ": unclosed quote\n";
            return 2;
        }
        if (words.empty()) continue;
        std::string error;
        bool ok;
        try {
            ok = Execute(words, error);
        } catch (const std::exception& e) {
            // A fault of the driver or the game must not take the run down unexplained.
            ok = false;
            error = std::string("internal error: ") + e.what();
        }
        if (!ok) {
            err_ << name << ":" << line_ << ": " << error << "\n";
            out_.flush();
            return 2;
        }
    }
    // ReadLine reports a broken stream as End, like a normal finish, so bad() is what separates
    // them. line_ is the last line handed out, hence + 1.
    if (script.bad()) {
        err_ << name << ":" << line_ + 1 << ": the script could not be read further\n";
        return 2;
    }
    out_.flush();
    return failed_ ? 1 : 0;
}

// Steps up to n frames and asks the hook after each one. A stop is not an error: the result is
// true in either case, which lets commands return it directly. Once stopped_ is set, later calls
// step nothing, so a Tap or Drag in progress runs through quickly and Run then ends.
bool ScriptDriver::Frames(long n) {
    for (long i = 0; i < n && !stopped_; ++i) {
        rt_.Step(kFrameTicks);
        if (hooks_.afterFrame && !hooks_.afterFrame()) stopped_ = true;
    }
    return true;
}

Object* ScriptDriver::Resolve(const std::string& path, std::string& error) {
    Object* o = rt_.world().FindPath(path);
    if (!o) error = "no object '" + path + "'";
    return o;
}

// Gives the point where a finger would touch the object: the centre of its shape, or its own
// origin without one, taken to the world and then to the screen. x and y are set only on success.
bool ScriptDriver::ScreenPoint(const Object& o, float& x, float& y, std::string& error) {
    Vec3 centre = o.localToWorld().Apply(o.shape ? o.shape->center : Vec3{});
    Vec2 px = WorldToScreen(centre);
    if (!std::isfinite(px.x) || !std::isfinite(px.y)) {
        error = "'" + o.Path() + "' has no position on screen";
        return false;
    }
    x = px.x;
    y = px.y;
    return true;
}

// Takes a scene file, a build index or a scene name, tried in that order, so a scene whose name is
// a plain number is read as an index. Returns after the new scene has had a frame to start, so the
// next command can use its objects.
bool ScriptDriver::Load(const std::string& what, std::string& error) {
    SceneManager& sm = rt_.scenes();
    // The load request takes effect during a later frame, so its success is judged by this count
    // having changed and by the error list being empty.
    int before = sm.loadCount();
    long index = 0;
    bool ok;
    // "menu.json" is looked up under the configured root, while "/tmp/menu.json" is used as it
    // stands. The size test leaves a bare ".json" to be tried as a scene name.
    if (what.size() > 5 && what.substr(what.size() - 5) == ".json")
        ok = sm.LoadSceneFile(what[0] == '/' ? what : rt_.config().root + "/" + what);
    else if (ParseLong(what, index)) {
        // Checked before it is narrowed to the game's int: 4294967299 is no scene, not scene 3.
        if (index < 0 || index >= static_cast<long>(sm.buildList().size())) {
            error = "no scene at build index " + what + " (the build list has " +
                    std::to_string(sm.buildList().size()) + ")";
            return false;
        }
        ok = sm.LoadScene(static_cast<int>(index));
    } else
        ok = sm.LoadScene(what);
    if (!ok) {
        error = "cannot load '" + what + "': not in the build list or no such file";
        return false;
    }
    Frames(1);  // the change happens at the end of this frame
    if (sm.loadCount() == before || !sm.lastErrors().empty()) {
        error = "loading '" + what + "' failed";
        for (const auto& e : sm.lastErrors()) error += "\n  " + e;
        return false;
    }
    Frames(1);  // the new scene's components start
    return true;
}

// Presses and releases at the object's point, each in a frame of its own so that the game sees a
// touch that lasts. Only the point goes to the input; the object found by the path is not passed
// on.
bool ScriptDriver::Tap(const std::string& path, std::string& error) {
    Object* o = Resolve(path, error);
    if (!o) return false;
    float x, y;
    if (!ScreenPoint(*o, x, y, error)) return false;
    rt_.input().QueueDown({x, y});
    Frames(1);
    rt_.input().QueueUp();
    Frames(1);
    return true;
}

// Sends a press, evenly spaced moves and a release, with one frame after each. Both ends and the
// duration are settled before the press, so a bad argument sends no input and a target that moves
// meanwhile is not followed.
bool ScriptDriver::Drag(const std::vector<std::string>& w, std::string& error) {
    // drag PATH to PATH|X,Y [over S]
    if (w.size() != 4 && w.size() != 6) {
        error = "usage: drag PATH to PATH|X,Y [over S]";
        return false;
    }
    if (w[2] != "to" || (w.size() == 6 && w[4] != "over")) {
        error = "usage: drag PATH to PATH|X,Y [over S]";
        return false;
    }
    Object* from = Resolve(w[1], error);
    if (!from) return false;
    float x0, y0, x1, y1;
    if (!ScreenPoint(*from, x0, y0, error)) return false;
    // "400,300" is a point. If either side of the comma is not a number, the word is resolved as a
    // path, so object names may contain commas.
    auto comma = w[3].find(',');
    double tx, ty;
    if (comma != std::string::npos && ParseScriptNumber(w[3].substr(0, comma), tx) &&
        ParseScriptNumber(w[3].substr(comma + 1), ty)) {
        x1 = static_cast<float>(tx);
        y1 = static_cast<float>(ty);
    } else {
        Object* to = Resolve(w[3], error);
        if (!to || !ScreenPoint(*to, x1, y1, error)) return false;
    }
    double over = 0.5;
    if (w.size() == 6 && (!ParseScriptNumber(w[5], over) || over < 0 || over > 600)) {
        error = "'over' takes seconds from 0 to 600";
        return false;
    }
    // The default 0.5 s gives 30 moves. At least one is made, so "over 0" still moves to the end
    // before the release.
    long steps = std::max(1L, std::lround(over * 60.0));
    rt_.input().QueueDown({x0, y0});
    Frames(1);
    for (long i = 1; i <= steps; ++i) {
        // i starts at 1 and ends at steps, so t reaches exactly 1 and the last move lands on the
        // target; t = 0 was the press.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        rt_.input().QueueMove({Lerp(x0, x1, t), Lerp(y0, y1, t)});
        Frames(1);
    }
    rt_.input().QueueUp();
    Frames(1);
    return true;
}

// Runs a registered operation directly, without input and without stepping a frame, so a script
// must wait for effects that take time. The component type, the operation and its argument are
// checked before an object is looked for.
bool ScriptDriver::Call(const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 3 && w.size() != 4) {
        error = "usage: call PATH COMPONENT.OPERATION [INT]";
        return false;
    }
    auto dot = w[2].find('.');
    if (dot == std::string::npos) {
        error = "usage: call PATH COMPONENT.OPERATION [INT]";
        return false;
    }
    std::string type = w[2].substr(0, dot), op = w[2].substr(dot + 1);
    const ComponentType* info = Registry::Global().Find(type);
    if (!info) {
        error = "unknown component '" + type + "'";
        return false;
    }
    const OperationInfo* opInfo = info->Operation(op);
    if (!opInfo) {
        error = type + " has no operation '" + op + "'";
        return false;
    }
    // Stays 0 for an operation without an argument, since the call below passes an int in both
    // cases.
    long arg = 0;
    if (w.size() == 4 && (!ParseLong(w[3], arg) || arg < INT_MIN || arg > INT_MAX)) {
        error = "the argument must be a 32-bit integer";
        return false;
    }
    // Both directions are errors: a missing integer and one that the operation would not take.
    if (opInfo->takesInt != (w.size() == 4)) {
        error = type + "." + op + (opInfo->takesInt ? " takes an integer" : " takes no argument");
        return false;
    }
    Component* target = nullptr;
    if (w[1] == "*") {
        // The walk visits the remaining objects too; the test on target is what keeps the first
        // match.
        rt_.world().ForEach([&](Object& o) {
            if (!target) target = Registry::Global().FindOn(o, type);
        });
        if (!target) {
            error = "no object carries " + type;
            return false;
        }
    } else {
        Object* o = Resolve(w[1], error);
        if (!o) return false;
        target = Registry::Global().FindOn(*o, type);
        if (!target) {
            error = "'" + w[1] + "' has no component " + type;
            return false;
        }
    }
    opInfo->call(*target, static_cast<int>(arg));
    return true;
}

// Builds the description that print, expect and Dump share. Each name in the kProps list of
// Evaluate must be set here for any object, even if only to an empty Value, because Evaluate
// dereferences the lookup.
Value ScriptDriver::ObjectValue(const Object& o) {
    Value::Object v;
    v["name"] = Value(o.name);
    v["tag"] = Value(o.tag);
    v["active"] = Value(o.activeSelf());
    v["activeInHierarchy"] = Value(o.activeInHierarchy());
    v["position"] = Vec(o.localPosition());
    v["worldPosition"] = Vec(o.worldPosition());
    v["scale"] = Vec(o.localScale());
    v["rotation"] = Vec(o.localRotation());
    Value color = Value();
    // One drawing part speaks for the object: the sprite before the image before the text. The
    // entries below choose in the same manner, sprite before canvas for the order and sound before
    // particles for playing.
    if (o.sprite)
        color = Col(o.sprite->color);
    else if (o.image)
        color = Col(o.image->color);
    else if (o.text)
        color = Col(o.text->color);
    v["color"] = color;
    v["order"] =
        o.sprite ? Value(o.sprite->sortingOrder) : (o.canvas ? Value(o.canvas->sortingOrder) : Value());
    v["fill"] = o.image ? Value(o.image->fillAmount) : Value();
    v["text"] = o.text ? Value(o.text->text) : Value();
    v["sprite"] = o.sprite ? Value(o.sprite->resource) : (o.image ? Value(o.image->resource) : Value());
    v["interactable"] = o.button ? Value(o.button->interactable && o.button->enabled) : Value();
    // Unlike its neighbours this gives false, not an empty Value, for an object without a shape.
    v["shapeEnabled"] = o.shape ? Value(o.shape->enabled) : Value(false);
    v["playing"] = o.sound ? Value(o.sound->playing) : (o.particles ? Value(o.particles->playing) : Value());
    Value::Array comps;
    for (const auto& c : o.components()) {
        // Entries that a lookup by id no longer finds are left out, and Dump applies the same
        // test, so both show the same live components.
        if (!o.FindComponent(c->id().uid)) continue;
        const ComponentType* t = Registry::Global().TypeOf(*c);
        comps.push_back(Value(t ? t->name : std::string("?")));
    }
    v["components"] = Value(std::move(comps));
    Value::Array kids;
    for (ObjectId k : o.children())
        if (Object* child = rt_.world().Get(k)) kids.push_back(Value(child->name));
    v["children"] = Value(std::move(kids));
    return Value(std::move(v));
}

// Reads one piece of state for print and expect; w[0] names the kind and the rest are its
// arguments. The kinds that take arguments are handled first, so the single size check after them
// serves the others, and also meets unknown kinds with extra words.
bool ScriptDriver::Evaluate(const std::vector<std::string>& w, Value& out, std::string& error) {
    if (w.empty()) {
        error = "nothing to print";
        return false;
    }
    const std::string& kind = w[0];
    auto needArg = [&]() {
        if (w.size() == 2) return true;
        error = kind + " takes one argument";
        return false;
    };
    if (kind == "key") {
        if (!needArg()) return false;
        out = KeyValue(*rt_.services().keys, w[1]);
        return true;
    }
    if (kind == "gm") {
        if (!needArg()) return false;
        // A missing hook is reported like an unknown field, so the driver works without a game
        // attached.
        std::optional<Value> v = hooks_.gameField ? hooks_.gameField(w[1]) : std::nullopt;
        if (!v) {
            error = "the game state has no field '" + w[1] + "'";
            return false;
        }
        out = *v;
        return true;
    }
    if (kind == "field") {
        // field COMPONENT.FIELD: the first such component in the scene; field PATH COMPONENT.FIELD: on that
        // object.
        if (w.size() != 2 && w.size() != 3) {
            error = "usage: field [PATH] COMPONENT.FIELD";
            return false;
        }
        const std::string& wanted = w.back();
        // Split at the first dot. Without a dot the whole word is the type and the field name is
        // empty.
        auto dot = wanted.find('.');
        std::string type = wanted.substr(0, dot);
        std::string field = dot == std::string::npos ? "" : wanted.substr(dot + 1);
        const ComponentType* info = Registry::Global().Find(type);
        const FieldInfo* f = info ? info->Field(field) : nullptr;
        if (!f) {
            error = "no registered field '" + wanted + "'";
            return false;
        }
        Component* found = nullptr;
        if (w.size() == 3) {
            Object* o = Resolve(w[1], error);
            if (!o) return false;
            found = Registry::Global().FindOn(*o, type);
        } else {
            rt_.world().ForEach([&](Object& o) {
                if (!found) found = Registry::Global().FindOn(o, type);
            });
        }
        if (!found) {
            error = (w.size() == 3 ? "'" + w[1] + "'" : std::string("no object in the scene")) +
                    " carries no " + type;
            return false;
        }
        // write goes from the component out to a Value; the field itself is not changed.
        out = f->write(*found);
        return true;
    }
    if (kind == "obj") {
        if (!needArg()) return false;
        static const char* kProps[] = {"active",       "activeInHierarchy",
                                       "position",     "worldPosition",
                                       "scale",        "rotation",
                                       "color",        "order",
                                       "fill",         "text",
                                       "sprite",       "interactable",
                                       "shapeEnabled", "components",
                                       "children",     "playing",
                                       "tag",          "name"};
        std::string path = w[1], prop;
        // The part after the last dot is cut off only when it is a known property.
        // "Room/Baby.active" asks for active on Room/Baby, while "Room/v1.5" stays whole, so
        // object names may contain dots.
        auto dot = path.rfind('.');
        if (dot != std::string::npos) {
            std::string tail = path.substr(dot + 1);
            for (const char* p : kProps)
                if (tail == p) {
                    prop = p;
                    path.resize(dot);
                    break;
                }
        }
        Object* o = Resolve(path, error);
        if (!o) return false;
        Value all = ObjectValue(*o);
        out = prop.empty() ? all : *all.Find(prop);
        return true;
    }
    if (w.size() != 1) {
        error = kind + " takes no argument";
        return false;
    }
    if (kind == "scene") {
        out = Value(Value::Object{{"name", Value(rt_.scenes().currentName())},
                                  {"index", Value(rt_.scenes().currentIndex())}});
        return true;
    }
    if (kind == "ads") {
        out = AdLog(rt_.services());
        return true;
    }
    if (kind == "vibrations") {
        Value::Array lengths;
        for (int ms : rt_.services().vibration->lengths()) lengths.push_back(Value(ms));
        out = Value(std::move(lengths));
        return true;
    }
    if (kind == "pages") {
        Value::Array opened;
        if (rt_.services().web)
            for (const std::string& url : rt_.services().web->opened()) opened.push_back(Value(url));
        out = Value(std::move(opened));
        return true;
    }
    if (kind == "log") {
        Value::Array lines;
        for (auto& l : TakeLogLines()) lines.push_back(Value(std::move(l)));
        out = Value(std::move(lines));
        return true;
    }
    if (kind == "timescale") {
        out = Value(rt_.clock().timeScale());
        return true;
    }
    error =
        "cannot print '" + kind + "' (key, gm, field, scene, obj, ads, vibrations, pages, log, timescale)";
    return false;
}

// Compares one piece of state with a value. False means that the line itself is wrong and ends the
// script; a comparison that does not hold is written as FAIL and still returns true, so the later
// expectations run as well.
bool ScriptDriver::Expect(const std::vector<std::string>& w, std::string& error) {
    // expect WHAT OP VALUE: WHAT is one word, or two for key, gm, field and obj.
    static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
    // 0 stands for not found, which works because word 0 is the command and the search starts at
    // 1. In "expect gm Soapcounter >= 3" the operator is word 3, so WHAT is words 1 and 2.
    std::size_t opAt = 0;
    for (std::size_t i = 1; i < w.size() && !opAt; ++i)
        for (const char* op : kOps)
            if (w[i] == op) opAt = i;
    if (!opAt || opAt + 1 >= w.size()) {
        error = "usage: expect WHAT OP VALUE with OP one of == != < <= > >= ~=";
        return false;
    }
    std::vector<std::string> what(w.begin() + 1, w.begin() + static_cast<long>(opAt));
    Value got;
    if (!Evaluate(what, got, error)) return false;
    // The value is JSON as written (quotes included), so it is taken from the line, not from the words.
    std::string wantText =
        opAt + 1 < wordStarts_.size() ? rawLine_.substr(wordStarts_[opAt + 1]) : Join(w, opAt + 1, w.size());
    while (!wantText.empty() && (wantText.back() == ' ' || wantText.back() == '\r')) wantText.pop_back();
    Value want;
    if (!ParseExpected(wantText, want, error)) return false;
    const std::string& op = w[opAt];
    bool ok = false;
    if (op == "==" || op == "!=") {
        // One comparison serves both operators: for != the result is turned round.
        ok = SameValue(got, want) == (op == "==");
    } else {
        std::vector<double> a, b;
        // Values that hold no numbers, or different counts of them, fail the expectation instead
        // of ending the script, because the state may legitimately be something else at that
        // moment.
        if (!NumbersOf(got, a) || !NumbersOf(want, b) || a.size() != b.size() || a.empty()) {
            ok = false;
        } else if (op == "~=") {
            ok = true;
            // The tolerance applies to each number on its own: 1.0005 matches 1, and 1.002 does
            // not.
            for (std::size_t i = 0; i < a.size(); ++i) ok = ok && std::fabs(a[i] - b[i]) <= 0.001;
        } else if (a.size() != 1) {
            // Ordering has no meaning for a list such as a position, so this is an error in the
            // script and not a failed expectation.
            error = op + " compares single numbers";
            return false;
        } else {
            // Narrowed as in SameValue so that <= and >= agree with ==. The float 0.1 widened to
            // double is about 0.1000000015, and <= 0.1 would fail on it.
            float x = static_cast<float>(a[0]), y = static_cast<float>(b[0]);
            ok = op == "<" ? x < y : op == "<=" ? x <= y : op == ">" ? x > y : x >= y;
        }
    }
    if (ok) {
        out_ << "ok\n";
    } else {
        // Only remembered here; Run turns it into the exit code once the script has ended.
        failed_ = true;
        out_ << "FAIL line " << line_ << ": " << Join(what, 0, what.size()) << " is " << got.ToJson()
             << ", want " << op << " " << want.ToJson() << "\n";
    }
    return true;
}

// Collects the whole state in one Value: the scene, the objects with their registered component
// fields, the stored keys, the advert log and the time scale. It steps no frame, so it shows the
// moment between two commands.
Value ScriptDriver::Dump() {
    Value::Array objects;
    rt_.world().ForEach([&](Object& o) {
        Value obj = ObjectValue(o);
        // A copy of the shared description, extended here with the path and the component fields,
        // which print obj does not show.
        Value::Object fields = obj.AsObject();
        fields["path"] = Value(o.Path());
        Value::Object comps;
        for (const auto& c : o.components()) {
            const ComponentType* t = Registry::Global().TypeOf(*c);
            // A component of an unregistered type has no field list and is skipped, though
            // "components" still names it as "?".
            if (!t || !o.FindComponent(c->id().uid)) continue;
            Value::Object f;
            f["enabled"] = Value(c->enabled());
            for (const FieldInfo& fi : t->fields) f[fi.name] = fi.write(*c);
            // Keyed by type name, so of two components of one type on an object the later one
            // stays.
            comps[t->name] = Value(std::move(f));
        }
        fields["fields"] = Value(std::move(comps));
        objects.push_back(Value(std::move(fields)));
    });
    return Value(Value::Object{{"scene", Value(Value::Object{{"name", Value(rt_.scenes().currentName())},
                                                             {"index", Value(rt_.scenes().currentIndex())}})},
                               {"objects", Value(std::move(objects))},
                               {"keys", AllKeys(*rt_.services().keys)},
                               {"ads", AdLog(rt_.services())},
                               {"timescale", Value(rt_.clock().timeScale())}});
}

bool ScriptDriver::Dump(const std::string& file, std::string& error) {
    if (WriteTextFile(file, Dump().ToJson() + "\n", error)) return true;
    error = "dump: " + error;
    return false;
}

// Carries out one command. `w` must not be empty, which Run ensures by skipping blank lines.
// Commands that queue input step a frame themselves so that the game receives it, whereas call,
// store, ads, print and expect leave the clock alone.
bool ScriptDriver::Execute(const std::vector<std::string>& w, std::string& error) {
    const std::string& cmd = w[0];
    // n counts the command word too, so arity(2, ...) means one argument. On a mismatch it fills
    // in `error`, which lets the caller simply return false.
    auto arity = [&](std::size_t n, const char* usage) {
        if (w.size() == n) return true;
        error = std::string("usage: ") + usage;
        return false;
    };
    if (cmd == "load") return arity(2, "load NAME|INDEX|FILE.json") && Load(w[1], error);
    if (cmd == "wait") {
        double s;
        if (!arity(2, "wait SECONDS")) return false;
        if (!ParseScriptNumber(w[1], s) || s < 0 || s > kMaxScriptSeconds) {
            error = "wait takes seconds from 0 to " + std::to_string(static_cast<int>(kMaxScriptSeconds));
            return false;
        }
        // 60 frames to a second, rounded to the nearest: 0.5 gives 30 frames, and 0.005 gives
        // none.
        return Frames(std::lround(s * 60.0));
    }
    if (cmd == "frames") {
        long n;
        if (!arity(2, "frames N")) return false;
        // The limit is an hour at the rate that wait uses: 216000 / 60 is 3600 seconds.
        if (!ParseLong(w[1], n) || n < 0 || n > 216000) {
            error = "frames takes a count from 0 to 216000";
            return false;
        }
        return Frames(n);
    }
    if (cmd == "tap") return arity(2, "tap PATH") && Tap(w[1], error);
    if (cmd == "drag") return Drag(w, error);
    // Each sends a single event and a frame, and down sends no release. A script can therefore
    // hold a touch over several commands, which tap and drag cannot, and lets go with up.
    if (cmd == "down" || cmd == "move") {
        double x, y;
        if (!arity(3, "down X Y | move X Y")) return false;
        if (!ParseScriptNumber(w[1], x) || !ParseScriptNumber(w[2], y)) {
            error = "X and Y are reference pixels";
            return false;
        }
        Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (cmd == "down")
            rt_.input().QueueDown(p);
        else
            rt_.input().QueueMove(p);
        return Frames(1);
    }
    if (cmd == "up") {
        if (!arity(1, "up")) return false;
        rt_.input().QueueUp();
        return Frames(1);
    }
    if (cmd == "key") {
        if (!arity(2, "key back") || w[1] != "back") {
            error = "usage: key back";
            return false;
        }
        rt_.input().QueueBack();
        return Frames(1);
    }
    if (cmd == "call") return Call(w, error);
    if (cmd == "store") {
        if (w.size() != 4 || w[1] != "set") {
            error = "usage: store set KEY VALUE";
            return false;
        }
        long i;
        double d;
        // The spelling picks the stored kind: 7 is an integer and 7.0 a float. Integers are tried
        // first, and a float must contain a point, so 1e3 is refused instead of being stored as a
        // kind the script did not spell out.
        if (ParseLong(w[3], i)) {
            if (i < INT_MIN || i > INT_MAX) {
                error = "store set: " + w[3] + " does not fit a 32-bit integer";
                return false;
            }
            rt_.services().keys->SetInt(w[2], static_cast<int>(i));
        } else if (w[3].find('.') != std::string::npos && ParseScriptNumber(w[3], d)) {
            rt_.services().keys->SetFloat(w[2], static_cast<float>(d));
        } else {
            error = "store set takes an integer or a number with a decimal point";
            return false;
        }
        return true;
    }
    if (cmd == "ads") {
        SimulatedAdNetwork* ads = rt_.services().simulatedAds();
        if (!ads) {
            error = "ads: this build has no simulated advert network";
            return false;
        }
        if (w.size() == 2 && (w[1] == "finish" || w[1] == "close")) {
            if (!(w[1] == "finish" ? ads->Finish() : ads->Close())) {
                error = "ads " + w[1] + ": no rewarded advert is showing";
                return false;
            }
            return true;
        }
        if (w.size() == 3 && (w[2] == "ready" || w[2] == "empty")) {
            // Any word other than the first two falls to Banner here, so the test below checks the
            // word itself before the kind is used.
            AdKind kind = w[1] == "interstitial" ? AdKind::Interstitial
                          : w[1] == "rewarded"   ? AdKind::Rewarded
                                                 : AdKind::Banner;
            if (w[1] == "interstitial" || w[1] == "rewarded" || w[1] == "banner") {
                ads->SetReady(kind, w[2] == "ready");
                return true;
            }
        }
        error = "usage: ads interstitial|rewarded|banner ready|empty, ads finish, ads close";
        return false;
    }
    if (cmd == "print") {
        Value v;
        // The command word is dropped, so Evaluate sees the same form that Expect gives it, with
        // the kind at index 0.
        if (!Evaluate(std::vector<std::string>(w.begin() + 1, w.end()), v, error)) return false;
        out_ << v.ToJson() << "\n";
        return true;
    }
    if (cmd == "expect") return Expect(w, error);
    if (cmd == "screenshot") {
        if (!arity(2, "screenshot FILE")) return false;
        if (!hooks_.screenshot) {
            error = "screenshot: this build has no renderer for screenshots";
            return false;
        }
        std::string why;
        if (hooks_.screenshot(w[1], why)) return true;
        // The renderer's messages name the screenshot already; say it once.
        if (why.rfind("screenshot: ", 0) == 0) why.erase(0, 12);
        error = "screenshot: cannot write '" + w[1] + "'" + (why.empty() ? "" : ": " + why);
        return false;
    }
    if (cmd == "dump") return arity(2, "dump FILE") && Dump(w[1], error);
    error = "unknown command '" + cmd + "'";
    return false;
}

}  // namespace cc
