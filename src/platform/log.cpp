/*
 * Collects log lines in one process-wide buffer that a take empties, and passes a line on to the
 * echo, if one is set, as it arrives.
 */
#include "platform/log.h"

#include <iostream>
#include <utility>

namespace cc {
namespace {
std::vector<std::string>& Buffer() {
    static std::vector<std::string> lines;
    return lines;
}
std::function<void(std::string_view)>& Echo() {
    static std::function<void(std::string_view)> echo;
    return echo;
}
constexpr std::size_t kMaxBufferedLines = 10000;  // a long demo without `print log` must not grow forever
}  // namespace

void Log(std::string_view line) {
    auto& b = Buffer();
    // At 10000 lines the oldest 5000 go at once, so the costly shift happens rarely and the newest
    // lines survive.
    if (b.size() >= kMaxBufferedLines) b.erase(b.begin(), b.begin() + kMaxBufferedLines / 2);
    b.emplace_back(line);
    if (Echo()) Echo()(line);
}

void LogWarning(std::string_view line) {
    std::cerr << "cradlecare: " << line << '\n';
    Log(line);
}

std::vector<std::string> TakeLogLines() {
    return std::exchange(Buffer(), {});
}

void SetLogEcho(std::function<void(std::string_view)> echo) {
    Echo() = std::move(echo);
}

}  // namespace cc
