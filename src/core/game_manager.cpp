#include "core/game_manager.h"

#include <memory>

namespace game {
namespace {
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new GameManager());
    return *slot;
}

void GameManager::ResetForNewRun() { Slot().reset(); }

}  // namespace game
