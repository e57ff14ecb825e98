#pragma once
// Scene files: one JSON file per scene (docs/scene-format.md). Loading builds the objects into the world,
// or fails with messages that name file, object path and field and leaves the world as it was.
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

/// Reads and parses a JSON file; false with a message on a missing file or bad JSON.
bool ReadJsonFile(const std::string& path, Value& out, std::string& error);

/// Builds the scene described by `doc` into `world` and wakes it (Awake, OnEnable; Start comes with the
/// next frame). On any error nothing of it stays in the world.
SceneLoadResult LoadScene(World& world, const Value& doc, const std::string& fileLabel,
                          const SceneLoadOptions& options = {});

/// Name of the root that holds a scene's templates. Templates are active objects under this inactive root,
/// so copies of them start active; scene fields name a template as "@Name".
inline constexpr std::string_view kTemplatesRoot = "[templates]";

}  // namespace cc
