#include "engine/model/shapes/shape.h"

#include "engine/base/archive.h"

#include <array>

namespace Zuverida {

namespace {

constexpr std::int32_t kShapeMarker = 0x00961453;
constexpr int kFormAsRead = 0;

struct ShapeTraits {
    const char* name;
    CurveKind curve;
    int form;
};

constexpr std::array<ShapeTraits, kShapeKindCount> kTraits{{
    {"Point", CurveKind::ShapePoint, 1},
    {"Line", CurveKind::ShapeLine, 1},
    {"Circle", CurveKind::ShapeCircle, kFormAsRead},
    {"Elipse", CurveKind::ShapeEllipse, kFormAsRead},
    {"Square", CurveKind::ShapeSquare, kFormAsRead},
    {"Rectangle", CurveKind::ShapeRectangle, 1},
    {"Image", CurveKind::ShapeImage, 3},
    {"Text", CurveKind::ShapeText, 2},
    {"Model", CurveKind::ShapeModel, 1},
}};

const ShapeTraits& TraitsOf(ShapeKind kind)
{
    return kTraits[static_cast<std::size_t>(kind)];
}

VECTOR2 ToVector(double x, double y)
{
    return {static_cast<float>(x), static_cast<float>(y)};
}

VECTOR2 ProjectOnEllipse(double radiusX, double radiusY, double radians)
{
    const double cosine = std::cos(radians), sine = std::sin(radians);
    const double divisor = std::hypot(radiusY * cosine, radiusX * sine);
    const double distance = divisor > 0 ? std::abs(radiusX * radiusY) / divisor : 0;
    return ToVector(distance * cosine, distance * sine);
}

}  // namespace

CEmiterTypeLib::CEmiterTypeLib(ShapeKind shapeKind)
    : sizeCurve(TraitsOf(shapeKind).curve), kind(shapeKind), is3d(!CanBe3d()), writtenForm(TraitsOf(shapeKind).form)
{
    sizeCurve.ResetToDefault();
}

const char* CEmiterTypeLib::GetTypeName() const
{
    return TraitsOf(kind).name;
}

VECTOR2 CEmiterTypeLib::GetOutlinePoint2d(float degrees, float size1, float size2) const
{
    const double radians = degrees * PI_D / 180;
    switch (kind) {
    case ShapeKind::Point:
    case ShapeKind::Circle:
        return ToVector(size1 * std::sin(radians), size1 * std::cos(radians));
    case ShapeKind::Ellipse:
        return ProjectOnEllipse(size1, size2, 2 * PI_D - radians);
    case ShapeKind::Square:
    case ShapeKind::Rectangle:
        return ProjectOnRectangle(size1, size2, 2 * PI_D - radians);
    default:
        return {};
    }
}

void CEmiterTypeLib::Serialize(Archive& archive)
{
    // The oldest records begin with their form.
    int form = archive.Exchange(kShapeMarker);
    if (form == kShapeMarker) {
        form = archive.Version(writtenForm);
        archive.Exchange<std::int32_t>(0);
        Set3d(archive.Exchange(is3d));
        archive.Transfer(depth, spareFlag);
    }
    if (TraitsOf(kind).form == kFormAsRead)
        writtenForm = form;
    archive.Transfer(sizeCurve);
    SerializeSettings(archive, form);
}

VECTOR2 ProjectOnRectangle(float halfWidth, float halfHeight, double radians)
{
    const double slope = std::tan(radians);
    const double y = halfWidth * slope;
    if (std::abs(y) <= halfHeight || slope == 0)
        return std::cos(radians) < 0 ? ToVector(-halfWidth, -y) : ToVector(halfWidth, y);
    const double x = halfHeight / slope;
    return std::sin(radians) < 0 ? ToVector(-x, -halfHeight) : ToVector(x, halfHeight);
}

}  // namespace Zuverida
