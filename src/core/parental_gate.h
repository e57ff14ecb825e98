#pragma once
// The grown-up gate: a number written in words ("forty-seven") to type on a keypad of digits, which a
// reading adult does in a few seconds and a child who cannot read yet cannot guess. Three wrong answers
// close it. It stands before every web address the game opens and before the grown-ups' corner.
//
//   InstallParentalGate(runtime);                 // every web address now asks first
//   AskGrownUp([] { LoadTheCorner(); });          // anything else behind the gate
//
// The gate is the scene "ParentalGate", built over whatever scene is showing and gone when answered.
#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace cc {
class Runtime;
}

namespace game {

class ParentalGate : public cc::Component {
  public:
    static constexpr int kTries = 3;
    static constexpr int kLowest = 21, kHighest = 99;  ///< two digits, never a round ten

    cc::ObjectRef Question;  ///< "Type the number: forty-seven"
    cc::ObjectRef Entry;     ///< the digits typed so far
    cc::ObjectRef TriesLeft;
    int answer = 0;  ///< the number asked for
    int tries = kTries;

    /// Opens with a new number; `then` runs once, after a right answer.
    void Ask(std::function<void()> then);
    void Digit(int d);
    void Erase();
    void Close();

  private:
    void NewNumber();
    void Show();
    std::string typed_;
    std::function<void()> then_;
};

/// Shows the gate over the current scene; `then` runs after a right answer, never after a wrong one or
/// a close. While a gate is open a second ask is ignored. False (logged) when the gate cannot be shown.
bool AskGrownUp(std::function<void()> then);

/// Puts the gate in front of the runtime's web service, so no address opens without it.
void InstallParentalGate(cc::Runtime& rt);

}  // namespace game
