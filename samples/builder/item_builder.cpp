#include "samples/builder/item_builder.h"

#include "samples/builder/effect_builder.h"

namespace Zuverida {

void Place(CItem2& item, VECTOR2 position)
{
    item.GetTrack(false).GetTransform().position.value = {position.x, position.y, 0};
    item.position2d = {RoundToInt(position.x), RoundToInt(position.y)};
}

CObstacle& AddObstacle(CFolder& folder, std::string name, ObstacleForm form, VECTOR2 position, VECTOR2 size)
{
    auto& obstacle = AddItem<CObstacle>(folder, std::move(name), NextIdentifier());
    obstacle.shape = form;
    obstacle.GetTrack(false).GetTransform().scale.value = {size.x, size.y, size.y};
    Place(obstacle, position);
    return obstacle;
}

CWind& AddWind(CFolder& folder, std::string name, float degrees, std::initializer_list<float> gusts, int seconds)
{
    constexpr int kFramesPerSecond = 30;
    auto& wind = AddItem<CWind>(folder, std::move(name), NextIdentifier());
    wind.timelineRate = kFramesPerSecond;
    wind.playLength = seconds;

    // An unturned wind blows upwards, and its scale is its strength.
    CPropertyTransform& transform = wind.GetTrack(false).GetTransform();
    transform.rotation.value.x = degrees - 90;
    const int count = static_cast<int>(gusts.size());
    for (int number = 0; number <= count; ++number) {
        const float strength = gusts.begin()[number % count];
        CKeyScale key;
        key.frame = number * seconds * kFramesPerSecond / count;
        key.value = {strength, strength, strength};
        transform.scale.AddKey(key);
    }
    return wind;
}

void SetClosedPath(CTrack& track, std::span<const VECTOR3> points, int framesApart, int laps)
{
    // Handles of this share of the way between a point's neighbours make four points on a circle a circle.
    constexpr float kTension = 0.276f;
    const int count = static_cast<int>(points.size());
    for (int number = 0; number <= count * laps; ++number) {
        const VECTOR3 way = points[(number + 1) % count] - points[(number + count - 1) % count];
        const VECTOR3 handle = way * (kTension / track.handleScale);
        CKeyPosition key;
        key.frame = number * framesApart;
        key.value = KeyVector::From(points[number % count]);
        key.inHandle = KeyVector::From(-handle);
        key.outHandle = KeyVector::From(handle);
        track.GetTransform().position.AddKey(key);
    }
}

}  // namespace Zuverida
