#pragma once
// Event lists set in scene data (the age gate's OnAccept, a rewarded advert's OnRewardComplete): each entry
// is a binding as on a button, {"target": path, "call": "Component.Operation", "arg": n}, checked when the
// scene loads.
#include <vector>

#include "platform/scene/parts.h"
#include "platform/scene/registry.h"

namespace cc {

template <>
struct FieldCodec<Binding> {
    static constexpr const char* kName = "binding";
    static bool Read(Binding& out, const Value& v, FieldContext& ctx);
    static Value Write(const Binding& b);
    static void Remap(Binding& b, const RefMap& map) { b.target = map(b.target); }
};

}  // namespace cc

namespace game {

/// Runs every binding in order; one whose target is gone is skipped with a warning.
void InvokeAll(const std::vector<cc::Binding>& list);

}  // namespace game
