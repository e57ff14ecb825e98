/*
 * Owns the single GameManager and lets its fields be read by name. Instance creates the object on
 * demand, ResetForNewRun discards it together with the adverts' run state, and GameManagerField
 * looks a name up in tables of member pointers applied to the current instance.
 */
#include "core/game_manager.h"

#include <memory>

#include "ads/adverts.h"

namespace game {
namespace {
// A function-local static is built on first use, so the slot is ready even when called during
// static initialisation.
std::unique_ptr<GameManager>& Slot() {
    static std::unique_ptr<GameManager> instance;
    return instance;
}
}  // namespace

GameManager& GameManager::Instance() {
    auto& slot = Slot();
    // The constructor is private, so std::make_unique could not reach it; a member function may
    // use new directly.
    if (!slot) slot.reset(new GameManager());
    return *slot;
}

void GameManager::ResetForNewRun() {
    // This destroys the object, and the next Instance call builds a new one. A reference kept from
    // before the reset dangles, so fetch the instance again afterwards.
    Slot().reset();
    ads::ForgetRunState();
}

}  // namespace game

namespace game {

std::optional<cc::Value> GameManagerField(const std::string& name) {
    GameManager& g = GameManager::Instance();
    struct IntField {
        const char* name;
        int GameManager::*member;
    };
    struct BoolField {
        const char* name;
        bool GameManager::*member;
    };
    // Member pointers name a field and not an address in one object, so these static tables stay
    // valid after a reset. A new field has to be added here to be readable by name.
    static const IntField kInts[] = {
        {"CoinCounter", &GameManager::CoinCounter},
        {"SceneCounter", &GameManager::SceneCounter},
        {"suitno", &GameManager::suitno},
        {"Dryno", &GameManager::Dryno},
        {"Pinno", &GameManager::Pinno},
        {"Soapcounter", &GameManager::Soapcounter},
        {"cashamount", &GameManager::cashamount},
        {"cash1amount", &GameManager::cash1amount},
        {"cash2amount", &GameManager::cash2amount},
        {"cash3amount", &GameManager::cash3amount},
        {"Cuttingcounter", &GameManager::Cuttingcounter},
        {"Cutting2counter", &GameManager::Cutting2counter},
        {"Slice", &GameManager::Slice},
        {"AppleSlice", &GameManager::AppleSlice},
        {"VegCount", &GameManager::VegCount},
        {"ColorNumberNew", &GameManager::ColorNumberNew},
        {"SelectedDraw", &GameManager::SelectedDraw},
        {"Stcikno", &GameManager::Stcikno},
        {"Gift_Score", &GameManager::Gift_Score},
        {"HurdlesNo", &GameManager::HurdlesNo},
        {"GroceryCounter", &GameManager::GroceryCounter},
        {"CookingNo", &GameManager::CookingNo},
        {"LastFeed", &GameManager::LastFeed},
        {"showercounter", &GameManager::showercounter},
        {"bagint", &GameManager::bagint},
        {"btnindex", &GameManager::btnindex},
    };
    static const BoolField kBools[] = {
        {"SoundOn", &GameManager::SoundOn},
        {"CHeckForPanels", &GameManager::CHeckForPanels},
        {"feedcounter", &GameManager::feedcounter},
        {"pick1", &GameManager::pick1},
        {"pick2", &GameManager::pick2},
        {"pick3", &GameManager::pick3},
        {"pick4", &GameManager::pick4},
        {"pick5", &GameManager::pick5},
        {"pick6", &GameManager::pick6},
        {"SoupMakingIs", &GameManager::SoupMakingIs},
    };
    // The one string field is handled apart, since the tables hold only int and bool members.
    if (name == "ScenetoLoad") return cc::Value(g.ScenetoLoad);
    for (const auto& f : kInts)
        if (name == f.name) return cc::Value(g.*f.member);
    for (const auto& f : kBools)
        if (name == f.name) return cc::Value(g.*f.member);
    // An unknown name gives no value, which a caller can tell from a field that holds 0 or false.
    return std::nullopt;
}

}  // namespace game
