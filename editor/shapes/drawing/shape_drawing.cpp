#include "editor/shapes/drawing/shape_drawing.h"

#include "editor/shapes/drawing/outlines.h"
#include "engine/curves/curve_evaluator.h"
#include "engine/model/emitter/emission_settings.h"
#include "platform/render/transforms.h"

namespace Zuverida {
namespace {

constexpr Gpu::Argb kHeightColour = 0xC0EFC3E9, kBandColour = 0x60EBFE4E;
/// The picture over the particles, faint enough that they show through it.
constexpr Gpu::Argb kPictureColour = 0x40FFFFFF;
constexpr Gpu::Argb kCrossColour = 0xFFFFFFFF;

// In the units of the emitter.
constexpr float kPointFanRadius = 60, kLineFanRadius = 40, kCellFanRadius = 20;
constexpr float kLineFanLift = 50, kBandFanLift = 65, kCrossReach = 5.5f;
constexpr float kEmptyPictureHalfSize = 20;
// In the units of the plane.
constexpr float kModelFanRadius = 40, kSmallestFanRadius = 5;
constexpr int kPointReach = 2;

// How a sheet, whose y points down, is set in a 3D scene, whose y points up.
constexpr MATRIX4 kFacing{{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}}};
constexpr MATRIX4 kLying{{{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}};
/// Its x points up.
constexpr MATRIX4 kUpright{{{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

VECTOR2 EvaluateSizes(const CParamLib& curve, float percent)
{
    CFastCompilatorEmitter evaluator;
    evaluator.SetCurve(&curve);
    VECTOR2 sizes;
    evaluator.Evaluate(percent, sizes.x, sizes.y);
    return sizes + VECTOR2{1, 1} * static_cast<float>(curve.displayOffset);
}

DrawnRange EvaluateRange(const EmissionSource& source, float percent)
{
    const CEmiterTypeLib& shape = source.shapes.GetCurrent();
    DrawnRange range{.count = source.discreteDirections,
                     .inward = shape.IsInward(),
                     .outward = shape.IsOutward(),
                     .startColour = ColorRefToArgb(shape.sizeCurve.GetCurveColor(0)),
                     .endColour = ColorRefToArgb(shape.sizeCurve.GetCurveColor(1))};
    CFastCompilator2 evaluator;
    evaluator.SetCurve(&source.emissionRange);
    // Each edge keeps the colour of the line that gives its angle.
    if (evaluator.Evaluate(percent, range.from, range.to))
        std::swap(range.startColour, range.endColour);
    return range;
}

/// A count of 0 takes that of another side. In a 3D scene the Z count fills in X and Y as it does where particles
/// are born, also for a flat rectangle, which is then drawn in one layer.
std::array<int, 3> CountCells(const CEmiterTypeRectangleLib& rectangle, bool scene3d, bool layered)
{
    const auto orElse = [](int cells, int other) { return cells > 0 ? cells : other; };
    const int columns = orElse(rectangle.cellsX, orElse(rectangle.cellsY, scene3d ? rectangle.cellsZ : 0));
    const int rows = orElse(rectangle.cellsY, columns);
    return {columns, rows, layered ? orElse(rectangle.cellsZ, rows) : 0};
}

/// The unit of its planes is a pixel in a 2D scene, and the scene's own in a 3D one.
class ShapeDrawer {
public:
    ShapeDrawer(ShapeSketch& sketch, const EmissionSource& source, const SHAPE_DRAW_CONTEXT& context)
        : sketch(sketch), source(source), shape(source.shapes.GetCurrent()), context(context),
          inSpace(context.scene3d && shape.Is3d()),
          scale(context.placement.scale * (context.scene3d ? 1 : context.zoom)),
          sizes(EvaluateSizes(shape.sizeCurve, context.lifePercent)), range(EvaluateRange(source, context.lifePercent))
    {
    }

    void DrawPoint() const;
    void DrawLine() const;
    void DrawOutline() const;
    void DrawPicture() const;
    void DrawModel() const;

private:
    MATRIX4 GetPlacement(const QUATERNION& orientation) const;
    SketchPlane GetMainPlane() const;
    SketchPlane GetUprightPlane(const VECTOR3& origin = {}) const;
    std::vector<DrawnRange> ListHeightRanges() const;
    void DrawFans(VECTOR2 centre, float radius, FanArc arc = FanArc::Dashed) const;

    ShapeSketch& sketch;
    const EmissionSource& source;
    const CEmiterTypeLib& shape;
    const SHAPE_DRAW_CONTEXT& context;
    bool inSpace;
    float scale;
    VECTOR2 sizes;
    DrawnRange range;
};

MATRIX4 ShapeDrawer::GetPlacement(const QUATERNION& orientation) const
{
    return MatrixFromQuaternion(orientation) * Gpu::Translation(context.placement.position);
}

/// The plane in which the range of directions lies.
SketchPlane ShapeDrawer::GetMainPlane() const
{
    if (inSpace)
        return {sketch, kLying * GetPlacement(context.placement.orientation)};
    if (context.scene3d)
        return {sketch, kFacing * GetPlacement(context.flatOrientation)};
    return {sketch,
            MakePlaneTurn(context.placement.angle) * Gpu::Scaling(VECTOR3{1, 1, 1} / context.zoom) * GetPlacement({})};
}

SketchPlane ShapeDrawer::GetUprightPlane(const VECTOR3& origin) const
{
    return {sketch, kUpright * Gpu::Translation(origin) * GetPlacement(context.placement.orientation)};
}

/// One for either side of the upright plane; none for a 2D shape.
std::vector<DrawnRange> ShapeDrawer::ListHeightRanges() const
{
    if (!inSpace)
        return {};
    const float from = (source.heightFactorFrom + 1) * 90, to = (source.heightFactorTo + 1) * 90;
    const auto between = [this](float first, float second) {
        return DrawnRange{first,         second,        source.discreteHeights, range.inward,
                          range.outward, kHeightColour, kHeightColour};
    };
    return {between(180 + from, 180 + to), between(180 - from, 180 - to)};
}

/// `centre` is a point of the main plane.
void ShapeDrawer::DrawFans(VECTOR2 centre, float radius, FanArc arc) const
{
    AddRangeFan(GetMainPlane().MovedTo({centre.x, centre.y, 0}), range, radius, arc);
    for (const DrawnRange& heights : ListHeightRanges())
        AddRangeFan(GetUprightPlane({centre.x, 0, -centre.y}), heights, radius, arc);
}

void ShapeDrawer::DrawPoint() const
{
    // In space the second value is z, which the lying plane has pointing up.
    const VECTOR2 centre = VECTOR2{sizes.x, inSpace ? -sizes.y : sizes.y} * scale;
    DrawFans(centre, kPointFanRadius * scale);

    const SketchPlane plane = GetMainPlane().MovedTo({centre.x, centre.y, 0});
    for (int row = -kPointReach; row <= kPointReach; ++row) {
        const auto y = static_cast<float>(row);
        plane.AddLine({-kPointReach, y}, {kPointReach + 1, y}, kMarkColour);
    }
}

void ShapeDrawer::DrawLine() const
{
    const float halfLength = sizes.x * scale / 2;
    const float middle = halfLength * (1 - static_cast<float>(source.shapes.line.pivotPercent) / 50);
    const float fanRadius = std::max(kLineFanRadius * scale, kSmallestFanRadius);
    const SketchPlane along = GetMainPlane().TurnedBy(sizes.y);
    if (inSpace) {
        along.MovedTo({middle, 0, 0}).FillRectangle({halfLength, shape.depth * scale}, kBandColour);
        return DrawFans({0, -kBandFanLift * scale}, fanRadius);
    }

    along.AddLine({middle - halfLength, 0}, {middle + halfLength, 0}, kMarkColour);
    const float reach = kCrossReach * scale;
    for (const float side : {1.0f, -1.0f})
        along.AddLine({-reach, -reach * side}, {reach + 1, (reach + 1) * side}, kCrossColour);
    DrawFans(PointTowards(sizes.y + 90, kLineFanLift * scale), fanRadius);
}

void ShapeDrawer::DrawOutline() const
{
    const bool isRectangle = shape.GetTypeCode() == ShapeKind::Rectangle;
    ShapeSection section{.size = VECTOR3{sizes.x, sizes.y, shape.depth} * scale,
                         .range = range,
                         .cutsSector = source.shapeChange,
                         .scale = scale,
                         .cellFanRadius = kCellFanRadius * (context.scene3d ? 1 : scale)};
    if (isRectangle)
        section.cells = CountCells(source.shapes.rectangle, context.scene3d, inSpace);
    AddSection(GetMainPlane(), shape, section);

    // The upright plane has the height first.
    const auto [x, y, z] = section.size;
    const auto [columns, rows, layers] = section.cells;
    section.size = isRectangle ? VECTOR3{z, x, y} : VECTOR3{y, x, 0};
    section.cells = {layers, columns, rows};
    for (const DrawnRange& heights : ListHeightRanges()) {
        section.range = heights;
        AddSection(GetUprightPlane(), shape, section);
    }
}

void ShapeDrawer::DrawPicture() const
{
    const auto& picture = static_cast<const CEmiterTypeImageLib&>(shape);
    const VECTOR2 ownHalf = picture.GetLevelMap() ? picture.GetFullSize() / 2 : VECTOR2{1, 1} * kEmptyPictureHalfSize;
    const VECTOR2 half = ownHalf * (sizes.x / 100 * scale);

    const SketchPlane plane = GetMainPlane().TurnedBy(sizes.y);
    if (picture.GetLevelMap())
        plane.PlacePicture(half, kPictureColour);
    plane.AddRectangle(half, kOutlineColour);
    // A picture's and a model's fans are drawn whole.
    AddRangeFan(GetMainPlane(), range, GetCentreFanRadius(std::min(half.x, half.y)), FanArc::Solid);
}

void ShapeDrawer::DrawModel() const
{
    if (!inSpace)
        return;
    const auto [cosine, minusSine] = PointTowards(sizes.y, sizes.x / 100 * scale);
    const MATRIX4 turn{
        {{cosine, 0, minusSine, 0}, {0, sizes.x / 100 * scale, 0, 0}, {-minusSine, 0, cosine, 0}, {0, 0, 0, 1}}};
    sketch.modelTransform = turn * GetPlacement(context.placement.orientation);
    DrawFans({}, kModelFanRadius, FanArc::Solid);
}

}  // namespace

ShapeSketch DrawShape(const EmissionSource& source, const SHAPE_DRAW_CONTEXT& context)
{
    using Routine = void (ShapeDrawer::*)() const;
    constexpr std::array<Routine, kShapeKindCount> kRoutines{
        &ShapeDrawer::DrawPoint,   &ShapeDrawer::DrawLine,    &ShapeDrawer::DrawOutline,
        &ShapeDrawer::DrawOutline, &ShapeDrawer::DrawOutline, &ShapeDrawer::DrawOutline,
        &ShapeDrawer::DrawPicture, &ShapeDrawer::DrawPicture, &ShapeDrawer::DrawModel};

    ShapeSketch sketch;
    std::invoke(kRoutines[static_cast<int>(source.shapes.GetCurrentKind())], ShapeDrawer(sketch, source, context));
    return sketch;
}

}  // namespace Zuverida
