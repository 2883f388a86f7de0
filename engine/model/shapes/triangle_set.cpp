#include "engine/model/shapes/triangle_set.h"

#include "engine/base/archive.h"
#include "engine/base/random.h"

#include <algorithm>

namespace Zuverida {

namespace {

using Plane = SurfaceTriangle::Plane;

constexpr int kBranching = 10;
/// Every other try hits a sound triangle; a damaged one must not keep us for ever.
constexpr int kMaxPointTries = 64;

VECTOR2 Project(const VECTOR3& v, Plane plane)
{
    return {plane == Plane::YZ ? v.y : v.x, plane == Plane::XY ? v.y : v.z};
}

/// The plane across the axis on which `v` is smallest.
Plane PlaneAcrossSmallest(const VECTOR3& v)
{
    if (v.z < v.x && v.z < v.y)
        return Plane::XY;
    return v.y < v.x ? Plane::XZ : Plane::YZ;
}

Plane ChoosePlane(const TriangleCorners& corners)
{
    VECTOR3 extent;
    for (int axis = 0; axis < 3; ++axis) {
        const auto [low, high] = std::minmax({corners[0][axis], corners[1][axis], corners[2][axis]});
        extent[axis] = high - low;
    }
    const Plane plane = PlaneAcrossSmallest(extent);

    // A low wall that runs diagonally is seen edge-on from there, and its shadow is a mere line.
    constexpr float kLeastShadow = 0.01f;
    const VECTOR3 normal = Cross(corners[1] - corners[0], corners[2] - corners[0]).Normalized().Abs();
    const float shadow = plane == Plane::XY ? normal.z : plane == Plane::XZ ? normal.y : normal.x;
    return shadow < kLeastShadow ? PlaneAcrossSmallest(-normal) : plane;
}

/// Turns the order so that the longest edge of the shadow comes first.
void PutLongestEdgeFirst(TriangleCorners& corners, Plane plane)
{
    std::array<float, 3> lengths{};
    for (std::size_t i = 0; i < 3; ++i)
        lengths[i] = Project(corners[(i + 1) % 3] - corners[i], plane).Length();
    std::ranges::rotate(corners, corners.begin() + (std::ranges::max_element(lengths) - lengths.begin()));
}

double AreaOf(const TriangleCorners& corners)
{
    const auto length = [&](int from, int to) {
        const VECTOR3 edge = corners[to] - corners[from];
        return std::hypot(double{edge.x}, double{edge.y}, double{edge.z});
    };
    const double a = length(0, 1), b = length(1, 2), c = length(2, 0);
    const double half = (a + b + c) / 2;
    const double product = half * (half - a) * (half - b) * (half - c);
    return product > 0 ? std::sqrt(product) : 0;
}

/// Adds `area` to the child in whose bucket of `width` the share falls, and leaves the rest of the share.
template <typename Child>
Child& EnterBucket(TRIANGLE_BASE<Child>& node, float& share, float width, double area)
{
    int bucket = 0;
    while (bucket + 1 < kBranching && static_cast<float>(bucket + 1) * width < share)
        ++bucket;
    share -= static_cast<float>(bucket) * width;

    node.children.resize(kBranching);
    node.children[bucket].weight += area;
    return node.children[bucket];
}

template <typename Child>
constexpr bool kIsLeaf = std::same_as<Child, SurfaceTriangle>;

template <typename Child>
void RemoveWeightless(TRIANGLE_BASE<Child>& node)
{
    if constexpr (!kIsLeaf<Child>) {
        std::erase_if(node.children, [](const Child& child) { return child.weight == 0; });
        for (Child& child : node.children)
            RemoveWeightless(child);
    }
}

template <typename Child>
VECTOR3 PickBelow(const TRIANGLE_BASE<Child>& node)
{
    if (node.children.empty())
        return {};

    if constexpr (kIsLeaf<Child>) {
        return node.children[RandomInt(0, static_cast<int>(node.children.size()) - 1)].PointIn();
    } else {
        const double draw = RandomDouble(0, node.weight);
        double sum = 0;
        for (const Child& child : node.children) {
            sum += child.weight;
            if (sum >= draw)
                return PickBelow(child);
        }
        // Rounding can leave the children's sum a hair below the node's own.
        return PickBelow(node.children.back());
    }
}

template <typename Child>
void CollectCorners(const TRIANGLE_BASE<Child>& node, std::vector<VECTOR3>& corners)
{
    for (const Child& child : node.children) {
        if constexpr (kIsLeaf<Child>)
            corners.insert(corners.end(),
                           {child.origin, child.origin + child.firstEdge, child.origin + child.secondEdge});
        else
            CollectCorners(child, corners);
    }
}

template <typename Child>
void ReadNode(Archive& archive, TRIANGLE_BASE<Child>& node)
{
    const auto count = archive.Read<std::int32_t>();
    archive.Transfer(node.weight);
    archive.Require(std::isfinite(node.weight) && node.weight >= 0, "bad triangle area");
    if constexpr (kIsLeaf<Child>)
        archive.TransferElements(node.children, count);
    else
        archive.TransferElements(node.children, count, [&](Child& child) { ReadNode(archive, child); });
}

template <typename Child>
void WriteNode(Archive& archive, const TRIANGLE_BASE<Child>& node)
{
    archive.Write(static_cast<std::int32_t>(node.children.size()));
    archive.Write(node.weight);
    for (const Child& child : node.children) {
        if constexpr (kIsLeaf<Child>)
            archive.Write(child);
        else
            WriteNode(archive, child);
    }
}

}  // namespace

void SurfaceTriangle::SetVertices(TriangleCorners corners)
{
    plane = ChoosePlane(corners);
    PutLongestEdgeFirst(corners, plane);

    const auto layOut = [&] {
        origin = corners[0];
        firstEdge = corners[1] - origin;
        secondEdge = corners[2] - origin;

        const VECTOR2 base = Project(firstEdge, plane);
        const VECTOR2 along = base.Normalized();
        const VECTOR2 side = Project(secondEdge, plane);
        baseLength = base.Length();
        height = side.y * along.x - side.x * along.y;
        apex = Dot(side, along);
        angle = -static_cast<float>(VectorAngle(base.x, base.y));
    };
    layOut();
    if (height < 0) {
        std::swap(corners[0], corners[1]);
        layOut();
        height = std::max(height, 0.0f);
    }
}

VECTOR3 SurfaceTriangle::PointIn() const
{
    for (int tries = 0; tries < kMaxPointTries; ++tries) {
        const float u = RandomFloat(0, baseLength);
        const float v = RandomFloat(0, height);
        const bool inside =
            (apex - baseLength) * v - (u - baseLength) * height >= 0 && (height - v) * apex + (u - apex) * height >= 0;
        if (inside)
            return origin + LiftIntoSpace(TurnIntoPlane(u, v));
    }
    return origin;
}

VECTOR2 SurfaceTriangle::TurnIntoPlane(float u, float v) const
{
    // The fast sine, as every point drawn on a model has always been placed with it.
    const float cosine = FastCos(angle), sine = FastSin(angle);
    return {cosine * u + sine * v, cosine * v - sine * u};
}

VECTOR3 SurfaceTriangle::LiftIntoSpace(VECTOR2 inPlane) const
{
    // The point is firstEdge * s + secondEdge * t; its two coordinates in the plane give s and t.
    const VECTOR2 first = Project(firstEdge, plane), second = Project(secondEdge, plane);
    const float determinant = first.x * second.y - second.x * first.y;
    float across = 0;
    if (determinant != 0) {
        const float s = (inPlane.x * second.y - second.x * inPlane.y) / determinant;
        const float t = (first.x * inPlane.y - inPlane.x * first.y) / determinant;
        const int axis = plane == Plane::XY ? 2 : plane == Plane::XZ ? 1 : 0;
        across = firstEdge[axis] * s + secondEdge[axis] * t;
    }
    switch (plane) {
    case Plane::XY:
        return {inPlane.x, inPlane.y, across};
    case Plane::XZ:
        return {inPlane.x, across, inPlane.y};
    case Plane::YZ:
        return {across, inPlane.x, inPlane.y};
    }
    return {};
}

bool SurfaceTriangle::IsFinite() const
{
    return std::isfinite(baseLength) && std::isfinite(height) && std::isfinite(apex) && std::isfinite(angle) &&
           origin.IsFinite() && firstEdge.IsFinite() && secondEdge.IsFinite();
}

void SurfaceTriangle::Serialize(Archive& archive)
{
    archive.Transfer(baseLength, height, apex, angle);
    archive.TransferEnum(plane, Plane::Last);
    archive.Transfer(origin, firstEdge, secondEdge);
    archive.Require(IsFinite(), "bad triangle");
}

EmiterModelSupportLib EmiterModelSupportLib::Build(std::span<const TriangleCorners> triangles)
{
    EmiterModelSupportLib set;
    std::vector<std::pair<SurfaceTriangle, double>> measured;
    measured.reserve(triangles.size());
    for (const TriangleCorners& corners : triangles) {
        SurfaceTriangle triangle;
        triangle.SetVertices(corners);
        if (triangle.IsFinite())
            set.root.weight += measured.emplace_back(triangle, AreaOf(corners)).second;
    }
    if (set.root.weight == 0)
        return set;

    for (const auto& [triangle, area] : measured) {
        auto share = static_cast<float>(area / set.root.weight);
        TRIANGLE_SORT2& tenth = EnterBucket(set.root, share, 0.1f, area);
        TRIANGLE_SORT3& hundredth = EnterBucket(tenth, share, 0.01f, area);
        EnterBucket(hundredth, share, 0.001f, area).children.push_back(triangle);
    }
    RemoveWeightless(set.root);
    return set;
}

VECTOR3 EmiterModelSupportLib::PickPoint() const
{
    return PickBelow(root);
}

std::vector<VECTOR3> EmiterModelSupportLib::ListCorners() const
{
    std::vector<VECTOR3> corners;
    CollectCorners(root, corners);
    return corners;
}

EmiterModelSupportLib EmiterModelSupportLib::Read(Archive& archive)
{
    EmiterModelSupportLib set;
    ReadNode(archive, set.root);
    return set;
}

void EmiterModelSupportLib::Write(Archive& archive) const
{
    WriteNode(archive, root);
}

}  // namespace Zuverida
