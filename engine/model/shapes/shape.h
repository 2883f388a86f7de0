#pragma once

#include "engine/base/math.h"
#include "engine/curves/curve.h"

namespace Zuverida {

class Archive;
class ShapeSourceProvider;

/// The values are the type codes of the file and of the C interfaces.
enum class ShapeKind { Point, Line, Circle, Ellipse, Square, Rectangle, Image, Text, Model, Last = Model };

inline constexpr int kShapeKindCount = static_cast<int>(ShapeKind::Last) + 1;

/// Where particles are born: the settings and the record of one shape. The runtime does the emitting, and tells the
/// kinds apart by `GetTypeCode`. Every kind is a copyable value.
class CEmiterTypeLib {
public:
    /// Two sizes over the emitter's time, called A and B. Each kind says what they mean.
    CParamLib sizeCurve;
    /// The half-width of a 3D line's band, and the half-height of a 3D rectangle.
    float depth = 100.0f;

    virtual ~CEmiterTypeLib() = default;

    ShapeKind GetTypeCode() const { return kind; }
    /// The language key of the kind.
    const char* GetTypeName() const;

    /// Whether the birth place follows from the sizes alone, without pixels or triangles.
    bool IsParametric() const { return kind < ShapeKind::Image; }
    /// Whether the birth place is chosen by an angle around the centre.
    bool IsAngular() const { return kind >= ShapeKind::Circle && kind <= ShapeKind::Rectangle; }

    bool Is3d() const { return is3d; }
    /// Whether 3D can be switched: a model always is.
    bool CanBe3d() const { return kind != ShapeKind::Model; }
    void Set3d(bool on) { is3d = on || !CanBe3d(); }
    bool UsesDepth() const { return is3d && (kind == ShapeKind::Line || kind == ShapeKind::Rectangle); }

    /// Whether particles leave towards the centre, away from it, or (both) in turn. With neither, they take any
    /// direction of the emission range wherever they are born.
    virtual bool IsInward() const { return false; }
    virtual bool IsOutward() const { return kind == ShapeKind::Point || kind == ShapeKind::Line; }
    virtual void SetInward(bool) {}
    virtual void SetOutward(bool) {}

    /// A point of the outline for the sizes given, for drawing it; the origin for kinds that have no outline.
    VECTOR2 GetOutlinePoint2d(float degrees, float size1, float size2) const;

    /// Builds the pixels or triangles from the shape's source unless it has them. Text and models need a provider.
    virtual void PrepareSource(const ShapeSourceProvider* = nullptr) {}

    void Serialize(Archive& archive);

protected:
    explicit CEmiterTypeLib(ShapeKind shapeKind);
    CEmiterTypeLib(const CEmiterTypeLib&) = default;
    CEmiterTypeLib& operator=(const CEmiterTypeLib&) = default;

    /// The kind's own part of the record, whose version is `form`.
    virtual void SerializeSettings(Archive& archive, int form) = 0;

private:
    ShapeKind kind;
    bool is3d;
    /// The form that is written. Kinds whose record has never changed keep the one they read.
    int writtenForm;
    /// Only carried.
    bool spareFlag = false;
};

/// Where a ray from the centre at `radians` leaves the rectangle of these half-sizes.
VECTOR2 ProjectOnRectangle(float halfWidth, float halfHeight, double radians);

}  // namespace Zuverida
