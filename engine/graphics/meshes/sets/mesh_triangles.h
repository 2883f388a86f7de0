#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Zuverida {

/// Three corners, each an index into some list of values.
using MESH_TRIANGLE = std::array<int, 3>;

constexpr bool IsIndexBelow(int index, std::size_t count)
{
    return index >= 0 && static_cast<std::size_t>(index) < count;
}

inline bool AreIndicesBelow(std::span<const int> indices, std::size_t count)
{
    return std::ranges::all_of(indices, [count](int index) { return IsIndexBelow(index, count); });
}

inline bool AreCornersBelow(std::span<const MESH_TRIANGLE> triangles, std::size_t count)
{
    return std::ranges::all_of(triangles, [count](const MESH_TRIANGLE& t) { return AreIndicesBelow(t, count); });
}

/// Every three corners make a triangle.
std::vector<MESH_TRIANGLE> GroupCorners(std::span<const int> corners);

/// An immutable list of triangles. Copies share the storage, and a sequential list needs none.
class MeshTriangleList {
public:
    MeshTriangleList() = default;
    explicit MeshTriangleList(std::vector<MESH_TRIANGLE> triangles);
    /// Triangle t is (3t, 3t + 1, 3t + 2): every corner has a value of its own.
    static MeshTriangleList Sequential(int count);

    int GetCount() const { return count; }
    MESH_TRIANGLE operator[](int t) const { return stored ? (*stored)[t] : MESH_TRIANGLE{3 * t, 3 * t + 1, 3 * t + 2}; }
    std::vector<MESH_TRIANGLE> ToVector() const;

    bool IsSequential() const { return count > 0 && !stored; }
    bool SharesStorageWith(const MeshTriangleList& other) const { return stored && stored == other.stored; }
    /// Whether every corner indexes a list of that many values. Constant time.
    bool Fits(std::size_t valueCount) const { return valuesNeeded <= valueCount; }

    /// Every corner c becomes `map[c]`.
    MeshTriangleList Remapped(std::span<const int> map) const;

private:
    std::shared_ptr<const std::vector<MESH_TRIANGLE>> stored;
    int count = 0;
    std::uint64_t valuesNeeded = 0;
};

}  // namespace Zuverida
