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

/// Makes a kind of shape current, with the sizes A and B that the kind describes.
CEmiterTypeLib& SetShape(EmissionSource& source, ShapeKind kind, float a, float b, bool is3d = false);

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

    /// Factors as (percent of the life, percent of the value at birth).
    TypeBuilder& SizeOverLife(CurvePoints points) { return Points(ParticleParam::LifeSize, points); }
    TypeBuilder& VelocityOverLife(CurvePoints points) { return Points(ParticleParam::LifeVelocity, points); }
    TypeBuilder& WeightOverLife(CurvePoints points) { return Points(ParticleParam::LifeWeight, points); }
    TypeBuilder& VisibilityOverLife(CurvePoints points) { return Points(ParticleParam::LifeVisibility, points); }

    /// Colours as 0xRRGGBB, spread evenly over the life.
    TypeBuilder& Colours(std::initializer_list<std::uint32_t> colours);
    /// Replaces the pictures.
    TypeBuilder& Picture(const DORUV_IMAGE& image, std::string name = "picture.png");
    TypeBuilder& Additive();
    /// `targetId` names the obstacle, the wind or the magnet's type; `createdKey` the type that the action creates.
    TypeBuilder& Event(EventKind event, ActionKind action, int targetId = 0, int createdKey = 0);

private:
    CParticlesLib& type;
};

}  // namespace Zuverida
