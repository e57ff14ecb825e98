#pragma once
// The one in-memory state shared by every scene: the hub's choice for the loading screen, the sound
// switch, the scene counter, the reward screen's coins and the activities' scratch counters.
// It is never saved; every process starts with a fresh one.
#include <string>

namespace game {

class GameManager {
  public:
    /// The one instance, created with its initial values on first use.
    static GameManager& Instance();

    // Navigation and run state
    int CoinCounter = 0;
    bool SoundOn = true;
    int SceneCounter = 0;
    std::string ScenetoLoad = "MainMenu";
    bool CHeckForPanels = true;

    // Activity scratch fields
    int suitno = 0;
    int Dryno = 0;
    int Pinno = 0;
    int Soapcounter = 0;
    int cashamount = 0;
    int cash1amount = 0, cash2amount = 0, cash3amount = 0;
    int Cuttingcounter = 0;
    int Cutting2counter = 0;
    int Slice = 0;
    int AppleSlice = 0;
    int VegCount = 0;
    int ColorNumberNew = 0;
    int SelectedDraw = 0;
    int Stcikno = 0;
    int Gift_Score = 0;
    int HurdlesNo = 0;
    int GroceryCounter = 0;
    int CookingNo = 0;
    int LastFeed = 0;
    bool feedcounter = false;
    int showercounter = 0;
    int bagint = 0;
    int btnindex = 0;  ///< the mother's dressing: the last value given to BtnsClicked
    bool pick1 = false, pick2 = false, pick3 = false, pick4 = false, pick5 = false, pick6 = false;
    bool SoupMakingIs = false;

    /// Back to the initial values, as at process start (the headless runner starts each script fresh).
    static void ResetForNewRun();

  private:
    GameManager() = default;
};

}  // namespace game

#include <optional>

#include "platform/scene/value.h"

namespace game {
/// A field of the shared state by its exact name, for the script driver's `gm FIELD`.
std::optional<cc::Value> GameManagerField(const std::string& name);
}  // namespace game
