// The three manifests from any bytes. The input holds ui.json, sprites.json and sounds.json in that order,
// separated by lines of "----"; a part left out is a small valid manifest, so each can be reached alone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/sdl/manifest.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Dir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("cc_manifest_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d / "sounds");
        std::ofstream(d / "sounds" / "pop.ogg") << "x";
        return d;
    }();
    return dir;
}

void Write(const char* name, std::string_view text) {
    std::ofstream(Dir() / name, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3] = {R"({"palette": {"pink": "#ffb3c7"}})", R"({"sprites": {}})",
                                 R"({"sounds": {"pop": {"file": "sounds/pop.ogg", "length": 0.1}}})"};
    constexpr std::string_view kSeparator = "\n----\n";
    for (int i = 0; i < 3 && !in.empty(); ++i) {
        std::size_t end = in.find(kSeparator);
        parts[i] = in.substr(0, end);
        in = end == std::string_view::npos ? std::string_view() : in.substr(end + kSeparator.size());
    }
    Write("ui.json", parts[0]);
    Write("sprites.json", parts[1]);
    Write("sounds.json", parts[2]);
    cc::art::Manifests m;
    std::string error;
    bool ok = m.Load(Dir().string(), error);
    if (ok == !error.empty()) __builtin_trap();  // success and a message never go together
    if (ok)
        for (const auto& [name, drawing] : m.sprites())
            if (!m.Known("sprite", name) || drawing.layers.empty() && drawing.png.empty()) __builtin_trap();
    return 0;
}
