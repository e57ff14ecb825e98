#pragma once
// The activity loading screen: loads the activity chosen in the hub in the background, fills its bar,
// waits 3 s once full, then switches on a tap of its button or by itself 10 s later.
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace cc {
struct AsyncLoad;
}

namespace game {

enum class SceneUnlocking { FromSceneString = 0, FromSceneIndex = 1 };

class LoadingHandeler_QF : public cc::Component {
  public:
    bool IsForCrossPromotion = false;  ///< loads nothing and never switches
    SceneUnlocking sceneUnloking = SceneUnlocking::FromSceneIndex;
    int sceneIndex = 0;
    std::string sceneName;           ///< overwritten at start with ScenetoLoad
    cc::ObjectRef slider;            ///< UI image: the bar
    cc::ObjectRef sliderText;        ///< text label: "NN%"
    cc::ObjectRef loadingIndicator;  ///< shown while loading
    cc::ObjectRef tapToContinue;     ///< shown once ready
    float progress = 0;              ///< the last increment added to the bar
    bool switching = false;          ///< the switch has begun (a second trigger does nothing)

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void LoadNextScene();
    void CallToNextScene() { LoadNextScene(); }

  private:
    cc::Sequence LoadSequence();
    std::shared_ptr<cc::AsyncLoad> sceneToLoad;
};

}  // namespace game
