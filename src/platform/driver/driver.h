#pragma once
// The script protocol (docs/script.md): one command a line drives the headless game, prints JSON values
// and checks expectations. Exit status: 0 every expect held, 1 one failed, 2 a script error.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/value.h"

namespace cc {

class Runtime;
class Object;

/// Limits of the protocol (docs/script.md): a script can neither exhaust memory nor the stack.
inline constexpr std::size_t kMaxScriptLineBytes = 8192;
inline constexpr int kMaxExpectDepth = 32;         ///< levels of lists and objects in an `expect` value
inline constexpr double kMaxScriptSeconds = 3600;  ///< `wait` and the command line's `--seconds`

/// What the driver needs from outside the runtime: the game's shared state and the front end.
struct DriverHooks {
    /// `gm FIELD`: a field of the game's shared state, or nullopt when there is none of that name.
    std::function<std::optional<Value>(const std::string& field)> gameField;
    /// `screenshot FILE`: renders the current frame to a PNG; false with a message when it cannot.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    /// Called after every frame the driver runs (the demo draws the window and keeps the pace here).
    /// Returning false stops the script (the window was closed).
    std::function<bool()> afterFrame;
};

class ScriptDriver {
  public:
    ScriptDriver(Runtime& runtime, DriverHooks hooks, std::ostream& out, std::ostream& err);

    /// Runs a whole script; `name` labels messages. Returns the exit status.
    int Run(std::istream& script, const std::string& name);
    int RunFile(const std::string& path);

    /// Evaluates a WHAT of the protocol ("key TotalCoins", "obj Canvas/Soap.position").
    bool Evaluate(const std::vector<std::string>& what, Value& out, std::string& error);
    /// Every object, component field, key and advert request as one JSON value.
    Value Dump();

  private:
    bool Execute(const std::vector<std::string>& words, std::string& error);
    bool Frames(long n);
    bool Tap(const std::string& path, std::string& error);
    bool Drag(const std::vector<std::string>& words, std::string& error);
    bool Expect(const std::vector<std::string>& words, std::string& error);
    bool Dump(const std::string& file, std::string& error);
    std::string rawLine_;                  // the line being run, for values taken as written
    std::vector<std::size_t> wordStarts_;  // where each of its words begins
    bool Call(const std::vector<std::string>& words, std::string& error);
    bool Load(const std::string& what, std::string& error);
    Object* Resolve(const std::string& path, std::string& error);
    Value ObjectValue(const Object& o);
    bool ScreenPoint(const Object& o, float& x, float& y, std::string& error);

    Runtime& rt_;
    DriverHooks hooks_;
    std::ostream& out_;
    std::ostream& err_;
    int line_ = 0;
    bool failed_ = false;
    bool stopped_ = false;
};

/// A number as scripts and the command line write it, one the game's 32-bit floats can hold: "nan",
/// "inf", "1e39" and trailing text are refused.
bool ParseScriptNumber(std::string_view text, double& out);
/// A seed: the decimal digits of an unsigned 64-bit number and nothing else ("-1" is refused, not
/// wrapped around).
bool ParseSeed(std::string_view text, std::uint64_t& out);

/// Splits a script line into words; double quotes keep spaces inside a word. False on an open quote.
/// `starts`, when given, receives where each word begins in the line.
bool SplitScriptLine(const std::string& line, std::vector<std::string>& words,
                     std::vector<std::size_t>* starts = nullptr);

}  // namespace cc
