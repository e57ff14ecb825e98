// Scene files from any bytes: parse, build into a world, run a few frames, tear down. A bad file must be
// an error with a message, never a crash, a sanitizer report, a hang or a machine out of memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_file.h"

// The runtime's own components, so that inputs reach their fields instead of "unknown component type".
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    cc::RegisterRuntimeComponents(cc::Registry::Global());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    cc::Value doc;
    std::string error;
    if (!cc::Value::FromJson(text, doc, error)) return 0;
    cc::Runtime rt{cc::RuntimeConfig{}};
    cc::SceneLoadResult result = cc::LoadScene(rt.world(), doc, "fuzz.json");
    if (result.ok == !result.errors.empty()) __builtin_trap();  // success and messages never go together
    if (result.ok) {
        for (int i = 0; i < 3; ++i) rt.Step();
        (void)doc.ToJson();
    }
    cc::TakeLogLines();  // the log keeps lines until asked; no input may leave them to the next
    return 0;
}
