/*
 * Keeps the list of known scenes and carries out scene changes in two steps: a load call only
 * records a request, and EndOfFrame later acts on it, so the world is not torn down inside the
 * load call. A plain request and a background one have separate slots, and both end in Switch,
 * which reads the file if needed, clears the world and builds the new scene. LoadBuildList has to
 * succeed before scenes can be found by name or index. Failures go to the log and, once a file is
 * being read or built, to lastErrors_.
 */
#include "platform/scene/scene_manager.h"

#include <algorithm>
#include <filesystem>

#include "platform/log.h"
#include "platform/media/media.h"
#include "platform/runtime.h"

namespace cc {

namespace {
constexpr float kAsyncStep = 0.3f;  // a background load reaches 0.9 over three frames

/// Reads `file` only when, with every symbolic link resolved, it lies inside `folder`: a link in the
/// scenes folder must not hand the game a file from elsewhere. The resolved path is the one read.
bool ReadInside(const std::string& folder, const std::string& file, Value& doc, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code passed in, canonical reports a missing folder or file here instead of
    // throwing.
    std::error_code ec;
    fs::path dir = fs::canonical(folder, ec);
    if (ec) {
        error = folder + ": " + ec.message();
        return false;
    }
    fs::path target = fs::canonical(file, ec);
    if (ec) {
        error = file + ": " + ec.message();
        return false;
    }
    // Compares whole path components, not characters: for folder /g/scenes, the target
    // /g/scenes2/a.json differs at the last folder component and is refused, though its text
    // starts the same. A target equal to the folder itself is refused too.
    auto [d, t] = std::mismatch(dir.begin(), dir.end(), target.begin(), target.end());
    if (d != dir.end() || t == target.end()) {
        error = file + ": leads outside the scenes folder (to " + target.string() + ")";
        return false;
    }
    return ReadJsonFile(target.string(), doc, error);
}
}  // namespace

SceneManager::SceneManager(Runtime& runtime, std::string scenesDir)
    : runtime_(runtime), dir_(std::move(scenesDir)) {}

// Accepts an entry as a plain string or as an object with "name" and an optional "file". Entries
// gather in a local list, so any error leaves the previous build list in force.
bool SceneManager::LoadBuildList(std::string& error) {
    Value doc;
    if (!ReadJsonFile(dir_ + "/build.json", doc, error)) return false;
    const Value* scenes = doc.Find("scenes");
    if (!scenes || !scenes->IsArray()) {
        error = dir_ + "/build.json: expected {\"scenes\": [...]}";
        return false;
    }
    std::vector<BuildEntry> list;
    for (std::size_t i = 0; i < scenes->AsArray().size(); ++i) {
        const Value& e = scenes->AsArray()[i];
        BuildEntry entry;
        if (e.IsString()) {
            entry.name = e.AsString();
        } else if (const Value* n = e.Find("name"); n && n->IsString()) {
            entry.name = n->AsString();
            if (const Value* f = e.Find("file"); f && f->IsString()) entry.file = f->AsString();
        } else {
            error = dir_ + "/build.json: entry " + std::to_string(i) + ": expected a scene name";
            return false;
        }
        // "Menu" becomes "Menu.json". This comes before the path check so that a file derived from
        // the name is checked too.
        if (entry.file.empty()) entry.file = entry.name + ".json";
        // Scene files live in the scenes folder: refuse paths that climb out of it.
        if (entry.file.find("..") != std::string::npos || (!entry.file.empty() && entry.file[0] == '/')) {
            error = dir_ + "/build.json: entry " + std::to_string(i) +
                    ": file must stay inside the scenes folder";
            return false;
        }
        // Names must be unique because IndexOf returns the first match; a second entry would be
        // unreachable by name.
        for (const auto& other : list)
            if (other.name == entry.name) {
                error = dir_ + "/build.json: scene '" + entry.name + "' is listed twice";
                return false;
            }
        list.push_back(std::move(entry));
    }
    build_ = std::move(list);
    return true;
}

bool SceneManager::ReadBuildEntry(const BuildEntry& e, Value& doc, std::string& error) const {
    return ReadInside(dir_, FileOf(e), doc, error);
}

int SceneManager::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        LogWarning("scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return LoadScene(index);
}

bool SceneManager::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(build_.size())) {
        LogWarning("no scene at build index " + std::to_string(index));
        return false;
    }
    // Overwrites any earlier plain request, so the last call in a frame wins.
    pending_ = Request{build_[index].name, FileOf(build_[index]), index, std::nullopt};
    return true;
}

bool SceneManager::LoadSceneFile(const std::string& path) {
    if (!std::filesystem::exists(path)) {
        LogWarning("scene file '" + path + "' does not exist");
        return false;
    }
    std::string stem = std::filesystem::path(path).stem().string();
    // Index -1 also tells Read to skip the scenes folder check.
    pending_ = Request{stem, path, -1, std::nullopt};
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    auto handle = std::make_shared<AsyncLoad>();
    int index = IndexOf(name);
    if (index < 0) {
        LogWarning("scene '" + std::string(name) + "' is not in the build list");
        return handle;  // never progresses: the caller's wait shows the problem instead of a crash
    }
    // Replaces any background load under way; its handle stops advancing and never becomes done.
    async_ = handle;
    asyncRequest_ = Request{build_[index].name, FileOf(build_[index]), index, std::nullopt};
    return handle;
}

void SceneManager::EndOfFrame() {
    if (pending_) {
        // A plain load wins over a background one, which is dropped with the file it read ahead.
        Request r = std::move(*pending_);
        // Slots are emptied before Switch runs, so a load requested during the switch, for
        // instance from onSceneChanged, survives until the next EndOfFrame.
        pending_.reset();
        async_.reset();
        asyncRequest_.reset();
        Switch(std::move(r));
        return;
    }
    if (!async_ || !asyncRequest_) return;
    // The file is read on the first pass and kept in the request. If that fails, the handle stays
    // at its current progress.
    if (!Read(*asyncRequest_)) {
        asyncRequest_.reset();
        return;
    }
    if (async_->progress < 0.9f) {
        // Progress goes 0.3, 0.6, 0.9; the clamp absorbs float rounding, so the test above stops
        // matching. Activation comes on the fourth call at the earliest.
        async_->progress = std::min(0.9f, async_->progress + kAsyncStep);
        return;
    }
    if (!async_->allowSceneActivation) return;
    Request r = std::move(*asyncRequest_);
    // Keeps the handle reachable after async_ is reset. It is marked done only if the switch
    // succeeds; otherwise it stays at 0.9.
    auto done = async_;
    asyncRequest_.reset();
    async_.reset();
    if (Switch(std::move(r))) {
        done->progress = 1.0f;
        done->isDone = true;
    }
}

bool SceneManager::Read(Request& r) {
    if (r.doc) return true;
    Value doc;
    std::string error;
    // Files of the build list must stay in the scenes folder; a file given by path (a test fixture) is
    // read where it is.
    bool ok = r.index >= 0 ? ReadInside(dir_, r.file, doc, error) : ReadJsonFile(r.file, doc, error);
    if (!ok) {
        LogWarning(error);
        lastErrors_ = {error};
        return false;
    }
    r.doc = std::move(doc);
    return true;
}

bool SceneManager::Switch(Request r) {
    // Reading comes before clearing, so an unreadable file leaves the current scene running.
    if (!Read(r)) return false;
    World& world = runtime_.world();
    world.ClearScene();
    // The cc:: is needed because the member functions named LoadScene hide the free one.
    SceneLoadResult result = cc::LoadScene(world, *r.doc, r.file, loadOptions);
    // Updated even when building failed, since the old scene has already been cleared by then.
    currentName_ = r.name;
    currentIndex_ = r.index;
    ++loadCount_;
    if (!result.ok) {
        lastErrors_ = result.errors;
        for (const auto& e : result.errors) LogWarning(e);
        return false;
    }
    lastErrors_.clear();
    // Sounds and effects that play when their scene starts.
    world.ForEach([&](Object& o) {
        // Also skips templates, which sit under an inactive root.
        if (!o.activeInHierarchy()) return;
        if (o.sound && o.sound->playOnAwake) runtime_.audio().Play(o);
        if (o.particles && o.particles->playOnAwake) runtime_.particles().Play(o);
    });
    if (onSceneChanged) onSceneChanged(currentName_);
    return true;
}

void SceneManager::ReleaseUnusedResources() {
    ++releaseCount_;
    if (onReleaseResources) onReleaseResources();
}

}  // namespace cc
