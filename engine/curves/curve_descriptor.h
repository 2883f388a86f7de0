#pragma once

#include <array>

namespace Zuverida {

// clang-format off
/// Which parameter a curve is; selects its row of the descriptor table.
enum class CurveKind {
    // Curves that stand for no parameter in particular: without a grid, then with the standard one.
    BareSingle, BareCoefficient, BareInterval, BareMulti,
    Single, Coefficient, Interval, Multi,

    // Over an emitter's time.
    EmissionRange, Angle, SystemTint, SystemZoom, SystemLife, SystemNumber, SystemSize, SystemVelocity, SystemWeight,
    SystemSpin, SystemAngularVelocity, SystemMotionRand, SystemVisible,

    // Of a particle type: the values that a particle is born with.
    Life, Number, Size, Velocity, Weight, Spin, AngularVelocity, MotionRand, Visibility,

    // Over a particle's life.
    Color, Alpha, LifeSize, LifeSize3, LifeVelocity, LifeWeight, LifeSpin, LifeAngularVelocity, LifeMotionRand,
    LifeVisibility,

    // The size of an emitter shape.
    ShapePoint, ShapeLine, ShapeCircle, ShapeEllipse, ShapeSquare, ShapeRectangle, ShapeImage, ShapeText, ShapeModel,

    // Of a user variable.
    SystemUser, User, LifeUser,

    Count
};
// clang-format on

/// How a stored value becomes the one that the simulation uses.
enum class CurveScale {
    None,
    Percent,        ///< value / 100
    SignedPercent,  ///< (value - 1600) / 100, so that negative factors are stored as positive values
    OutputRange,    ///< percent of the way from the curve's lower to its upper value
};

/// Which settings the editor offers for making up a random curve.
enum class RandomKind {
    None,
    OverLife,
    SizeOverLife,
    ParticleType,
    Shape,
};

/// What the value of a curve's points means.
enum class CurveContent {
    Number,
    Color,  ///< the bits of an HSV word
    Opacity,
};

/// What a group of parameters has in common.
struct CurveFamily {
    int curveCount = 1;
    unsigned editableCurves = 1;
    CurveScale scale = CurveScale::Percent;
    CurveContent content = CurveContent::Number;
    RandomKind randomKind = RandomKind::None;
    /// What a switched-off curve evaluates to.
    float defaultValue = 100.0f;
    /// A factor over the particle's life, which is off while its linked curve is.
    bool overLife = false;
    bool shape = false;
    bool user = false;
    /// The graph has a check box that switches the curve off.
    bool switchable = false;
};

/// The value axis of a new curve's graph.
struct CurveAxis {
    int step = 0;
    int cells = 0;
    /// Shown value minus stored value.
    int offset = 0;
    /// In pixels, as are the next two.
    float cellHeight = 16.0f;
    int scroll = 0;
    int bottomInset = 0;
};

/// The starting ends of an output range, and how far the user may move them.
struct OutputRange {
    float lower = 0.0f;
    float upper = 0.0f;
    float lowerLimit = 0.0f;
    float upperLimit = 0.0f;
};

/// Everything that makes one parameter differ from another.
struct CurveDescriptor {
    CurveKind kind;
    CurveFamily family;
    CurveAxis axis;
    /// The value of the only point of a reset curve: of the first curve, and of every further one.
    std::array<float, 2> resetValues;
    /// Language key.
    const char* caption = "";
    /// Numbers of the parameter's large picture and its icon; 0 for none.
    int picture = 0;
    int icon = 0;
    const char* helpTopic = "";
    /// Used with CurveScale::OutputRange only.
    OutputRange range = {};

    /// Language key of the time axis.
    const char* TimeCaption() const;
};

const CurveDescriptor& GetCurveDescriptor(CurveKind kind);

}  // namespace Zuverida
