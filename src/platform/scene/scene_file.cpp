/*
 * Reads a JSON file under a size limit and turns a parsed scene document into live objects in a
 * World. LoadScene takes an already parsed Value, which ReadJsonFile can supply, and gives it to a
 * Loader that lives for that one call. The Loader works in two passes: Build expands templates and
 * repetitions and creates the objects, while component fields, button bindings and scroll contents
 * wait in lists until the objects they may name exist. Mistakes are gathered through Fail rather
 * than ending the load at the first one. Finish then either activates the new roots or destroys
 * them, so the caller gets a whole scene or a list of errors.
 */
#include "platform/scene/scene_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <set>

#include "platform/scene/registry.h"
#include "platform/units.h"

namespace cc {

// On failure the message starts with the path, so callers can show it as it is. `out` is handed
// only to the parser: a file that cannot be opened or is too large leaves it untouched.
bool ReadJsonFile(const std::string& path, Value& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // Read one byte more than allowed, so a file too large is known without reading all of it.
    std::string text(kMaxJsonFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with the eof and fail bits set, which is the
    // normal case here. Only the bad bit means a real read error, so testing the stream as a whole
    // would refuse good files.
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    // Cuts the zero padding down to the bytes really read, and must come before the size test,
    // since until then the text has the full buffer length. A file of exactly kMaxJsonFileBytes
    // passes; a longer one yields one byte more than that and is refused.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxJsonFileBytes) {
        error = path + ": larger than " + std::to_string(kMaxJsonFileBytes / (1024 * 1024)) +
                " MB; the game's JSON files are written by hand and stay far below that";
        return false;
    }
    std::string parseError;
    if (!Value::FromJson(text, out, parseError)) {
        error = path + ": not valid JSON: " + parseError;
        return false;
    }
    return true;
}

namespace {

// The keys BuildOne accepts on an object; a key outside this set is an error, so a new part needs
// an entry here as well as its reader. "repeat" is listed because it is still in the value when
// BuildOne sees it, and "template" because it stays there when Expand fails, which then gives no
// second message.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag",    "layer",     "active", "template",   "position", "scale",  "rotation",
    "size", "sprite", "image",     "text",   "button",     "canvas",   "mask",   "shape",
    "body", "sound",  "particles", "scroll", "components", "children", "repeat", "comment"};

// One load of one scene. It is itself the FieldContext handed to the field codecs, so they resolve
// paths through Resolve and leave their message in the inherited `error`, which Read and Run copy
// into the error list by way of Fail. The lists and counters are never reset, so a Loader is good
// for a single Run.
class Loader : public FieldContext {
  public:
    // World and options are kept by reference and must outlive the loader. The file label is
    // copied and serves only to begin each error message.
    Loader(World& world, std::string file, const SceneLoadOptions& options)
        : world_(world), file_(std::move(file)), options_(options) {}

    // The order matters: templates are checked for cycles before anything expands them, objects
    // are built before fields are read, and activation comes last, in Finish. The early returns
    // also go through Finish, so errors are reported the same way from each of them.
    SceneLoadResult Run(const Value& doc) {
        SceneLoadResult result;
        if (!doc.IsObject()) {
            Fail("", "", "a scene file is a JSON object with \"objects\"");
            return Finish(result);
        }
        for (const auto& [key, v] : doc.AsObject())
            if (key != "name" && key != "objects" && key != "templates" && key != "comment")
                Fail("", key, "unknown key at the top of a scene file");
        if (const Value* t = doc.Find("templates")) {
            if (!t->IsObject())
                Fail("", "templates", "expected an object of name: object");
            else
                templates_ = &t->AsObject();
        }
        // A template that contains itself would be built without end: refuse it before building any.
        if (templates_ && !CheckTemplatesEnd()) return Finish(result);
        const Value* objects = doc.Find("objects");
        if (!objects || !objects->IsArray()) {
            Fail("", "objects", "expected a list of objects");
            return Finish(result);
        }
        // Holds activation back while objects are incomplete: their component fields and binding
        // targets are filled in only by the second pass. Finish clears the flag again before it
        // activates the roots.
        world_.deferActivation = true;
        for (const Value& o : objects->AsArray()) Build(o, {}, "", 0);
        // Templates are also built as real objects under one holder, so that a reference such as
        // "@Spot" has something to find. The holder is made inactive before its children are
        // added, and it counts towards the object limit like the rest.
        if (templates_ && !templates_->empty()) {
            Object& holder = world_.Create(std::string(kTemplatesRoot));
            ++objectCount_;
            holder.SetActive(false);
            templatesRoot_ = holder.id();
            created_.push_back(holder.id());
            for (const auto& [name, t] : *templates_) {
                // A template is usually known only by its key, while BuildOne insists on a "name",
                // so the key fills in for a missing one. Resolve looks for '@' references by the
                // built object's name, so a template with a different "name" of its own is found
                // under that name.
                Value named = WithName(t, name);
                Build(named, holder.id(), std::string(kTemplatesRoot), 0);
            }
        }
        // Pass 2: fields and bindings, now that every object they may name exists.
        for (auto& f : fields_) {
            // `error` is shared by all reads, so it is emptied first to keep an earlier message
            // from being reported against this field.
            error.clear();
            Component* c = world_.FindComponent(f.component);
            if (!c) continue;
            if (!f.info->read(*c, f.value, *this))
                Fail(PathOf(f.component.object), f.type->name + "." + f.info->name, error);
        }
        for (auto& b : bindings_) ResolveBinding(b);
        // Scroll contents are kept as paths by ReadParts and looked up here, since the content is
        // often a child and children are built after their parent's parts.
        for (ObjectId id : scrolls_) {
            Object* o = world_.Get(id);
            if (!o || !o->scroll) continue;
            ObjectId content = Resolve(o->scroll->contentPath);
            if (!content)
                Fail(o->Path(), "scroll.content", "no object at path '" + o->scroll->contentPath + "'");
            o->scroll->content = content;
        }
        world_.deferActivation = false;
        return Finish(result);
    }

    // An empty path gives a null id, meaning no object. A path starting with '@' is searched below
    // the templates holder without the sign, and gives null while there is no holder. Other paths
    // go to the world, so they can also name objects that were there before this load.
    ObjectId Resolve(std::string_view path) override {
        if (path.empty()) return {};
        if (path.front() == '@') {
            Object* holder = world_.Get(templatesRoot_);
            return holder ? holder->FindChild(path.substr(1)) : ObjectId{};
        }
        Object* o = world_.FindPath(path);
        return o ? o->id() : ObjectId{};
    }

  private:
    // What waits for the second pass keeps ids, not paths: a path is built again only for a message.
    struct PendingField {
        // The value is stored as a copy because the expanded object it comes from is a local of
        // Build and is gone by the second pass. The two pointers lead into the registry, which
        // keeps each ComponentType behind a unique_ptr, so its address holds while the load runs.
        ComponentId component;
        const FieldInfo* info;
        const ComponentType* type;
        Value value;
    };
    struct PendingBinding {
        ObjectId owner;
        // Position in the owner's onClick list. An index is used because the Button is still a
        // local being filled when the entry is made, and is then copied into the object.
        std::size_t index;
    };

    static Value WithName(const Value& v, const std::string& name) {
        // Something other than an object is passed on unchanged, so that Build can report what
        // kind of value it found.
        if (!v.IsObject()) return v;
        Value::Object o = v.AsObject();
        if (!o.count("name")) o["name"] = Value(name);
        return Value(std::move(o));
    }

    std::string PathOf(ObjectId id) {
        Object* o = world_.Get(id);
        return o ? o->Path() : std::string();
    }

    // Records a mistake and lets the caller go on, so one load can show many of them. Path and
    // field may be empty and are then left out. A full message reads: file: object 'Room/Bath':
    // field 'sprite.order': text. Past kMaxErrorsListed messages are only counted, which keeps a
    // badly broken file from flooding the result.
    void Fail(const std::string& objectPath, const std::string& field, const std::string& message) {
        if (errors_.size() >= kMaxErrorsListed) {
            ++unlisted_;
            return;
        }
        std::string line = file_;
        if (!objectPath.empty()) line += ": object '" + objectPath + "'";
        if (!field.empty()) line += ": field '" + field + "'";
        line += ": " + message;
        errors_.push_back(std::move(line));
    }

    // The single way out of Run. Success means that no error was recorded at all; even an unknown
    // key makes the load fail.
    SceneLoadResult Finish(SceneLoadResult& result) {
        world_.deferActivation = false;
        result.errors = errors_;
        if (unlisted_ > 0) result.errors.push_back(file_ + ": and " + std::to_string(unlisted_) + " more");
        result.ok = errors_.empty();
        if (!result.ok) {
            // created_ holds the objects without a parent and the templates holder, so destroying
            // these takes back what the load built. The removals are flushed at once, and the
            // failed result lists no roots.
            for (ObjectId id : created_) world_.Destroy(id);
            world_.FlushRemovals();
            return result;
        }
        result.roots = created_;
        // Activation runs in the order of creation, with the templates holder last. Each root is
        // looked up again by id, and one that no longer exists by then is skipped.
        for (ObjectId id : created_)
            if (Object* o = world_.Get(id)) world_.Activate(*o);
        return result;
    }

    // Template inheritance: the template's keys, overlaid by the object's own. Components of a type the
    // template has already get their fields merged; children are appended.
    Value Expand(const Value& v, const std::string& path, int depth) {
        // Works from the inside out: the named template is expanded first, with its own template
        // below it, and this object's keys are laid over the result. On an error the value comes
        // back as it was, so building goes on and can find further mistakes. The caller's value is
        // not changed.
        const Value* t = v.Find("template");
        if (!t) return v;
        if (!t->IsString() || !templates_ || !templates_->count(t->AsString())) {
            Fail(path, "template",
                 "no template named " + (t->IsString() ? "'" + t->AsString() + "'" : "here"));
            return v;
        }
        // `depth` counts the links of one chain, starting at 0 for the object itself. Cycles are
        // already refused by CheckTemplatesEnd, so this bounds long chains without a cycle, which
        // would otherwise recurse as deep as the file asks.
        if (depth >= kMaxTemplateChain) {
            Fail(path, "template",
                 "templates start from templates more than " + std::to_string(kMaxTemplateChain) + " deep");
            return v;
        }
        Value base = Expand(templates_->at(t->AsString()), path, depth + 1);
        Value::Object merged = base.IsObject() ? base.AsObject() : Value::Object{};
        for (const auto& [k, val] : v.AsObject()) {
            if (k == "template") continue;
            // Children are added after the template's own and are not matched by name. If the
            // template has [A, B] and the object has [B, C], the result is [A, B, B, C].
            if (k == "children" && merged.count(k) && merged[k].IsArray() && val.IsArray()) {
                Value::Array kids = merged[k].AsArray();
                for (const auto& c : val.AsArray()) kids.push_back(c);
                merged[k] = Value(std::move(kids));
            } else if (k == "components" && merged.count(k) && merged[k].IsArray() && val.IsArray()) {
                Value::Array comps = merged[k].AsArray();
                for (const auto& c : val.AsArray()) {
                    const Value* type = c.Find("type");
                    bool done = false;
                    // A component is matched by its "type" string, and the first match takes the
                    // new fields. With {type: Mover, speed: 1, range: 5} in the template and
                    // {type: Mover, speed: 2} on the object, the result has speed 2 and keeps
                    // range 5. A type not found is appended.
                    for (auto& existing : comps) {
                        const Value* et = existing.Find("type");
                        if (type && et && type->IsString() && et->IsString() &&
                            type->AsString() == et->AsString() && existing.IsObject() && c.IsObject()) {
                            Value::Object fields = existing.AsObject();
                            for (const auto& [fk, fv] : c.AsObject()) fields[fk] = fv;
                            existing = Value(std::move(fields));
                            done = true;
                            break;
                        }
                    }
                    if (!done) comps.push_back(c);
                }
                merged[k] = Value(std::move(comps));
            } else {
                // Other keys are replaced whole, not merged: an object that gives "sprite" with
                // only a color loses the resource named in the template's sprite. The same happens
                // to "children" or "components" when either side is not a list.
                merged[k] = val;
            }
        }
        return Value(std::move(merged));
    }

    // The uses of templates inside a template: its own base and those of the objects under it.
    static void TemplateUses(const Value& v, std::vector<std::string_view>& out) {
        // The names are views into the scene document, which stays alive and unchanged through the
        // check, so they need no copies. Only "children" is followed, as that is where nested
        // objects can start from templates.
        if (!v.IsObject()) return;
        if (const Value* t = v.Find("template"); t && t->IsString()) out.push_back(t->AsString());
        if (const Value* kids = v.Find("children"); kids && kids->IsArray())
            for (const Value& k : kids->AsArray()) TemplateUses(k, out);
    }

    // Depth first over the uses, with a stack of our own (a chain of templates may be long): a template
    // met again on the way down contains itself.
    bool CheckTemplatesEnd() {
        // OnTheWay marks templates on the current path down and Done those fully explored. Meeting
        // a Done one again is fine: two templates may share a base without forming a cycle.
        enum class Seen { OnTheWay, Done };
        std::map<std::string_view, Seen> seen;
        struct Step {
            std::string_view name;
            std::vector<std::string_view> uses;
            std::size_t next = 0;
        };
        std::vector<Step> way;
        // Puts a template on the stack along with the names it uses. This may move the stack's
        // storage, so a reference to the top Step must not be used after the call; the loop below
        // advances `next` before it enters another template.
        auto enter = [&](const std::string& name, const Value& body) {
            seen[name] = Seen::OnTheWay;
            way.push_back({name, {}, 0});
            TemplateUses(body, way.back().uses);
        };
        for (const auto& [name, body] : *templates_) {
            if (seen.count(name)) continue;
            enter(name, body);
            while (!way.empty()) {
                Step& top = way.back();
                if (top.next == top.uses.size()) {
                    seen[top.name] = Seen::Done;
                    way.pop_back();
                    continue;
                }
                auto used = templates_->find(top.uses[top.next++]);
                if (used == templates_->end()) continue;  // reported where it is used
                auto state = seen.find(used->first);
                if (state == seen.end()) {
                    enter(used->first, used->second);
                } else if (state->second == Seen::OnTheWay) {
                    // Lists only the steps from the repeated template on. With the stack A, B, C
                    // and C using B, `in` turns true at B and the text becomes "B -> C -> B"; A
                    // merely leads to the cycle and is left out.
                    std::string cycle;
                    bool in = false;
                    for (const Step& st : way) {
                        in = in || st.name == used->first;
                        if (in) cycle += std::string(st.name) + " -> ";
                    }
                    cycle += used->first;
                    Fail(std::string(kTemplatesRoot) + "/" + used->first, "template",
                         "template '" + used->first + "' contains itself (" + cycle +
                             "), so it would be built without end");
                    return false;
                }
            }
        }
        return true;
    }

    // About how long `v` is as JSON text; objects leave out their children, which count on their own.
    static std::size_t TextSize(const Value& v, bool withChildren = true) {
        // An estimate for the budget, not an exact length. The 2 stands for the brackets, and a
        // key adds 4 for its quotes, colon and comma, so {"a": 5} counts 2 + 1 + 4 + 4 = 11.
        // Leaving out children applies to the outermost object only, since the inner calls use the
        // default.
        std::size_t n = 2;
        if (v.IsString()) return v.AsString().size() + 2;
        if (v.IsArray()) {
            for (const Value& x : v.AsArray()) n += TextSize(x) + 1;
            return n;
        }
        if (!v.IsObject()) return 4;  // numbers, true, false, null: about as long as written
        for (const auto& [k, x] : v.AsObject())
            if (withChildren || k != "children") n += k.size() + 4 + TextSize(x);
        return n;
    }

    // Counts `copies` objects of `v` against the scene's limits; past one, building stops.
    bool Charge(const std::string& path, int copies, const Value& v) {
        // Called before the copies are built, so a huge count is refused before it costs memory.
        // Nested repetitions multiply by themselves, because children are built and charged again
        // for each copy: 3 parents with a child repeated 4 times charge 3 + 3 * 4 = 15 objects.
        objectCount_ += static_cast<std::size_t>(copies);
        // A count of 0 still charges the text once through max(1, copies), although it adds
        // nothing to the object count.
        expandedBytes_ += TextSize(v, false) * static_cast<std::size_t>(std::max(1, copies));
        if (objectCount_ > static_cast<std::size_t>(kMaxSceneObjects)) {
            Fail(path, "",
                 "the scene would build more than " + std::to_string(kMaxSceneObjects) +
                     " objects (repetitions and templates multiply them)");
        } else if (expandedBytes_ > kMaxExpandedBytes) {
            Fail(path, "",
                 "the scene would be more than " + std::to_string(kMaxExpandedBytes / (1024 * 1024)) +
                     " MB with every copy written out (repetitions and templates multiply it)");
        } else {
            return true;
        }
        // Ends building for the rest of the load: Build returns at its start and the repetition
        // loop stops. This also keeps the same limit from being reported again for later objects.
        overBudget_ = true;
        return false;
    }

    // Handles what comes before an object exists: depth, name length, template, repetition and
    // budget. BuildOne then creates the object and calls back here for each child with depth + 1,
    // so the depth limit bounds the recursion of both.
    void Build(const Value& raw, ObjectId parent, const std::string& parentPath, int depth) {
        if (overBudget_) return;
        if (depth >= kMaxObjectDepth) {
            Fail(parentPath, "children",
                 "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return;
        }
        if (!raw.IsObject()) {
            Fail(parentPath, "children", std::string("expected an object, found ") + raw.KindName());
            return;
        }
        std::string name = "?";
        if (const Value* n = raw.Find("name"); n && n->IsString()) name = n->AsString();
        if (name.size() > kMaxNameBytes) {
            Fail(parentPath, "name",
                 "a name has at most " + std::to_string(kMaxNameBytes) + " bytes, this one " +
                     std::to_string(name.size()));
            return;
        }
        std::string here = parentPath.empty() ? name : parentPath + "/" + name;
        Value v = Expand(raw, here, 0);
        const Value* rep = v.Find("repeat");
        if (!rep) {
            if (Charge(here, 1, v)) BuildOne(v, parent, parentPath, depth, name, {});
            return;
        }
        // Repetition: n copies along a row, a grid or a path, named with a counter ("Spot{i}").
        const Value* count = rep->Find("count");
        // The bounds are tested on the number as read, so the cast to int below is in range. A
        // count of 0 is valid and builds nothing.
        if (!rep->IsObject() || !count || !count->IsInteger() || count->AsNumber() < 0 ||
            count->AsNumber() > kMaxRepeatCount) {
            Fail(here, "repeat",
                 "expected {\"count\": n (0.." + std::to_string(kMaxRepeatCount) +
                     "), \"step\": [dx, dy]} or with \"path\"");
            return;
        }
        CheckKeys(*rep, {"count", "step", "start", "columns", "rowStep", "path"}, here, "repeat");
        int n = static_cast<int>(count->AsNumber());
        // Read returns false both for a missing key and for a bad value, so Find is asked first to
        // tell them apart. Missing keys keep the defaults: the counter starts at 1 and there is a
        // single row.
        int start = 1, columns = 0;
        bool bad = (rep->Find("start") && !Read(*rep, "start", start, here, "repeat")) ||
                   (rep->Find("columns") && !Read(*rep, "columns", columns, here, "repeat"));
        if (!bad && columns < 0) {
            Fail(here, "repeat.columns", "expected 0 (one row) or more columns");
            bad = true;
        }
        // Computed in long long, as the sum could overflow an int. With a 32-bit int, start
        // 2147483640 and count 8 end exactly at 2147483647 and pass; count 9 is refused. After
        // this check `start + k` in the loop cannot overflow.
        if (!bad && static_cast<long long>(start) + n - 1 > INT_MAX) {
            Fail(here, "repeat.start", "the counter would pass " + std::to_string(INT_MAX));
            bad = true;
        }
        if (bad || !Charge(here, n, v)) return;
        Vec3 step, rowStep;
        FieldContext& ctx = *this;
        if (const Value* s = rep->Find("step"); s && !FieldCodec<Vec3>::Read(step, *s, ctx))
            Fail(here, "repeat.step", error);
        if (const Value* s = rep->Find("rowStep"); s && !FieldCodec<Vec3>::Read(rowStep, *s, ctx))
            Fail(here, "repeat.rowStep", error);
        std::vector<Vec3> pathPoints;
        if (const Value* p = rep->Find("path");
            p && !FieldCodec<std::vector<Vec3>>::Read(pathPoints, *p, ctx))
            Fail(here, "repeat.path", error);
        Vec3 base;
        // The result is ignored on purpose: BuildOne reads the same key again and reports a bad
        // position for the copies it builds.
        if (const Value* p = v.Find("position")) FieldCodec<Vec3>::Read(base, *p, ctx);
        for (int k = 0; k < n && !overBudget_; ++k) {
            Vec3 at;
            // Two or more points make a path, which then replaces position, step and columns. With
            // count 5 the fractions are 0, 0.25, 0.5, 0.75 and 1, so both ends get a copy; a
            // single copy sits at the start, which also avoids dividing by zero.
            if (pathPoints.size() >= 2) {
                at = PointAlong(pathPoints, n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f);
            } else if (columns > 0) {
                // Fills row by row. With 3 columns, copy k = 4 has 4 % 3 = 1 and 4 / 3 = 1, so it
                // stands at base + step + rowStep.
                at =
                    base + step * static_cast<float>(k % columns) + rowStep * static_cast<float>(k / columns);
            } else {
                at = base + step * static_cast<float>(k);
            }
            std::string copyName = name;
            std::string counter = std::to_string(start + k);
            // Only the first "{i}" is replaced; a name without one gets the counter at its end.
            // For counter 2, "Spot{i}Left" becomes "Spot2Left" and "Spot" becomes "Spot2".
            if (auto pos = copyName.find("{i}"); pos != std::string::npos)
                copyName.replace(pos, 3, counter);
            else
                copyName += counter;
            BuildOne(v, parent, parentPath, depth, copyName, at);
        }
    }

    // Finds the point at fraction t of the line's whole length, so copies are spaced evenly by
    // distance and not by segment. For (0,0), (3,0), (3,1) the length is 4: t = 0.5 wants 2 and
    // gives (2,0), while t = 0.875 wants 3.5, takes off 3 and gives (3,0.5).
    static Vec3 PointAlong(const std::vector<Vec3>& pts, float t) {
        float total = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) total += Length(pts[i] - pts[i - 1]);
        float want = total * t;
        for (std::size_t i = 1; i < pts.size(); ++i) {
            // The last segment is accepted whatever is left over, and the fraction is capped at 1,
            // so rounding cannot run past the end. A segment of length 0, from two equal points,
            // uses fraction 0 instead of dividing by it.
            float seg = Length(pts[i] - pts[i - 1]);
            if (want <= seg || i + 1 == pts.size())
                return Lerp(pts[i - 1], pts[i], seg > 0 ? std::min(1.0f, want / seg) : 0);
            want -= seg;
        }
        return pts.back();
    }

    template <class T>
    bool Read(const Value& parentObj, const char* key, T& out, const std::string& path,
              const std::string& part) {
        // True only when the key was there and read well. A missing key is no error and leaves
        // `out` alone, which is how the defaults of the part structs come through. A bad value is
        // reported here under "part.key", so callers need not check the result just for errors.
        const Value* x = parentObj.Find(key);
        if (!x) return false;
        error.clear();
        if (!FieldCodec<T>::Read(out, *x, *this)) {
            Fail(path, part.empty() ? key : part + "." + key, error);
            return false;
        }
        return true;
    }

    void CheckKeys(const Value& v, std::initializer_list<const char*> keys, const std::string& path,
                   const std::string& part) {
        if (!v.IsObject()) {
            Fail(path, part, std::string("expected an object, found ") + v.KindName());
            return;
        }
        for (const auto& [k, x] : v.AsObject()) {
            // "comment" is accepted in each part checked here, so notes can be left in the scene
            // file without being listed by the callers.
            bool known = k == "comment";
            for (const char* want : keys) known = known || k == want;
            if (!known) Fail(path, part + "." + k, "unknown key");
        }
    }

    void CheckResource(std::string_view kind, const std::string& name, const std::string& path,
                       const std::string& field) {
        // An empty name means that no resource is wanted. Without a resourceKnown callback the
        // names go unchecked, so a scene can be loaded with no manifest at hand.
        if (name.empty() || !options_.resourceKnown) return;
        if (!options_.resourceKnown(kind, name))
            Fail(path, field, std::string(kind) + " '" + name + "' is not in the manifest");
    }

    void BuildOne(const Value& v, ObjectId parent, const std::string& parentPath, int depth,
                  const std::string& name, std::optional<Vec3> positionOverride) {
        // Uses the final name of the copy, so these messages say "Spot3" where those from Build
        // show the name as written, with its "{i}".
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        for (const auto& [k, x] : v.AsObject())
            if (!kObjectKeys.count(k)) Fail(path, k, "unknown key on an object");
        if (const Value* n = v.Find("name"); !n || !n->IsString() || n->AsString().empty())
            Fail(path, "name", "every object needs a non-empty name");

        // The object is created even after a naming error, so its parts and children are checked
        // in the same load; Finish removes it again.
        Object& o = world_.Create(name, parent);
        ObjectId id = o.id();
        if (!parent) created_.push_back(id);
        Read(v, "tag", o.tag, path, "");
        Read(v, "layer", o.layer, path, "");
        Read(v, "size", o.size, path, "");
        Vec3 p;
        if (Read(v, "position", p, path, "")) o.SetLocalPosition(p);
        // Comes after the "position" key so that the place of a repeated copy wins. The base
        // position is already part of it, except on a path, whose points are used as they are.
        if (positionOverride) o.SetLocalPosition(*positionOverride);
        // A single number scales x and y and keeps z at 1. A list of two does the same, with z set
        // to 1 whatever the vec3 reader put there.
        if (const Value* s = v.Find("scale")) {
            if (float k; s->IsNumber()) {
                if (Read(v, "scale", k, path, "")) o.SetLocalScale({k, k, 1});
            } else {
                Vec3 sc{1, 1, 1};
                if (Read(v, "scale", sc, path, "")) {
                    if (s->AsArray().size() == 2) sc.z = 1;
                    o.SetLocalScale(sc);
                }
            }
        }
        // A single number turns the object around z, the usual case in a flat scene; a list gives
        // all three angles.
        if (const Value* r = v.Find("rotation")) {
            if (float z; r->IsNumber()) {
                if (Read(v, "rotation", z, path, "")) o.SetLocalRotation({0, 0, z});
            } else {
                Vec3 rot;
                if (Read(v, "rotation", rot, path, "")) o.SetLocalRotation(rot);
            }
        }
        // Must come before the canvas test below, which looks at the part this call creates.
        ReadParts(v, o, path);
        if (o.canvas && !parent) {
            // A screen canvas: children are laid out in reference pixels around the screen centre.
            o.SetLocalPosition({0, 0, 0});
            // Replaces any position and scale from the file, and a repetition's place too. A child
            // at x = kPixelsPerUnit thus lands one world unit from the centre. A canvas with a
            // parent keeps its own transform.
            o.SetLocalScale({1 / kPixelsPerUnit, 1 / kPixelsPerUnit, 1});
        }
        bool active = true;
        Read(v, "active", active, path, "");

        if (const Value* comps = v.Find("components")) {
            if (!comps->IsArray()) {
                Fail(path, "components", "expected a list");
            } else {
                for (const Value& c : comps->AsArray()) AddComponent(*world_.Get(id), c, path);
            }
        }
        if (const Value* kids = v.Find("children")) {
            if (!kids->IsArray())
                Fail(path, "children", "expected a list");
            else
                for (const Value& k : kids->AsArray()) Build(k, id, path, depth + 1);
        }
        // Deactivate last, so children know their parent is inactive from the start.
        world_.Get(id)->SetActive(active);
    }

    void AddComponent(Object& o, const Value& c, const std::string& path) {
        const Value* type = c.Find("type");
        if (!c.IsObject() || !type || !type->IsString()) {
            Fail(path, "components", "each component is an object with a \"type\"");
            return;
        }
        const ComponentType* info = Registry::Global().Find(type->AsString());
        if (!info) {
            Fail(path, "components", "unknown component type '" + type->AsString() + "'");
            return;
        }
        auto comp = info->make();
        Component* raw = comp.get();
        bool enabled = true;
        if (const Value* e = c.Find("enabled")) {
            if (e->IsBool())
                enabled = e->AsBool();
            else
                Fail(path, info->name + ".enabled", "expected true or false");
        }
        // Set before the component is attached, so the object never holds it in the wrong state.
        // "enabled" is handled here and not in the second pass because it belongs to the base
        // class and is not among the registered fields.
        raw->SetEnabled(enabled);
        // Ownership passes to the object here; `raw` stays only to read the component's id for the
        // pending fields below.
        o.AddComponent(std::move(comp));
        for (const auto& [k, val] : c.AsObject()) {
            if (k == "type" || k == "enabled" || k == "comment") continue;
            const FieldInfo* f = info->Field(k);
            if (!f) {
                Fail(path, info->name + "." + k, "component " + info->name + " has no such field");
                continue;
            }
            // Only the field's name is checked now. Its value may name an object further down the
            // file, so reading it waits for the second pass.
            fields_.push_back({raw->id(), f, info, val});
        }
    }

    // Each part is filled in a local that starts from its struct's defaults and is then stored
    // whole, so keys left out keep those defaults. A part missing from the file is not added to
    // the object. Bad keys and values are reported, and the remaining keys are still read.
    void ReadParts(const Value& v, Object& o, const std::string& path) {
        if (const Value* s = v.Find("sprite")) {
            CheckKeys(*s, {"resource", "color", "order", "enabled", "flipX", "size", "mask"}, path, "sprite");
            Sprite sp;
            Read(*s, "resource", sp.resource, path, "sprite");
            Read(*s, "color", sp.color, path, "sprite");
            Read(*s, "order", sp.sortingOrder, path, "sprite");
            Read(*s, "enabled", sp.enabled, path, "sprite");
            Read(*s, "flipX", sp.flipX, path, "sprite");
            Read(*s, "size", sp.size, path, "sprite");
            std::string mask;
            if (Read(*s, "mask", mask, path, "sprite")) {
                if (mask == "inside")
                    sp.maskInteraction = MaskInteraction::VisibleInsideMask;
                else if (mask == "outside")
                    sp.maskInteraction = MaskInteraction::VisibleOutsideMask;
                else if (mask != "none")
                    Fail(path, "sprite.mask", "expected \"inside\", \"outside\" or \"none\"");
            }
            CheckResource("sprite", sp.resource, path, "sprite.resource");
            o.sprite = sp;
        }
        if (const Value* s = v.Find("image")) {
            CheckKeys(*s,
                      {"resource", "color", "enabled", "raycast", "filled", "fill", "fillMethod",
                       "fillOrigin", "preserveAspect"},
                      path, "image");
            Image im;
            Read(*s, "resource", im.resource, path, "image");
            Read(*s, "color", im.color, path, "image");
            Read(*s, "enabled", im.enabled, path, "image");
            Read(*s, "raycast", im.raycastTarget, path, "image");
            Read(*s, "filled", im.filled, path, "image");
            // Giving an amount implies a filled image. It is read after "filled" and therefore
            // wins: {"filled": false, "fill": 0.3} ends up filled. "fillMethod" below has the same
            // effect.
            if (Read(*s, "fill", im.fillAmount, path, "image")) im.filled = true;
            Read(*s, "fillOrigin", im.fillOrigin, path, "image");
            Read(*s, "preserveAspect", im.preserveAspect, path, "image");
            std::string method;
            if (Read(*s, "fillMethod", method, path, "image")) {
                if (method == "horizontal")
                    im.fillMethod = FillMethod::Horizontal;
                else if (method == "vertical")
                    im.fillMethod = FillMethod::Vertical;
                else if (method == "radial")
                    im.fillMethod = FillMethod::Radial;
                else
                    Fail(path, "image.fillMethod", "expected \"horizontal\", \"vertical\" or \"radial\"");
                im.filled = true;
            }
            CheckResource("sprite", im.resource, path, "image.resource");
            o.image = im;
        }
        if (const Value* s = v.Find("text")) {
            CheckKeys(*s, {"text", "color", "size", "enabled", "align"}, path, "text");
            Text t;
            Read(*s, "text", t.text, path, "text");
            Read(*s, "color", t.color, path, "text");
            Read(*s, "size", t.fontSize, path, "text");
            Read(*s, "enabled", t.enabled, path, "text");
            std::string align;
            if (Read(*s, "align", align, path, "text"))
                t.align = align == "left" ? -1 : (align == "right" ? 1 : 0);
            o.text = t;
        }
        if (const Value* s = v.Find("button")) {
            CheckKeys(*s, {"interactable", "enabled", "onClick"}, path, "button");
            Button b;
            Read(*s, "interactable", b.interactable, path, "button");
            Read(*s, "enabled", b.enabled, path, "button");
            if (const Value* clicks = s->Find("onClick")) {
                if (!clicks->IsArray()) {
                    Fail(path, "button.onClick", "expected a list of {\"target\", \"call\", \"arg\"}");
                } else {
                    for (std::size_t i = 0; i < clicks->AsArray().size(); ++i) {
                        Binding bind;
                        if (ParseBinding(clicks->AsArray()[i], bind, path, "button.onClick")) {
                            // The index is the list's size before the push, that is, the place
                            // this binding is about to take. Bindings that fail to parse are not
                            // stored, so they leave no gap in the numbering.
                            bindings_.push_back({o.id(), b.onClick.size()});
                            b.onClick.push_back(bind);
                        }
                    }
                }
            }
            o.button = b;
        }
        if (const Value* s = v.Find("canvas")) {
            CheckKeys(*s, {"order"}, path, "canvas");
            Canvas c;
            Read(*s, "order", c.sortingOrder, path, "canvas");
            o.canvas = c;
        }
        if (const Value* s = v.Find("mask")) {
            CheckKeys(*s, {"resource", "enabled", "size"}, path, "mask");
            SpriteMask m;
            Read(*s, "resource", m.resource, path, "mask");
            Read(*s, "enabled", m.enabled, path, "mask");
            Read(*s, "size", m.size, path, "mask");
            CheckResource("sprite", m.resource, path, "mask.resource");
            o.mask = m;
        }
        if (const Value* s = v.Find("shape")) {
            CheckKeys(*s, {"type", "size", "center", "radius", "points", "trigger", "enabled"}, path,
                      "shape");
            Shape sh;
            std::string type = "box";
            Read(*s, "type", type, path, "shape");
            if (type == "box")
                sh.kind = ShapeKind::Box;
            else if (type == "circle")
                sh.kind = ShapeKind::Circle;
            else if (type == "polygon")
                sh.kind = ShapeKind::Polygon;
            else if (type == "box3d")
                sh.kind = ShapeKind::Box3D;
            else
                Fail(path, "shape.type", "expected \"box\", \"circle\", \"polygon\" or \"box3d\"");
            // Two numbers are read as a flat size with depth 1, so [2, 3] becomes {2, 3, 1}.
            // Anything else goes to the vec3 reader, which reports what it cannot take.
            if (const Value* sz = s->Find("size"); sz && sz->IsArray() && sz->AsArray().size() == 2) {
                Vec2 two;
                Read(*s, "size", two, path, "shape");
                sh.size = {two.x, two.y, 1};
            } else {
                Read(*s, "size", sh.size, path, "shape");
            }
            Read(*s, "center", sh.center, path, "shape");
            Read(*s, "radius", sh.radius, path, "shape");
            Read(*s, "points", sh.points, path, "shape");
            Read(*s, "trigger", sh.trigger, path, "shape");
            Read(*s, "enabled", sh.enabled, path, "shape");
            // Tested after the points were read, so a polygon with no "points" key is caught as
            // well.
            if (sh.kind == ShapeKind::Polygon && sh.points.size() < 3)
                Fail(path, "shape.points", "a polygon needs at least 3 points");
            o.AddShape(sh);
        }
        if (const Value* s = v.Find("body")) {
            CheckKeys(*s, {"gravityScale", "useGravity", "kinematic", "mass", "velocity"}, path, "body");
            RigidBody b;
            Read(*s, "gravityScale", b.gravityScale, path, "body");
            Read(*s, "useGravity", b.useGravity, path, "body");
            Read(*s, "kinematic", b.kinematic, path, "body");
            Read(*s, "mass", b.mass, path, "body");
            Read(*s, "velocity", b.velocity, path, "body");
            // Written as a negated comparison so that a NaN is refused too, which `b.mass <= 0`
            // would let through.
            if (!(b.mass > 0)) Fail(path, "body.mass", "must be above 0");
            o.body = b;
        }
        if (const Value* s = v.Find("sound")) {
            CheckKeys(*s, {"clip", "volume", "loop", "playOnAwake", "mute", "music"}, path, "sound");
            SoundSource snd;
            Read(*s, "clip", snd.clip, path, "sound");
            Read(*s, "volume", snd.volume, path, "sound");
            Read(*s, "loop", snd.loop, path, "sound");
            Read(*s, "playOnAwake", snd.playOnAwake, path, "sound");
            Read(*s, "mute", snd.mute, path, "sound");
            Read(*s, "music", snd.music, path, "sound");
            CheckResource("sound", snd.clip, path, "sound.clip");
            o.sound = snd;
        }
        if (const Value* s = v.Find("particles")) {
            CheckKeys(*s, {"effect", "playOnAwake", "loop", "duration", "color"}, path, "particles");
            ParticleEffect pe;
            Read(*s, "effect", pe.effect, path, "particles");
            Read(*s, "playOnAwake", pe.playOnAwake, path, "particles");
            Read(*s, "loop", pe.loop, path, "particles");
            Read(*s, "duration", pe.duration, path, "particles");
            Read(*s, "color", pe.color, path, "particles");
            CheckResource("particles", pe.effect, path, "particles.effect");
            o.particles = pe;
        }
        if (const Value* s = v.Find("scroll")) {
            CheckKeys(*s, {"enabled", "horizontal", "vertical", "content", "min", "max"}, path, "scroll");
            ScrollView sv;
            Read(*s, "enabled", sv.enabled, path, "scroll");
            Read(*s, "horizontal", sv.horizontal, path, "scroll");
            Read(*s, "vertical", sv.vertical, path, "scroll");
            Read(*s, "content", sv.contentPath, path, "scroll");
            Read(*s, "min", sv.contentMin, path, "scroll");
            Read(*s, "max", sv.contentMax, path, "scroll");
            o.scroll = sv;
            // Queued by id for the second pass; an empty path means that the view has no content
            // to look up.
            if (!sv.contentPath.empty()) scrolls_.push_back(o.id());
        }
    }

    bool ParseBinding(const Value& b, Binding& out, const std::string& path, const std::string& field) {
        if (!b.IsObject()) {
            Fail(path, field,
                 "a binding is {\"target\": path, \"call\": \"Component.Operation\", \"arg\": n}");
            return false;
        }
        const Value* call = b.Find("call");
        if (!call || !call->IsString() || call->AsString().find('.') == std::string::npos) {
            Fail(path, field, "a binding needs \"call\": \"Component.Operation\"");
            return false;
        }
        const std::string& c = call->AsString();
        // Splits at the first dot: "BabyBath.SoapBack" gives component "BabyBath" and operation
        // "SoapBack". Whether they exist is checked later, in CheckBinding, when the target is
        // known.
        out.component = c.substr(0, c.find('.'));
        out.operation = c.substr(c.find('.') + 1);
        // Without a "target" the binding calls a component on the button's own object.
        out.path = path;
        if (const Value* t = b.Find("target")) {
            if (!t->IsString()) {
                Fail(path, field, "\"target\" is an object path");
                return false;
            }
            out.path = t->AsString();
        }
        if (const Value* a = b.Find("arg")) {
            // ReadInteger checks the range before the cast below. The text it leaves in `error` is
            // not used, as the message here already says what is expected.
            if (!a->IsInteger() || !FieldCodec<int>::ReadInteger(*a, *this)) {
                Fail(path, field, "\"arg\" is a 32-bit integer");
                return false;
            }
            out.hasArgument = true;
            out.argument = static_cast<int>(a->AsNumber());
        }
        return true;
    }

    void ResolveBinding(const PendingBinding& pb) {
        Object* owner = world_.Get(pb.owner);
        // Owner, button and index are checked again because the binding was queued by id and
        // position in the first pass, not by pointer.
        if (!owner || !owner->button || pb.index >= owner->button->onClick.size()) return;
        Binding& b = owner->button->onClick[pb.index];
        // The target must be set before CheckBinding, which starts from the id and uses the path
        // only in its messages.
        b.target = Resolve(b.path);
        CheckBinding(b, owner->Path(), "button.onClick");
    }

  public:
    /// Checks a binding's target, component and operation, with messages naming the object and field.
    void CheckBinding(Binding& b, const std::string& objectPath, const std::string& field) {
        // Each step relies on the one before, so the first failure returns and a binding gives one
        // message. The type must be registered before its operations can be asked for, and the
        // target must really carry such a component, or the binding would have nothing to call
        // when run.
        Object* target = world_.Get(b.target);
        if (!target) {
            Fail(objectPath, field, "binding target '" + b.path + "' does not exist");
            return;
        }
        const ComponentType* type = Registry::Global().Find(b.component);
        if (!type) {
            Fail(objectPath, field, "unknown component type '" + b.component + "'");
            return;
        }
        if (!Registry::Global().FindOn(*target, b.component)) {
            Fail(objectPath, field, "'" + b.path + "' has no component " + b.component);
            return;
        }
        const OperationInfo* op = type->Operation(b.operation);
        if (!op) {
            Fail(objectPath, field, b.component + " has no operation '" + b.operation + "'");
            return;
        }
        // `takesInt` comes from the overload of Op that registered the operation. A mismatch
        // either way is an error: a missing number would call it with a made-up value, and a
        // surplus one would be silently dropped.
        if (op->takesInt && !b.hasArgument)
            Fail(objectPath, field, b.component + "." + b.operation + " takes an integer \"arg\"");
        if (!op->takesInt && b.hasArgument)
            Fail(objectPath, field, b.component + "." + b.operation + " takes no argument");
    }

  private:
    World& world_;
    std::string file_;
    const SceneLoadOptions& options_;
    // Points into the scene document given to Run and stays null when the file has no templates.
    const Value::Object* templates_ = nullptr;
    // Null until the holder is created, after the scene's own objects.
    ObjectId templatesRoot_;
    std::vector<ObjectId> created_;
    std::vector<PendingField> fields_;
    std::vector<PendingBinding> bindings_;
    std::vector<ObjectId> scrolls_;
    std::vector<std::string> errors_;
    std::size_t unlisted_ = 0;  // mistakes past kMaxErrorsListed
    std::size_t objectCount_ = 0;
    std::size_t expandedBytes_ = 0;
    // Set only by Charge, which reports the limit at the same time, so the load is bound to fail
    // once this is true.
    bool overBudget_ = false;  // a limit was passed: build nothing more
};

}  // namespace

// `fileLabel` is only a label for messages; nothing is opened here. The document must stay alive
// for the call, as the loader keeps pointers and views into it.
SceneLoadResult LoadScene(World& world, const Value& doc, const std::string& fileLabel,
                          const SceneLoadOptions& options) {
    Loader loader(world, fileLabel, options);
    return loader.Run(doc);
}

}  // namespace cc
