#pragma once
// The runtime's debug log. Lines carry no behaviour; the script driver can print those since its last look.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cc {

/// A developer line, as the game's own debug log writes them.
void Log(std::string_view line);
/// Something wrong in data or a request that was refused; also goes to stderr.
void LogWarning(std::string_view line);
/// Lines since the last call (the driver's `print log`).
std::vector<std::string> TakeLogLines();
/// Where lines go besides the buffer; the desktop build echoes them to stderr.
void SetLogEcho(std::function<void(std::string_view)> echo);

}  // namespace cc
