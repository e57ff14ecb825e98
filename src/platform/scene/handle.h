#pragma once
// Ids with a generation: a stale id is detected and resolves to nothing, never to a reused slot.
#include <compare>
#include <cstdint>
#include <functional>
#include <vector>

namespace cc {

/// The slot for a new entry of a slot list: a freed index when there is one (its generation was bumped
/// when it was freed), else a new slot at the end. Used by the world's objects and the renderer's textures.
template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freed) {
    if (!freed.empty()) {
        std::uint32_t index = freed.back();
        freed.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

/// Identifies a scene object. Index 0 is the null id. Valid until the object is removed (end of a frame).
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
    friend auto operator<=>(ObjectId, ObjectId) = default;
};

}  // namespace cc

template <>
struct std::hash<cc::ObjectId> {
    std::size_t operator()(cc::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.generation} << 32) | id.index);
    }
};
