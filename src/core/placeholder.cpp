/*
 * Start shows the scene's name and, when activity is set, runs that visit's advert steps; Home
 * returns to the hub and DelayAdLoad shows the banner.
 */
#include "core/placeholder.h"

#include "ads/adverts.h"
#include "platform/runtime.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_manager.h"

namespace game {

CC_REGISTER_COMPONENT(ActivityPlaceholder) {
    r.Field("title", &ActivityPlaceholder::title)
        .Field("activity", &ActivityPlaceholder::activity)
        .Field("AdsPrefb", &ActivityPlaceholder::AdsPrefb)
        .Op("Home", &ActivityPlaceholder::Home)
        .Op("DelayAdLoad", &ActivityPlaceholder::DelayAdLoad);
}

void ActivityPlaceholder::Start() {
    const std::string& scene = cc::Runtime::Current()->scenes().currentName();
    if (cc::Object* t = title.get(); t && t->text) t->text->text = scene;
    if (activity.empty()) return;
    // The visit is counted before CashCounterAdDue is asked, so a cash visit that counts is
    // already included by then.
    if (ads::IsCountedActivity(activity)) ads::CountScene();
    if (activity == "MiniGameCash" && ads::CashCounterAdDue())
        if (cc::Object* pop = AdsPrefb.get()) pop->SetActive(true);
    if (ads::FirstVisitOf(activity)) ads::FirstVisit(activity);
    ads::StartBanner(*this, scene);
}

void ActivityPlaceholder::Home() {
    cc::Runtime::Current()->scenes().LoadScene("SelectionScene");
}

void ActivityPlaceholder::DelayAdLoad() {
    ads::ShowBanner();
}

}  // namespace game
