#pragma once

// Makes effects in code:
//
//     const auto emitter = MakeEmitter("Rain");
//     SetShape(*emitter, ShapeKind::Line, 400, 0);
//     CParticlesLib& drop = TypeBuilder(*emitter, "Drop").Life(2).Velocity(80, 120).Additive();
//     TypeBuilder(drop, "Spray").Set(ParticleParam::Number, 3);
//
// Values are those that the editor shows: seconds, pixels, degrees, and percent for factors.

#include "engine/model/emitter/emitter_definition.h"
#include "engine/pictures/image.h"

#include <initializer_list>
#include <span>

namespace Zuverida {

using CurvePoints = std::initializer_list<VECTOR2>;

/// Makes the parameter constant over time; an interval parameter is then drawn from `low` to `high`.
void SetRange(CParamLib& curve, float low, float high);
inline void SetConstant(CParamLib& curve, float value)
{
    SetRange(curve, value, value);
}
/// Straight lines through (percent of the time, value), alike on all curves of the parameter.
void SetPoints(CParamLib& curve, CurvePoints points);
/// The same for the second curve alone, which is size B of a shape.
void SetSecondCurve(CParamLib& curve, std::span<const VECTOR2> points);
inline void SetSecondCurve(CParamLib& curve, CurvePoints points)
{
    SetSecondCurve(curve, std::span(points.begin(), points.size()));
}

/// Makes a kind of shape current, with the sizes A and B that the kind describes.
CEmiterTypeLib& SetShape(EmissionSource& source, ShapeKind kind, float a, float b, bool is3d = false);

/// Emits from the bright pixels of `picture`, scaled by `percent`; from brighter ones more often.
CEmiterTypeLib& SetPictureShape(EmissionSource& source, const Filer& picture, float percent, float degrees = 0);
/// The particles of a picture shape take the colours of their pixels.
void TintByShape(CParticleSystemLib& emitter);

/// For a particle type or an item. Unlike any before it, and unlike the small ones that tests choose by hand.
int NextIdentifier();

/// A point that runs for 10 s at 30 steps a second from a fixed seed, without interpolation and without types.
std::shared_ptr<CParticleSystemLib> MakeEmitter(std::string name = "Emitter");

/// A stored PNG file of the picture, decoded.
Filer MakePictureFile(const DORUV_IMAGE& image, std::string name = "picture.png");
/// A picture of one colour, 0xAARRGGBB.
DORUV_IMAGE MakeSolidImage(int width, int height, std::uint32_t argb = 0xFFFFFFFF);

/// Adds a particle type with a key of its own, and sets it up. It starts with one white picture, and with a number of
/// 1, a life of 1 s, a size of 10 and no motion, none of which is drawn from a range.
class TypeBuilder {
public:
    explicit TypeBuilder(CParticleSystemLib& emitter, std::string name = "Particles");
    /// A type that is born from the particles of `parent`.
    explicit TypeBuilder(CParticlesLib& parent, std::string name = "Child");

    operator CParticlesLib&() const { return type; }
    CParticlesLib& Get() const { return type; }

    TypeBuilder& Set(ParticleParam param, float low, float high);
    TypeBuilder& Set(ParticleParam param, float value) { return Set(param, value, value); }
    TypeBuilder& Points(ParticleParam param, CurvePoints points);

    TypeBuilder& Life(float seconds) { return Set(ParticleParam::Life, seconds); }
    TypeBuilder& Number(float number) { return Set(ParticleParam::Number, number); }
    TypeBuilder& Size(float size) { return Set(ParticleParam::Size, size); }
    TypeBuilder& Weight(float weight) { return Set(ParticleParam::Weight, weight); }
    TypeBuilder& Velocity(float velocity) { return Set(ParticleParam::Velocity, velocity); }
    TypeBuilder& Velocity(float low, float high) { return Set(ParticleParam::Velocity, low, high); }

    TypeBuilder& Life(float low, float high) { return Set(ParticleParam::Life, low, high); }
    TypeBuilder& Size(float low, float high) { return Set(ParticleParam::Size, low, high); }
    TypeBuilder& Weight(float low, float high) { return Set(ParticleParam::Weight, low, high); }
    /// Up to this many degrees a second, either way.
    TypeBuilder& Spin(float degrees) { return Set(ParticleParam::Spin, -degrees, degrees); }
    TypeBuilder& Visibility(float percent) { return Set(ParticleParam::Visibility, percent); }
    TypeBuilder& Visibility(float low, float high) { return Set(ParticleParam::Visibility, low, high); }
    /// The course swings at random by up to this many degrees.
    TypeBuilder& Wander(float degrees) { return Set(ParticleParam::MotionRand, degrees / 2, degrees); }
    /// Degrees a second around the emitter; in 3D, around its vertical axis.
    TypeBuilder& Orbit(float low, float high);
    /// From the emitter to where particles are born.
    TypeBuilder& Offset(const VECTOR3& offset);
    /// A child type's particles are all born together with their parent.
    TypeBuilder& Burst(float count);
    /// One particle, which is born again whenever it dies.
    TypeBuilder& Single();

    /// Factors as (percent of the life, percent of the value at birth).
    TypeBuilder& SizeOverLife(CurvePoints points) { return Points(ParticleParam::LifeSize, points); }
    TypeBuilder& VelocityOverLife(CurvePoints points) { return Points(ParticleParam::LifeVelocity, points); }
    TypeBuilder& WeightOverLife(CurvePoints points) { return Points(ParticleParam::LifeWeight, points); }
    TypeBuilder& VisibilityOverLife(CurvePoints points) { return Points(ParticleParam::LifeVisibility, points); }

    /// Colours as 0xRRGGBB, spread evenly over the life.
    TypeBuilder& Colours(std::initializer_list<std::uint32_t> colours);
    /// Each particle keeps one colour from somewhere between these.
    TypeBuilder& AnyColourOf(std::initializer_list<std::uint32_t> colours);
    /// These replace the pictures. Of several, each particle keeps one.
    TypeBuilder& Pictures(std::span<const Filer> files);
    TypeBuilder& Picture(const Filer& file) { return Pictures({&file, 1}); }
    TypeBuilder& Picture(const DORUV_IMAGE& image, std::string name = "picture.png");
    TypeBuilder& Additive();
    TypeBuilder& Facing(ParticleOrientation orientation);
    /// Each picture is born turned by some angle between these, whatever the emitter says.
    TypeBuilder& Turned(int fromDegrees, int toDegrees);
    /// The top of the picture points where the particle goes.
    TypeBuilder& AlongMotion();
    /// Particles draw their picture along the last `length` pixels of their way, as wide as their size.
    TypeBuilder& Trail(float length);
    /// Particles draw their picture along a line of that length in the direction of their motion, and noise shakes it.
    TypeBuilder& Beam(float length, int pointCount, int displacement, float shakesPerSecond);

    /// `targetId` names the obstacle, the wind or the magnet's type; `createdKey` the type that the action creates.
    TypeBuilder& Event(EventKind event, ActionKind action, int targetId = 0, int createdKey = 0);
    TypeBuilder& BlownBy(const CItem& wind, float factor = 1);
    /// Each particle flies to a point of the shape from which `magnet` is born. Strengths are pixels a second.
    TypeBuilder& DrawnTo(const CParticlesLib& magnet, float nearStrength, float farStrength, int reach);

private:
    CParticlesLib& type;
};

}  // namespace Zuverida
