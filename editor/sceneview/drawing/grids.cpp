#include "editor/sceneview/drawing/grids.h"

#include "editor/sceneview/drawing/line_list.h"
#include "editor/sceneview/scene_view.h"
#include "platform/render/transforms.h"

#include <QLineF>

namespace Zuverida {
namespace {

constexpr float kCellSize = 25;
/// Cells from the centre to each edge.
constexpr int kGridReach = 32;
constexpr Gpu::Argb kMajorLine = 0x50FFFFFF, kMinorLine = 0x40FFFFFF, kCentreLine = 0x20FFFFFF;

constexpr float kGroundMarkRadius = 6;
constexpr Gpu::Argb kGroundMarkColour = 0x8000FFFF;

/// The axes are seen as if the view looked at the origin from this far, so that they keep their size on the screen
/// whatever the view's own distance, and grow with the window's height as the scene does.
constexpr float kAxisLength = 36, kAxesDistance = 1300;
constexpr int kAxesMargin = 40;
constexpr Gpu::Argb kLetterColour = 0x80FFFFFF;
/// From the end of an axis to the top left corner of its letter.
constexpr QPointF kLetterOffset(-3, -11);

struct AxisLook {
    VECTOR3 direction;
    Gpu::Argb colour;
    std::vector<QLineF> letter;
};

const std::array<AxisLook, 3>& GetAxisLooks()
{
    static const std::array<AxisLook, 3> looks = {{
        {{1, 0, 0}, 0x80FF0000, {{0, 0, 6, 7}, {6, 0, 0, 7}}},
        {{0, 1, 0}, 0x8000FF00, {{0, 0, 3, 4}, {6, 0, 3, 4}, {3, 4, 3, 8}}},
        {{0, 0, 1}, 0x800000FF, {{0, 0, 6, 0}, {6, 0, 0, 7}, {0, 7, 7, 7}}},
    }};
    return looks;
}

/// A square grid about `centre` whose cells have the sides `u` and `v`.
LineList MakeGrid(const VECTOR3& centre, const VECTOR3& u, const VECTOR3& v, Gpu::Argb everyFourth)
{
    LineList lines;
    const auto addPair = [&](int index, Gpu::Argb colour) {
        for (const auto& [across, along] : {std::pair(u, v), std::pair(v, u)}) {
            const VECTOR3 middle = centre + across * static_cast<float>(index);
            lines.Add(middle - along * kGridReach, middle + along * kGridReach, colour);
        }
    };
    for (int index = -kGridReach; index <= kGridReach; ++index)
        addPair(index, index % 4 == 0 ? everyFourth : kMinorLine);
    addPair(0, kCentreLine);
    return lines;
}

}  // namespace

void DrawFlatGrid(Gpu::RenderDevice& device, const SceneView& view)
{
    const float cell = kCellSize * view.zoom;
    MakeGrid(ToVector(view.centre), {cell, 0, 0}, {0, cell, 0}, kMajorLine).Draw(device, Gpu::Space::Pixels);
}

void DrawGroundGrid(Gpu::RenderDevice& device, const VECTOR3& position, bool marked)
{
    LineList lines = MakeGrid({}, {kCellSize, 0, 0}, {0, 0, kCellSize}, kMinorLine);
    const VECTOR3 foot{position.x, 0, position.z};
    for (const float side : {-kGroundMarkRadius, kGroundMarkRadius}) {
        if (!marked)
            break;
        const VECTOR3 arm{kGroundMarkRadius, 0, side};
        lines.Add(foot - arm, foot + arm, kGroundMarkColour);
    }
    lines.Draw(device, Gpu::Space::Scene);
}

void DrawAxesIndicator(Gpu::RenderDevice& device, const SceneView& view)
{
    // The view's turn alone, with the origin straight ahead.
    MATRIX4 turn = view.view;
    const float scale = VectorLength(turn.m[0][0], turn.m[0][1], turn.m[0][2]);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            turn.m[row][column] /= scale > 0 ? scale : 1;
    }
    turn.m[3][0] = turn.m[3][1] = 0;
    turn.m[3][2] = kAxesDistance;
    const MATRIX4 seen = turn * view.projection;
    const std::optional<QPointF> centre = Gpu::Project({}, seen, view.viewport);
    if (!centre)
        return;

    const QPointF origin(view.viewport.x() + kAxesMargin, view.viewport.y() + view.viewport.height() - kAxesMargin);
    LineList lines;
    for (const AxisLook& axis : GetAxisLooks()) {
        const std::optional<QPointF> tip = Gpu::Project(axis.direction * kAxisLength, seen, view.viewport);
        const QPointF end = origin + (tip ? *tip - *centre : QPointF());
        lines.Add(ToVector(origin), ToVector(end), axis.colour);
        for (const QLineF& stroke : axis.letter)
            lines.Add(ToVector(end + kLetterOffset + stroke.p1()), ToVector(end + kLetterOffset + stroke.p2()),
                      kLetterColour);
    }
    lines.Draw(device, Gpu::Space::Pixels);
}

}  // namespace Zuverida
