#pragma once

#include "engine/model/shapes/shape.h"

namespace Zuverida {

/// A is x and B is y, each plus `kBias`.
class CEmiterTypePointLib final : public CEmiterTypeLib {
public:
    /// Curves hold no negative values, so the origin lies here.
    static constexpr float kBias = 1500.0f;

    CEmiterTypePointLib() : CEmiterTypeLib(ShapeKind::Point) {}

private:
    void SerializeSettings(Archive& archive, int form) override;
};

/// A is the length and B the angle in degrees.
class CEmiterTypeLineLib final : public CEmiterTypeLib {
public:
    /// Where along its length the line meets the emitter's position and turns.
    int pivotPercent = 50;

    CEmiterTypeLineLib() : CEmiterTypeLib(ShapeKind::Line) {}

private:
    void SerializeSettings(Archive& archive, int form) override;
};

/// A is the inner and B the outer radius. The base of all shapes that surround a centre.
class CEmiterTypeCircleLib : public CEmiterTypeLib {
public:
    CEmiterTypeCircleLib() : CEmiterTypeLib(ShapeKind::Circle) {}

    bool IsInward() const final { return inward; }
    bool IsOutward() const final { return outward; }
    void SetInward(bool on) final { inward = on; }
    void SetOutward(bool on) final { outward = on; }

protected:
    explicit CEmiterTypeCircleLib(ShapeKind shapeKind) : CEmiterTypeLib(shapeKind) {}
    void SerializeSettings(Archive& archive, int form) override;

private:
    bool inward = false;
    bool outward = false;
};

/// A is the inner and B the outer half-size.
class CEmiterTypeSquareLib final : public CEmiterTypeCircleLib {
public:
    CEmiterTypeSquareLib() : CEmiterTypeCircleLib(ShapeKind::Square) {}
};

/// A is the radius along x and B that along y.
class CEmiterTypeElipseLib : public CEmiterTypeCircleLib {
public:
    /// Particles are born on the outline only.
    bool perimeter = false;

    CEmiterTypeElipseLib() : CEmiterTypeCircleLib(ShapeKind::Ellipse) {}

protected:
    explicit CEmiterTypeElipseLib(ShapeKind shapeKind) : CEmiterTypeCircleLib(shapeKind) {}
    void SerializeSettings(Archive& archive, int form) override;
};

/// A is the half-size along x and B that along y.
class CEmiterTypeRectangleLib final : public CEmiterTypeElipseLib {
public:
    /// Keeps the product of two counts within an int.
    static constexpr int kMaxCells = 10000;

    /// When any is above 0 and `perimeter` is off, particles are born on a grid. The third counts in 3D only.
    int cellsX = 0;
    int cellsY = 0;
    int cellsZ = 0;

    CEmiterTypeRectangleLib() : CEmiterTypeElipseLib(ShapeKind::Rectangle) {}

private:
    void SerializeSettings(Archive& archive, int form) override;
};

}  // namespace Zuverida
