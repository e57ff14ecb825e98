/*
 * Turns the achievements JSON into checked records and offers small helpers for showing them.
 * LoadAchievementList reads the file and hands the document to ReadAchievementList, which walks
 * the entries with an EntryReader and gathers every mistake as a line of text instead of stopping
 * at the first. The result is all or nothing: one mistake and the caller's list stays as it was.
 * Names of sprites and scenes are tested through callbacks, which RunningGameChecks builds from
 * the current runtime; a callback left empty skips its test, so the list can also be read with no
 * game running.
 */
#include "achievements/achievement_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/keys.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"

namespace game {

// "*" stands for every scene. An achievement with no reward screens matches none.
bool Achievement::CountsRewardScreenOf(std::string_view scene) const {
    return std::any_of(rewardScreens.begin(), rewardScreens.end(),
                       [&](const std::string& s) { return s == "*" || s == scene; });
}

namespace {

constexpr const char* kFile = "assets/achievements.json";

// 'field', built by appending: GCC 12 at -O3 reports a false overlap in "'" + std::string(...).
std::string Quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q += '\'';
    q += text;
    q += '\'';
    return q;
}

// Reads one entry, adding a line to `errors` for every mistake.
class EntryReader {
  public:
    // Keeps references to the entry and the error list, so both must outlive the reader; `where`
    // is the prefix of each message.
    EntryReader(const cc::Value& v, std::string where, std::vector<std::string>& errors)
        : v_(v), where_(std::move(where)), errors_(errors) {}

    void Fail(const std::string& what) { errors_.push_back(where_ + ": " + what); }

    // Returns an empty text both for a missing field and for a wrong one. Callers test for empty
    // to avoid a second message about the same mistake.
    std::string Text(const char* field, bool required) {
        const cc::Value* f = v_.Find(field);
        if (!f) {
            if (required) Fail(Quoted(field) + " is missing");
            return {};
        }
        if (!f->IsString() || (required && f->AsString().empty())) {
            Fail(Quoted(field) + " must be a non-empty text");
            return {};
        }
        return f->AsString();
    }

    // A finite number above 0 (a target of 0 would be complete before any progress, and fill 1/0).
    float Positive(const cc::Value* f, const std::string& field, float fallback) {
        // A missing field is no mistake here, so a caller that requires it must report that
        // itself.
        if (!f) return fallback;
        // Finiteness is tested after narrowing to float: 1e39 is finite as a double but infinite
        // as a float.
        if (!f->IsNumber() || !std::isfinite(static_cast<float>(f->AsNumber())) || f->AsNumber() <= 0) {
            Fail(Quoted(field) + " must be a number above 0, found " + f->ToJson());
            return fallback;
        }
        return static_cast<float>(f->AsNumber());
    }

    const cc::Value& value() const { return v_; }

  private:
    const cc::Value& v_;
    std::string where_;
    std::vector<std::string>& errors_;
};

// "comment" is accepted but never read, so authors can leave notes in an entry. A new field must
// be added here too, or it is reported as unknown.
const std::set<std::string_view> kFields = {
    "Key",          "Name",           "Description", "IconIncomplete", "IconComplete",
    "RewardPoints", "TargetProgress", "reportedBy",  "comment"};

}  // namespace

// Appends to `errors` and replaces `out` only on success.
bool ReadAchievementList(const cc::Value& doc, const std::string& label, std::vector<Achievement>& out,
                         std::vector<std::string>& errors, const AchievementChecks& checks) {
    // The caller's list may already hold errors, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = errors.size();
    const cc::Value* list = doc.IsObject() ? doc.Find("achievements") : nullptr;
    if (!list || !list->IsArray()) {
        errors.push_back(label + ": expected an object with a list 'achievements'");
        return false;
    }
    if (list->AsArray().size() > kMaxAchievements) {
        errors.push_back(label + ": " + std::to_string(list->AsArray().size()) + " achievements; at most " +
                         std::to_string(kMaxAchievements) + " are allowed");
        return false;
    }
    std::vector<Achievement> read;
    std::set<std::string> storeKeys;  // every key the list writes, so no two achievements share one
    for (std::size_t i = 0; i < list->AsArray().size(); ++i) {
        const cc::Value& v = list->AsArray()[i];
        EntryReader r(v, label + ": achievement " + std::to_string(i), errors);
        if (!v.IsObject()) {
            r.Fail("expected an object");
            continue;
        }
        for (const auto& [field, value] : v.AsObject())
            if (!kFields.count(field)) r.Fail("unknown field '" + field + "'");
        Achievement a;
        a.Key = r.Text("Key", true);
        a.Name = r.Text("Name", true);
        a.Description = r.Text("Description", false);
        a.IconIncomplete = r.Text("IconIncomplete", true);
        a.IconComplete = r.Text("IconComplete", true);
        // An empty name was already reported by Text, so it is passed over.
        for (const std::string* sprite : {&a.IconIncomplete, &a.IconComplete})
            if (!sprite->empty() && checks.spriteKnown && !checks.spriteKnown(*sprite))
                r.Fail("the icon '" + *sprite + "' is no sprite");
        if (const cc::Value* points = v.Find("RewardPoints")) {
            // The limit of 1e9 keeps the cast below within a 32-bit int, whose largest value is
            // 2147483647.
            if (!points->IsInteger() || points->AsNumber() < 0 || points->AsNumber() > 1e9)
                r.Fail("'RewardPoints' must be a whole number from 0, found " + points->ToJson());
            else
                a.RewardPoints = static_cast<int>(points->AsNumber());
        }
        // Positive would quietly use its fallback of 1, so the missing required field is reported
        // separately.
        if (!v.Find("TargetProgress")) r.Fail("'TargetProgress' is missing");
        a.TargetProgress = r.Positive(v.Find("TargetProgress"), "TargetProgress", 1);
        if (const cc::Value* by = v.Find("reportedBy")) {
            const cc::Value* screens = by->IsObject() ? by->Find("rewardScreens") : nullptr;
            if (!screens || !screens->IsArray()) {
                r.Fail("'reportedBy' must be an object with a list 'rewardScreens'");
            } else {
                for (const cc::Value& s : screens->AsArray()) {
                    if (!s.IsString() || s.AsString().empty()) {
                        r.Fail("'reportedBy.rewardScreens' holds " + s.ToJson() + ", not a scene name");
                        continue;
                    }
                    if (s.AsString() != "*" && checks.sceneKnown && !checks.sceneKnown(s.AsString()))
                        r.Fail("'reportedBy.rewardScreens' names '" + s.AsString() +
                               "', which is not in the build list");
                    // A name that failed the build list test is added as well; this does no harm,
                    // since its error already rejects the whole list.
                    a.rewardScreens.push_back(s.AsString());
                }
            }
            // Read even when 'rewardScreens' was wrong, so one pass shows all the mistakes in the
            // object.
            if (by->IsObject()) {
                a.progressPerReward = r.Positive(by->Find("progress"), "reportedBy.progress", 1);
                for (const auto& [field, value] : by->AsObject())
                    if (field != "rewardScreens" && field != "progress")
                        r.Fail("unknown field 'reportedBy." + field + "'");
            }
        }
        // Entries without a key or name are left out, or two blank ones would also be reported as
        // sharing store keys.
        if (!a.Key.empty() && !a.Name.empty()) {
            // The claimed key is built from Name and the other two from Key, so two achievements
            // with different keys but the same name still collide.
            const std::string written[] = {a.Key, a.Key + keys::kAchievementNoticeSuffix,
                                           keys::kAchievementClaimedPrefix + a.Name};
            for (const std::string& key : written)
                if (!storeKeys.insert(key).second)
                    r.Fail("the store key '" + key + "' is already used by an earlier achievement");
        }
        // Kept even if it had mistakes: the final error count decides whether any of the list is
        // used.
        read.push_back(std::move(a));
    }
    if (errors.size() != before) return false;
    out = std::move(read);
    return true;
}

bool LoadAchievementList(const std::string& root, std::vector<Achievement>& out,
                         std::vector<std::string>& errors, const AchievementChecks& checks) {
    cc::Value doc;
    std::string error;
    if (!cc::ReadJsonFile(root + "/" + kFile, doc, error)) {
        errors.push_back(error);
        return false;
    }
    return ReadAchievementList(doc, kFile, out, errors, checks);
}

AchievementChecks RunningGameChecks() {
    AchievementChecks checks;
    cc::Runtime* rt = cc::Runtime::Current();
    // With no runtime both callbacks stay empty, and every sprite and scene name is accepted.
    if (!rt) return checks;
    // The callback holds its own copy of the function, so a later change to loadOptions does not
    // reach it.
    if (auto known = rt->scenes().loadOptions.resourceKnown)
        checks.spriteKnown = [known](std::string_view sprite) { return known("sprite", sprite); };
    std::string error;
    // Asking for the checks may load the build list as a side effect, when the scene manager has
    // none yet.
    if (rt->scenes().buildList().empty() && !rt->scenes().LoadBuildList(error)) {
        checks.sceneKnown = [error](std::string_view) { return false; };  // every name fails, with the cause
        cc::LogWarning("achievements: " + error);
    } else {
        // Holds a plain pointer to the runtime, so these checks must not be used after it is gone.
        checks.sceneKnown = [rt](std::string_view scene) { return rt->scenes().IndexOf(scene) >= 0; };
    }
    return checks;
}

std::string NumberText(float v) {
    // Seven significant digits: what a 32-bit float holds, so 0.1f shows as "0.1".
    char buf[32];
    // %g drops trailing zeros, so 5 shows as "5", and it turns to exponent form from ten million,
    // which shows as "1e+07". The longest result is well under the 32 bytes.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Does nothing if the label's object is gone or has no text part, so callers need not test first.
void ShowText(const cc::ObjectRef& label, const std::string& text) {
    if (cc::Object* o = label.get(); o && o->text) o->text->text = text;
}

}  // namespace game
