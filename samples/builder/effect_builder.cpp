#include "samples/builder/effect_builder.h"

#include "engine/base/colour.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/model/shapes/picture_shapes.h"
#include "engine/pictures/image_file.h"

#include <algorithm>
#include <bit>

namespace Zuverida {

namespace {

void AddCorner(CParamLib& curve, int index, float x, float stored)
{
    CPset& point = *curve.InsertPointOf(index, x, 0);
    point.position.y = stored;
    point.sharp = true;
}

/// For a parameter with an output range, that range must already span the value.
float ToStored(const CParamLib& curve, float shown)
{
    if (!curve.HasOutputRange())
        return shown - static_cast<float>(curve.GetDescriptor().axis.offset);
    const float span = curve.GetUpperValue() - curve.GetLowerValue();
    return span == 0 ? 0 : (shown - curve.GetLowerValue()) / span * 100;
}

void Restart(CParamLib& curve, float low, float high)
{
    curve.DeleteAll();
    curve.SetEnabled(true);
    if (curve.HasOutputRange())
        curve.SetOutputRange(low, high);
}

}  // namespace

void SetRange(CParamLib& curve, float low, float high)
{
    Restart(curve, low, high);
    for (int index = 0; index < curve.GetCurveCount(); ++index)
        AddCorner(curve, index, 0, ToStored(curve, index == 0 ? low : high));
    curve.UpdateSegments();
}

void SetPoints(CParamLib& curve, CurvePoints points)
{
    const auto [lowest, highest] = std::ranges::minmax(points, {}, &VECTOR2::y);
    Restart(curve, lowest.y, highest.y);
    for (int index = 0; index < curve.GetCurveCount(); ++index) {
        for (const VECTOR2 point : points)
            AddCorner(curve, index, point.x, ToStored(curve, point.y));
    }
    curve.UpdateSegments();
}

void SetSecondCurve(CParamLib& curve, std::span<const VECTOR2> points)
{
    while (curve.GetPointCount(1) > 0)
        curve.DeletePoint2(0);
    for (const VECTOR2 point : points)
        AddCorner(curve, 1, point.x, ToStored(curve, point.y));
    curve.UpdateSegments();
}

CEmiterTypeLib& SetShape(EmissionSource& source, ShapeKind kind, float a, float b, bool is3d)
{
    source.shapes.SetCurrent(kind);
    CEmiterTypeLib& shape = source.shapes.GetCurrent();
    SetRange(shape.sizeCurve, a, b);
    shape.Set3d(is3d);
    return shape;
}

CEmiterTypeLib& SetPictureShape(EmissionSource& source, const Filer& picture, float percent, float degrees)
{
    auto& shape = static_cast<CEmiterTypeImageLib&>(SetShape(source, ShapeKind::Image, percent, degrees));
    shape.SetProbability(true);
    shape.SetPicture(picture);
    return shape;
}

void TintByShape(CParticleSystemLib& emitter)
{
    dynamic_cast<CEmiterTypeImageLib&>(emitter.shapes.GetCurrent()).SetTint(true);
    SetConstant(emitter.Curve(EmitterParam::Tint), 100);
}

int NextIdentifier()
{
    static int identifier = 1000000;
    return ++identifier;
}

std::shared_ptr<CParticleSystemLib> MakeEmitter(std::string name)
{
    auto emitter = std::make_shared<CParticleSystemLib>();
    emitter->name = std::move(name);
    emitter->randomSeed = 1;
    emitter->interpolation = false;
    return emitter;
}

Filer MakePictureFile(const DORUV_IMAGE& image, std::string name)
{
    Filer file;
    file.name = std::move(name);
    file.SetData(EncodeImage(image, ImageFileFormat::Png).value());
    file.DecodePicture();
    return file;
}

DORUV_IMAGE MakeSolidImage(int width, int height, std::uint32_t argb)
{
    DORUV_IMAGE image(width, height, PixelFormat::Bgra);
    image.Fill(argb);
    return image;
}

TypeBuilder::TypeBuilder(CParticleSystemLib& emitter, std::string name) : type(*emitter.InsertParticlesType())
{
    type.name = std::move(name);
    type.key = NextIdentifier();
    type.renderSeed = 0;
    Life(1).Number(1).Size(10).Velocity(0).Weight(0);
    Set(ParticleParam::Spin, 0).Set(ParticleParam::AngularVelocity, 0);
    Picture(MakeSolidImage(8, 8));
}

TypeBuilder::TypeBuilder(CParticlesLib& parent, std::string name) : TypeBuilder(parent.GetOwner(), std::move(name))
{
    type.parentKey = parent.key;
    parent.GetOwner().SortParticlesTypes();
}

TypeBuilder& TypeBuilder::Set(ParticleParam param, float low, float high)
{
    SetRange(type.Curve(param), low, high);
    return *this;
}

TypeBuilder& TypeBuilder::Points(ParticleParam param, CurvePoints points)
{
    SetPoints(type.Curve(param), points);
    return *this;
}

TypeBuilder& TypeBuilder::Orbit(float low, float high)
{
    type.aroundEmitter = true;
    return Set(ParticleParam::AngularVelocity, low, high);
}

TypeBuilder& TypeBuilder::Offset(const VECTOR3& offset)
{
    type.offset = offset;
    return *this;
}

TypeBuilder& TypeBuilder::Burst(float count)
{
    type.oneEmission = true;
    return Number(count);
}

TypeBuilder& TypeBuilder::Single()
{
    type.singleParticle = true;
    return *this;
}

TypeBuilder& TypeBuilder::Colours(std::initializer_list<std::uint32_t> colours)
{
    CParamLib& curve = type.Curve(ParticleParam::Color);
    curve.DeleteAll();
    const float step = 100.0f / static_cast<float>(std::max<std::size_t>(colours.size() - 1, 1));
    for (const std::uint32_t colour : colours) {
        const float x = step * static_cast<float>(curve.GetPointCount());
        AddCorner(curve, 0, x, std::bit_cast<float>(RgbToHsv(SwapRedAndBlue(colour))));
    }
    curve.UpdateSegments();
    return *this;
}

TypeBuilder& TypeBuilder::AnyColourOf(std::initializer_list<std::uint32_t> colours)
{
    type.randomColour = type.constColour = true;
    return Colours(colours);
}

TypeBuilder& TypeBuilder::Pictures(std::span<const Filer> files)
{
    CMaterial& material = *type.materialLink.Resolve();
    CPictureListLib& pictures = material.GetLayerPicture(0);
    pictures.Clear();
    for (const Filer& file : files)
        pictures.InsertFiler(std::make_unique<Filer>(file));
    if (files.size() > 1) {
        PICTURE_DATA& playing = material.GetLayerPictureData(0);
        playing.randomStart = true;
        playing.rateMin = playing.rateMax = 0;
    }
    return *this;
}

TypeBuilder& TypeBuilder::Picture(const DORUV_IMAGE& image, std::string name)
{
    return Picture(MakePictureFile(image, std::move(name)));
}

TypeBuilder& TypeBuilder::Additive()
{
    type.materialLink.Resolve()->GetLayerPictureData(0).blending = BlendMode::Add;
    return *this;
}

TypeBuilder& TypeBuilder::Facing(ParticleOrientation orientation)
{
    type.orientation = orientation;
    return *this;
}

TypeBuilder& TypeBuilder::Turned(int fromDegrees, int toDegrees)
{
    type.randomAlignment = true;
    type.alignFrom = fromDegrees;
    type.alignTo = toDegrees;
    return *this;
}

TypeBuilder& TypeBuilder::AlongMotion()
{
    type.alignToMotion = type.keepAlignedToMotion = true;
    return *this;
}

TypeBuilder& TypeBuilder::Trail(float length)
{
    type.kind = ParticleKind::Trail;
    // It is pulled in once it is complete, so that of a slowing or dead particle shrinks.
    type.trailLength = {.segmentLength = 10, .maxLength = length, .reductionSpeed = length, .reduceAfter = length};
    return *this;
}

TypeBuilder& TypeBuilder::Beam(float length, int pointCount, int displacement, float shakesPerSecond)
{
    type.kind = ParticleKind::Beam;
    type.beamConfig = {.pointCount = pointCount,
                       .considerDirection = true,
                       .noise = true,
                       .displacementTo = displacement,
                       .rate = shakesPerSecond,
                       .forAll = false};
    type.ResetPathKeys();
    type.pathKeys->curved = false;
    CKeyPosition key;
    type.pathKeys->AddKey(key);
    key.frame = 1;
    key.value.x = length;
    type.pathKeys->AddKey(key);
    return *this;
}

TypeBuilder& TypeBuilder::Event(EventKind event, ActionKind action, int targetId, int createdKey)
{
    ACTION_DATA& entry = type.events.InsertEntry();
    entry.eventKind = event;
    entry.actionKind = action;
    entry.SetPhysicsTarget(targetId);
    entry.createdPath.SetIdentifier(createdKey);
    return *this;
}

TypeBuilder& TypeBuilder::BlownBy(const CItem& wind, float factor)
{
    Event(EventKind::Wind, ActionKind::Factor, wind.GetId());
    type.events.items.back().windFactor = factor;
    return *this;
}

TypeBuilder& TypeBuilder::DrawnTo(const CParticlesLib& magnet, float nearStrength, float farStrength, int reach)
{
    Event(EventKind::Magnet, ActionKind::Factor, magnet.key);
    type.events.items.back().magnetProperties = {MagnetPoint::Any, reach, nearStrength, farStrength};
    return *this;
}

}  // namespace Zuverida
