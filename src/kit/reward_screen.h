#pragma once
// The reward screen at the end of every activity: five star coins worth 2 each, then on to the next
// scene by the current scene's build index.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class ScenetoolsExtra : public cc::Component {
  public:
    static constexpr int kStars = 5;
    static constexpr int kCoinsPerStar = 2;

    int count = 0;      ///< star coins tapped so far
    bool check = true;  ///< true until the coins earned here pass 9
    cc::ObjectRef CoinsAre;
    std::vector<cc::ObjectRef> Appre;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void ClickCoin(int n);
    void NextLevel();
    void NextClick();
    void Home();
    void SoundsPlay();

    /// The scene the reward screen leads to from the scene at `buildIndex`.
    static std::string NextSceneAfter(int buildIndex);

  private:
    unsigned taken_ = 0;  // bit n: star coin n was tapped
};

}  // namespace game
