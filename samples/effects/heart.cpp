// A magnet: sparks from one emitter fly to the shape of another, and become its particles there.

#include "samples/effects/effects.h"
#include "samples/effects/staging.h"

namespace Zuverida {
namespace {

/// The outline of two circles and of the lines from their sides to the tip.
Paint PaintHeart(VECTOR2 point)
{
    constexpr float kRadius = 0.46f, kAlong = 0.7071f * kRadius;
    constexpr VECTOR2 kLobe{0.42f, -0.3f}, kTip{0, kLobe.y + kLobe.x + 2 * kAlong};
    const VECTOR2 p{std::abs(point.x), point.y};
    const bool onLobe = p.y - kLobe.y < std::max(p.x - kLobe.x, 0.0f);
    const float distance =
        onLobe ? std::abs((p - kLobe).Length() - kRadius) : DistanceToSegment(p, kTip, kLobe + VECTOR2{kAlong, kAlong});
    return {distance < 0.025f ? Rgb(0xFFFFFF) : VECTOR3{}, 1};
}

CParticleSystemLib& AddHeartShape(CFolder& group, std::string name)
{
    static const Filer picture = MakePictureFile(PaintPicture(192, 192, PaintHeart), "heart.png");
    CParticleSystemLib& heart = AddEmitter(group, std::move(name), {0, -70});
    SetPictureShape(heart, picture, 280);
    return heart;
}

CParticlesLib& AddMagnet(CFolder& group)
{
    // An emitter that runs unseen at first cannot be a magnet.
    CParticleSystemLib& magnet = AddHeartShape(group, "Magnet");
    magnet.interval2 -= std::exchange(magnet.interval1, 0);
    return TypeBuilder(magnet, "Arrival")
        .Picture(Sprites::Flare())
        .Additive()
        .Colours({0xFFF0D0, 0xFF6090})
        .Number(0)
        .Life(0.5f, 0.9f)
        .Size(40, 75)
        .Spin(90)
        .SizeOverLife({{0, 40}, {15, 100}, {100, 0}});
}

void AddSource(CFolder& group, const CParticlesLib& magnet)
{
    CParticleSystemLib& source = AddEmitter(group, "Source", {0, 280});
    // Out to the sides as well as up, so that the pull is seen to bend the sparks round onto the heart.
    SetRange(source.emissionRange, -60, 240);
    TypeBuilder(source, "Seeker")
        .Picture(Sprites::Streak())
        .Additive()
        .Colours({0xFFD070, 0xFF7870, 0xFF4890})
        .Trail(90)
        .Number(1.4f)
        .Life(4)
        .Size(7, 11)
        .Velocity(300, 440)
        .Visibility(55, 90)
        .VelocityOverLife({{0, 100}, {40, 0}, {100, 0}})
        .DrawnTo(magnet, 460, 280, 900)
        .Event(EventKind::Magnet, ActionKind::MagnetParticle, magnet.key)
        .Event(EventKind::Magnet, ActionKind::Destruction, magnet.key);
    TypeBuilder(source, "Spring")
        .Picture(Sprites::Flare())
        .Additive()
        .Colours({0xFFC880})
        .Number(0.3f)
        .Life(0.6f)
        .Size(110, 160)
        .Spin(50)
        .VisibilityOverLife({{0, 0}, {50, 70}, {100, 0}});
}

void AddOutline(CFolder& group)
{
    CParticleSystemLib& heart = AddHeartShape(group, "Outline");
    TypeBuilder(heart, "Ember")
        .Picture(Sprites::Spark())
        .Additive()
        .AnyColourOf({0xFF2860, 0xFF80A0})
        .Number(18)
        .Life(1, 2)
        .Size(10, 22)
        .Velocity(0, 9)
        .VisibilityOverLife({{0, 0}, {25, 100}, {100, 0}});
    TypeBuilder(heart, "Warmth")
        .Picture(Sprites::Glow())
        .Additive()
        .Colours({0xFF1850})
        .Number(4)
        .Life(1.5f)
        .Size(60, 120)
        .Visibility(16)
        .VisibilityOverLife({{0, 0}, {50, 100}, {100, 0}});
}

}  // namespace

void AddHeart(CFolder& root)
{
    CFolder& group = AddGroup(root, "Heart magnet", 0x10050C);
    AddSource(group, AddMagnet(group));
    AddOutline(group);
}

}  // namespace Zuverida
