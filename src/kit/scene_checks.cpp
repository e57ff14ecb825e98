/*
 * Checks scene data against what an activity's stages rely on. Each function appends readable
 * messages to the caller's `out` and adds nothing when its check passes, so several can be chained
 * on one list and their findings gathered in a single pass.
 */
#include "kit/scene_checks.h"

#include "platform/scene/object.h"

namespace game::kit {

// Messages are built by appending: GCC 12 at -O3 reports a false -Wrestrict on "literal" + string chains.

void NeedCount(const std::vector<cc::ObjectRef>& list, std::string_view field, std::string_view tag, int min,
               std::vector<std::string>& out) {
    // Unset entries, a wrong tag or a missing touch shape do not count, so a list of six with one
    // unset entry gives at most 5.
    int fit = 0;
    for (const cc::ObjectRef& r : list)
        if (const cc::Object* o = r.get(); o && o->tag == tag && o->shape) ++fit;
    if (fit >= min) return;
    std::string m = "'";
    m.append(field).append("' has ").append(std::to_string(fit)).append(" objects tagged \"").append(tag);
    m.append("\" with a touch shape; the stage needs ").append(std::to_string(min));
    out.push_back(std::move(m));
}

void NeedMaskedSpots(const cc::World& world, std::string_view tag, int min, std::vector<std::string>& out) {
    int fit = 0;
    // The condition is a bool added as 0 or 1, so an object counts only when it has the tag, the
    // mask and the shape together.
    world.ForEach([&](const cc::Object& o) { fit += o.tag == tag && o.mask && o.shape; });
    if (fit >= min) return;
    std::string m = std::to_string(fit);
    m.append(" spots tagged \"")
        .append(tag)
        .append("\" have a sprite mask and a touch shape; the stage needs ");
    m.append(std::to_string(min));
    out.push_back(std::move(m));
}

void NeedObject(const cc::ObjectRef& ref, std::string_view field, std::string_view name,
                std::vector<std::string>& out) {
    const cc::Object* o = ref.get();
    std::string m = "'";
    m.append(field);
    // The unset case comes first because the name test reads through the pointer.
    if (!o) {
        m.append("' is not set");
    } else if (o->name != name) {
        m.append("' is '").append(o->name).append("'; the tools answer only to \"").append(name).append("\"");
    } else {
        return;
    }
    out.push_back(std::move(m));
}

void NeedNamed(const cc::World& world, std::initializer_list<std::string_view> names,
               std::vector<std::string>& out) {
    // Each missing name gets its own message, so one run reports them all.
    for (std::string_view n : names) {
        if (world.Find(n)) continue;
        std::string m = "no active object named \"";
        m.append(n).append("\"");
        out.push_back(std::move(m));
    }
}

}  // namespace game::kit
