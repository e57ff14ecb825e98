#pragma once
// Ids with a generation: a stale id is detected and resolves to nothing, never to a reused slot.
#include <compare>
#include <cstdint>
#include <functional>

namespace cc {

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
