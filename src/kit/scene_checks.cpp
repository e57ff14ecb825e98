#include "kit/scene_checks.h"

#include "platform/scene/object.h"

namespace game::kit {

void NeedCount(const std::vector<cc::ObjectRef>& list, std::string_view field, std::string_view tag, int min,
               std::vector<std::string>& out) {
    int fit = 0;
    for (const cc::ObjectRef& r : list)
        if (const cc::Object* o = r.get(); o && o->tag == tag && o->shape) ++fit;
    if (fit < min)
        out.push_back("'" + std::string(field) + "' has " + std::to_string(fit) + " objects tagged \"" +
                      std::string(tag) + "\" with a touch shape; the stage needs " + std::to_string(min));
}

void NeedMaskedSpots(const cc::World& world, std::string_view tag, int min, std::vector<std::string>& out) {
    int fit = 0;
    world.ForEach([&](const cc::Object& o) { fit += o.tag == tag && o.mask && o.shape; });
    if (fit < min)
        out.push_back(std::to_string(fit) + " spots tagged \"" + std::string(tag) +
                      "\" have a sprite mask and a touch shape; the stage needs " + std::to_string(min));
}

void NeedObject(const cc::ObjectRef& ref, std::string_view field, std::string_view name,
                std::vector<std::string>& out) {
    const cc::Object* o = ref.get();
    if (!o)
        out.push_back("'" + std::string(field) + "' is not set");
    else if (o->name != name)
        out.push_back("'" + std::string(field) + "' is '" + o->name + "'; the tools answer only to \"" +
                      std::string(name) + "\"");
}

void NeedNamed(const cc::World& world, std::initializer_list<std::string_view> names,
               std::vector<std::string>& out) {
    for (std::string_view n : names)
        if (!world.Find(n)) out.push_back("no active object named \"" + std::string(n) + "\"");
}

}  // namespace game::kit
