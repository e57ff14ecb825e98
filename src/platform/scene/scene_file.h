#pragma once
// Scene files: one JSON file per scene (docs/scene-format.md). Loading builds the objects into the world,
// or fails with messages that name file, object path and field and leaves the world as it was.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/value.h"
#include "platform/scene/world.h"

namespace cc {

struct SceneLoadOptions {
    /// Asked for every resource name the file uses ("sprite", "sound", "particles"); false is an error.
    /// Left empty, resource names are not checked.
    std::function<bool(std::string_view kind, std::string_view name)> resourceKnown;
};

struct SceneLoadResult {
    bool ok = false;
    std::vector<std::string> errors;  ///< "file: object 'A/B': field 'x': message"
    std::vector<ObjectId> roots;      ///< the scene's root objects, templates last
};

/// Limits of one scene (docs/scene-format.md). Repetitions and templates multiply what a file says, so
/// a short file could otherwise ask for billions of objects; past a limit loading fails with a message.
inline constexpr int kMaxObjectDepth = 64;      ///< levels of objects, a root being level 1
inline constexpr int kMaxSceneObjects = 10000;  ///< objects built, copies and templates included
inline constexpr int kMaxRepeatCount = 1000;    ///< copies one repetition makes
inline constexpr int kMaxTemplateChain = 8;     ///< templates that start from templates
inline constexpr std::size_t kMaxNameBytes = 200;
/// The scene's text as if every copy were written out in full (each copy counts its own keys).
inline constexpr std::size_t kMaxExpandedBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxErrorsListed = 50;  ///< further mistakes are counted, not listed

/// Reads and parses a JSON file of at most kMaxJsonFileBytes; false with a message on a missing file,
/// a file too large or bad JSON.
bool ReadJsonFile(const std::string& path, Value& out, std::string& error);

/// Builds the scene described by `doc` into `world` and wakes it (Awake, OnEnable; Start comes with the
/// next frame). On any error nothing of it stays in the world.
SceneLoadResult LoadScene(World& world, const Value& doc, const std::string& fileLabel,
                          const SceneLoadOptions& options = {});

/// Name of the root that holds a scene's templates. Templates are active objects under this inactive root,
/// so copies of them start active; scene fields name a template as "@Name".
inline constexpr std::string_view kTemplatesRoot = "[templates]";

}  // namespace cc
