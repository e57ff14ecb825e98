#pragma once
// The build list and scene changes. A load requested during a frame happens at its end (phase 7);
// a background load reports progress that stops at 0.9 until activation is allowed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/scene_file.h"

namespace cc {

class Runtime;

struct BuildEntry {
    std::string name;  ///< scene name, as the game loads it
    std::string file;  ///< path under the scenes folder
};

/// A background load in progress, polled by the loading screen.
struct AsyncLoad {
    float progress = 0;  ///< 0..0.9 while loading, 0.9 while waiting for activation, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
};

class SceneManager {
  public:
    SceneManager(Runtime& runtime, std::string scenesDir);

    /// Reads scenes/build.json. False with a message when it is missing or malformed.
    bool LoadBuildList(std::string& error);
    const std::vector<BuildEntry>& buildList() const { return build_; }
    /// Build index of a scene name, or -1.
    int IndexOf(std::string_view name) const;
    std::string FileOf(const BuildEntry& e) const { return dir_ + "/" + e.file; }
    /// Reads the scene file of a build-list entry. Refused when the file, once symbolic links are
    /// resolved, lies outside the scenes folder; false with a message naming the file.
    bool ReadBuildEntry(const BuildEntry& e, Value& doc, std::string& error) const;

    /// Requests a scene by name or build index; it replaces the current one at the end of the frame.
    /// False (and a log line) when the build list has no such scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int index);
    /// A scene file outside the build list (test fixtures); its build index reads -1.
    bool LoadSceneFile(const std::string& path);
    /// Starts loading in the background. The handle stays valid for the caller as long as it keeps it.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);

    const std::string& currentName() const { return currentName_; }
    int currentIndex() const { return currentIndex_; }
    /// Number of scene changes so far.
    int loadCount() const { return loadCount_; }

    /// Phase 7: advances a background load and carries out a requested change.
    void EndOfFrame();

    /// Drops cached resources no live object uses; the front end hooks in its caches.
    void ReleaseUnusedResources();
    std::function<void()> onReleaseResources;
    int releaseCount() const { return releaseCount_; }
    /// Told after every scene change, with the new scene's name.
    std::function<void(const std::string&)> onSceneChanged;
    /// Resource check used by loads (the validator and the front end set it from the manifests).
    SceneLoadOptions loadOptions;
    /// Messages of the last failed load.
    const std::vector<std::string>& lastErrors() const { return lastErrors_; }

  private:
    struct Request {
        std::string name;
        std::string file;
        int index = -1;
        /// The scene file once read (a background load reads it ahead); travels with its request, so a
        /// request that replaces this one can never be given this one's content.
        std::optional<Value> doc;
    };
    bool Read(Request& r);
    bool Switch(Request r);

    Runtime& runtime_;
    std::string dir_;
    std::vector<BuildEntry> build_;
    std::optional<Request> pending_;
    std::optional<Request> asyncRequest_;
    std::shared_ptr<AsyncLoad> async_;
    std::string currentName_;
    int currentIndex_ = -1;
    int loadCount_ = 0;
    int releaseCount_ = 0;
    std::vector<std::string> lastErrors_;
};

}  // namespace cc
