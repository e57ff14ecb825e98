#pragma once
// Stands in for an activity whose own screen is still to come: it shows the scene's name, its home button
// goes back to the hub, and it keeps the activity's advert pacing (first-visit rule, banner, scene
// counter), so the hub's whole table can be visited and paced as the finished game will be.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/world.h"

namespace game {

class ActivityPlaceholder : public cc::Component {
  public:
    cc::ObjectRef title;     ///< text label that shows the scene's name
    std::string activity;    ///< the controller this scene will have ("BabyBath"); empty: no advert pacing
    cc::ObjectRef AdsPrefb;  ///< the cash counter's advert pop-up, shown when the scene counter says so

    void Start() override;
    void Home();
    void DelayAdLoad();
};

}  // namespace game
