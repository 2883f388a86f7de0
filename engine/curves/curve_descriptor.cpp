#include "engine/curves/curve_descriptor.h"

#include <cstddef>

namespace Zuverida {
namespace {

constexpr CurveFamily One(CurveScale scale, CurveContent content = CurveContent::Number)
{
    return {.scale = scale, .content = content};
}

constexpr CurveFamily Several(int curveCount, CurveScale scale, RandomKind randomKind = RandomKind::None)
{
    return {.curveCount = curveCount,
            .editableCurves = 0b11,
            .scale = scale,
            .randomKind = randomKind,
            .defaultValue = 0.0f,
            .shape = randomKind == RandomKind::Shape};
}

constexpr CurveFamily OverLife(CurveScale scale)
{
    return {.scale = scale, .randomKind = RandomKind::OverLife, .overLife = true, .switchable = true};
}

constexpr CurveFamily Switchable(CurveFamily family)
{
    family.switchable = true;
    return family;
}

constexpr CurveFamily FullWhenOff(CurveFamily family)
{
    family.defaultValue = 100.0f;
    return family;
}

constexpr CurveFamily ForUser(CurveFamily family)
{
    family.user = true;
    family.switchable = false;
    family.randomKind = RandomKind::None;
    return family;
}

constexpr CurveFamily kSingle = One(CurveScale::Percent);
constexpr CurveFamily kCoefficient = One(CurveScale::SignedPercent);
constexpr CurveFamily kColor = One(CurveScale::Percent, CurveContent::Color);
constexpr CurveFamily kOpacity = One(CurveScale::Percent, CurveContent::Opacity);
constexpr CurveFamily kInterval = Several(2, CurveScale::None);
constexpr CurveFamily kMulti = Several(3, CurveScale::None);
constexpr CurveFamily kShape = Several(2, CurveScale::None, RandomKind::Shape);
constexpr CurveFamily kRanged = Several(2, CurveScale::OutputRange, RandomKind::ParticleType);
constexpr CurveFamily kAbsolute = Switchable(Several(2, CurveScale::None, RandomKind::ParticleType));
constexpr CurveFamily kLifeFactor = OverLife(CurveScale::Percent);
constexpr CurveFamily kSignedLifeFactor = OverLife(CurveScale::SignedPercent);
constexpr CurveFamily kLifeSize3 = {.curveCount = 3,
                                    .editableCurves = 0b010,
                                    .randomKind = RandomKind::SizeOverLife,
                                    .defaultValue = 0.0f,
                                    .overLife = true,
                                    .switchable = true};

constexpr CurveAxis kPercentAxis = {.step = 20, .cells = 5};
constexpr CurveAxis kFactorAxis = {.step = 20, .cells = 80};
constexpr CurveAxis kSignedFactorAxis = {.step = 20, .cells = 160, .offset = -1600};
constexpr CurveAxis kRangeAxis = {.step = 50, .cells = 2, .cellHeight = 7.2f, .bottomInset = 6};
constexpr CurveAxis kSizeAxis = {.step = 10, .cells = 200};

constexpr CurveAxis DegreeAxis(int quarterTurns)
{
    return {.step = 90, .cells = quarterTurns, .cellHeight = 20.0f};
}

/// Like every colour it counts by its bits, which as an HSV word are a full orange.
constexpr float kResetColor = 16777215.0f;

using enum CurveKind;

// clang-format off
constexpr CurveDescriptor kDescriptors[] = {
    // kind, family, value axis, reset values, caption, picture, icon,
    //     help topic, output range
    {BareSingle, kSingle, {}, {100}},
    {BareCoefficient, kCoefficient, {.offset = -1600}, {100}},
    {BareInterval, kInterval, {}, {100, 100}},
    {BareMulti, kMulti, {}, {100, 100}},
    {Single, kSingle, kFactorAxis, {100}},
    {Coefficient, kCoefficient, kSignedFactorAxis, {100}},
    {Interval, kInterval, {1, 16}, {100, 100}},
    {Multi, kMulti, {1, 16}, {100, 100}},

    {EmissionRange, kShape, {90, 24, -1080, 15, 160}, {1080, 1440}, "Emission range", 172, 237,
        "::/DIAGRAM_EMITER.htm#EMITER_DIRECTION"},
    {Angle, kShape, DegreeAxis(4), {360, 360}, "Angle", 150, 238,
        "::/DIAGRAM_EMITER.htm#PARTICLE_ANGLE"},
    {SystemTint, kSingle, kPercentAxis, {0}, "Tint coefficient", 173, 239,
        "::/DIAGRAM_EMITER.htm#EMITER_TINT"},
    {SystemZoom, kSingle, kFactorAxis, {100}, "Zoom coefficient", 170, 240,
        "::/DIAGRAM_EMITER.htm#EMITER_SCALE"},
    {SystemLife, kSingle, kFactorAxis, {100}, "Life coefficient", 163, 241,
        "::/DIAGRAM_EMITER.htm#D_LIFE"},
    {SystemNumber, kSingle, kFactorAxis, {100}, "Number coefficient", 164, 242,
        "::/DIAGRAM_EMITER.htm#D_NUMBER"},
    {SystemSize, kSingle, kFactorAxis, {100}, "Size coefficient", 165, 243,
        "::/DIAGRAM_EMITER.htm#D_SIZE"},
    {SystemVelocity, kSingle, kFactorAxis, {100}, "Velocity coefficient", 166, 244,
        "::/DIAGRAM_EMITER.htm#D_VELOCITY"},
    {SystemWeight, kSingle, kFactorAxis, {100}, "Weight coefficient", 167, 245,
        "::/DIAGRAM_EMITER.htm#D_WEIGHT"},
    {SystemSpin, kSingle, kFactorAxis, {100}, "Spin coefficient", 168, 247,
        "::/DIAGRAM_EMITER.htm#D_SPIN"},
    {SystemAngularVelocity, kSingle, kFactorAxis, {100}, "Angular velocity coefficient", 200, 246,
        "::/DIAGRAM_EMITER.htm#D_ANGULAR_VELOCITY"},
    {SystemMotionRand, kSingle, kFactorAxis, {100}, "Motion rand coefficient", 169, 248,
        "::/DIAGRAM_EMITER.htm#D_MOTION_RAND"},
    {SystemVisible, kSingle, kFactorAxis, {100}, "Visible coefficient", 171, 249,
        "::/DIAGRAM_EMITER.htm#D_VISIBILITY"},

    {Life, kRanged, kRangeAxis, {45, 55}, "Life", 152, 250,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_LIFE", {0.1f, 10, 0.1f, 1000}},
    {Number, kRanged, kRangeAxis, {45, 55}, "Number", 153, 251,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_NUMBER", {0, 5, 0, 1000}},
    {Size, kRanged, kRangeAxis, {45, 55}, "Size", 154, 252,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_SIZE", {0.5f, 100, 0.1f, 9999}},
    {Velocity, Switchable(kRanged), kRangeAxis, {45, 55}, "Velocity", 158, 253,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_VELOCITY", {0, 100, -1000, 1000}},
    {Weight, Switchable(kRanged), kRangeAxis, {50, 50}, "Weight", 148, 254,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_WEIGHT", {-100, 100, -1000.1f, 1000}},
    {Spin, Switchable(kRanged), kRangeAxis, {50, 50}, "Spin", 149, 255,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_SPIN", {-360, 360, -360.1f, 360}},
    {AngularVelocity, Switchable(kRanged), kRangeAxis, {50, 50}, "Angular velocity", 199, 256,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_ANGULAR_VELOCITY", {-10, 10, -100.1f, 100}},
    {MotionRand, kAbsolute, {45, 4, 0, 20}, {0, 0}, "Motion rand", 155, 257,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_MOTION_RAND"},
    {Visibility, FullWhenOff(kAbsolute), kPercentAxis, {100, 100}, "Visibility", 156, 258,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_VISIBILITY"},

    {Color, kColor, {1, 1}, {kResetColor}, "", 0, 0,
        "::/COLOR.htm"},
    {Alpha, kOpacity, {1, 1}, {1}},
    {LifeSize, kLifeFactor, kFactorAxis, {100}, "Size life", 160, 259,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_SIZE"},
    {LifeSize3, kLifeSize3, kFactorAxis, {100, 100}, "Size life", 160, 259,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_SIZE"},
    {LifeVelocity, kSignedLifeFactor, kSignedFactorAxis, {1700}, "Velocity life", 151, 260,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_VELOCITY"},
    {LifeWeight, kSignedLifeFactor, kSignedFactorAxis, {1700}, "Weight life", 159, 261,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_WEIGHT"},
    {LifeSpin, kSignedLifeFactor, kSignedFactorAxis, {1700}, "Spin life", 161, 262,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_SPIN"},
    {LifeAngularVelocity, kSignedLifeFactor, kSignedFactorAxis, {1700}, "AngularVelocity life", 201, 263,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_ANGULAR_VELOCITY"},
    {LifeMotionRand, kLifeFactor, kFactorAxis, {100}, "MotionRand life", 162, 264,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_MOTION_RAND"},
    {LifeVisibility, kLifeFactor, kPercentAxis, {100}, "Visibility life", 198, 265,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_VISIBILITY"},

    {ShapePoint, kShape, {10, 300, -1500, 16, 2355}, {1500, 1500}, "Coordinats", 191, 236,
        "::/DIAGRAM_EMITER.htm#POINT"},
    {ShapeLine, kShape, DegreeAxis(22), {100, 0}, "Lines", 195, 236,
        "::/DIAGRAM_EMITER.htm#LINE"},
    {ShapeCircle, kShape, kSizeAxis, {50, 30}, "Radius", 178, 236,
        "::/DIAGRAM_EMITER.htm#CIRCLE"},
    {ShapeEllipse, kShape, kSizeAxis, {50, 30}, "Elipse Sizes XY", 192, 236,
        "::/DIAGRAM_EMITER.htm#ELLIPSE"},
    {ShapeSquare, kShape, kSizeAxis, {50, 30}, "Square Sizes", 193, 236,
        "::/DIAGRAM_EMITER.htm#SQUARD"},
    {ShapeRectangle, kShape, kSizeAxis, {50, 30}, "Rectangle Sizes", 194, 236,
        "::/DIAGRAM_EMITER.htm#RECTANGLE"},
    {ShapeImage, kShape, DegreeAxis(8), {100, 0}, "Images", 0, 236,
        "::/DIAGRAM_EMITER.htm#EMITER_IMAGE"},
    {ShapeText, kShape, DegreeAxis(8), {100, 0}, "Texts", 0, 236,
        "::/DIAGRAM_EMITER.htm#EMITER_TEXT"},
    {ShapeModel, kShape, DegreeAxis(8), {100, 0}, "Models", 0, 236,
        "::/DIAGRAM_EMITER.htm#EMITER_MODEL"},

    {SystemUser, ForUser(kRanged), kRangeAxis, {50, 50}, "Weight", 0, 0,
        "::/DIAGRAM_EMITER.htm#D_USER", {-100, 100, -1000, 1000}},
    {User, ForUser(kRanged), kRangeAxis, {50, 50}, "Weight", 0, 0,
        "::/DIAGRAM_TYPE_PARTICLES.htm#D_USER", {-100, 100, -1000, 1000}},
    {LifeUser, ForUser(kSignedLifeFactor), {20, 160, -1600, 16, 1280}, {1700}, "", 0, 0,
        "::/DIAGRAM_TYPE_PARTICLES.htm#C_USER"},
};
// clang-format on

constexpr bool IsIndexedByKind()
{
    std::size_t index = 0;
    for (const CurveDescriptor& descriptor : kDescriptors) {
        if (static_cast<std::size_t>(descriptor.kind) != index++)
            return false;
    }
    return index == static_cast<std::size_t>(Count);
}
static_assert(IsIndexedByKind());

}  // namespace

const char* CurveDescriptor::TimeCaption() const
{
    if (family.content != CurveContent::Number)
        return "";
    return family.overLife ? "LifeX" : "Time";
}

const CurveDescriptor& GetCurveDescriptor(CurveKind kind)
{
    return kDescriptors[static_cast<std::size_t>(kind)];
}

}  // namespace Zuverida
