// Scripts from any bytes, played against the runtime fixture scene's folder. Each input gets a fresh
// runtime and at most a few seconds of game frames; `dump` and `screenshot` lines are left out, so that
// no input writes files where it likes.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/driver/driver.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace {
constexpr int kFramesPerInput = 600;

std::string WithoutFileWrites(const std::string& script) {
    std::istringstream in(script);
    std::string out, line;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        if (cc::SplitScriptLine(line, words) && !words.empty() &&
            (words[0] == "dump" || words[0] == "screenshot"))
            line = "#";
        out += line + "\n";
    }
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string script = WithoutFileWrites(std::string(reinterpret_cast<const char*>(data), size));
    cc::RuntimeConfig config;
    config.root = CC_SOURCE_DIR;
    cc::Runtime rt(config);
    int frames = 0;
    cc::DriverHooks hooks;
    hooks.afterFrame = [&frames] { return ++frames < kFramesPerInput; };
    std::ostringstream out, err;
    cc::ScriptDriver driver(rt, hooks, out, err);
    std::istringstream in(script);
    int status = driver.Run(in, "fuzz.txt");
    if (status < 0 || status > 2) __builtin_trap();
    cc::TakeLogLines();  // the log keeps lines until asked; no input may leave them to the next
    return 0;
}
