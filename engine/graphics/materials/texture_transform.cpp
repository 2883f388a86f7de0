#include "engine/graphics/materials/texture_transform.h"

#include "engine/base/scoped_value.h"
#include "engine/graphics/materials/material_frame.h"
#include "engine/tracks/timeline.h"

#include <algorithm>

namespace Zuverida {

namespace {

using Source = TransformStep::Source;

constexpr VECTOR2 kCentre{0.5f, 0.5f};
constexpr VECTOR2 kFullScale{100, 100};
constexpr float kPerCent = 0.01f;
constexpr float kSecondsPerMs = 0.001f;
/// In per cent. It keeps the multipliers finite.
constexpr float kMinScale = 0.01f;
/// Longer loops are sampled at less than every frame.
constexpr std::int64_t kMaxTableSize = 8192;

VECTOR2 Times(VECTOR2 a, VECTOR2 b)
{
    return {a.x * b.x, a.y * b.y};
}

VECTOR2 ToVector2(const KeyVector& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

/// A larger picture means smaller coordinates.
VECTOR2 ToMultipliers(VECTOR2 percent)
{
    const auto invert = [](float p) { return 1 / (std::copysign(std::max(kMinScale, std::abs(p)), p) * kPerCent); };
    return {invert(percent.x), invert(percent.y)};
}

VECTOR2 ToRadians(double degrees)
{
    return {static_cast<float>(degrees) * DEG_TO_RAD, 0};
}

/// The array's constant or rate as it stands, or a table that is yet to be filled.
TransformStep ReadStep(const CKeyArray& keys)
{
    if (keys.GetMode() == KeyMode::Neutral)
        return {};
    if (keys.GetMode() == KeyMode::Speed)
        return {Source::Rate, ToVector2(keys.value)};
    if (keys.GetKeyCount() > 1)
        return {Source::Table};
    return {Source::Constant, ToVector2(keys.HasKeys() ? keys.GetKey(0).GetValue() : keys.value)};
}

/// The same, but no step when it would change nothing.
TransformStep ReadStep(const CKeyArray& keys, VECTOR2 neutral)
{
    const TransformStep step = ReadStep(keys);
    return step.source != Source::Table && step.value == neutral ? TransformStep() : step;
}

/// `sample(frame, time)` evaluates the step's quantity.
template <typename Sample>
void FillTable(TransformStep& step, const CKeyArray& keys, const CTimeline& timeline, Sample sample)
{
    if (step.source != Source::Table)
        return;
    constexpr double kPeriodMargin = 0.00001;
    step.lengthMs = std::max(TruncateToInt((keys.loopPeriod + kPeriodMargin) * 1000), 0);
    const std::int64_t frameCount =
        std::int64_t{std::max(timeline.properties.framesPerSecond, 1)} * step.lengthMs / 1000 + 1;
    const std::int64_t size = std::min(frameCount, kMaxTableSize);
    for (std::int64_t i = 0; i < size; ++i) {
        const int frame = static_cast<int>(i * frameCount / size);
        step.table.push_back(sample(frame, timeline.FrameToTime(frame)));
    }
}

/// -1 along an axis that is mirrored, else 1.
VECTOR2 GetMirror(const MATERIAL_FRAME& frame)
{
    return {std::copysign(1.0f, frame.texel.x), std::copysign(1.0f, frame.texel.y)};
}

SinCos GetTurn(MATERIAL_STEP_CONTEXT& context, float radians)
{
    if (radians != context.radians)
        context = {radians, {FastSin(radians), FastCos(radians)}};
    return context.turn;
}

}  // namespace

VECTOR2 TransformStep::At(int timeMs) const
{
    if (source == Source::Rate)
        return value * (static_cast<float>(timeMs) * kSecondsPerMs);
    if (source != Source::Table)
        return value;
    if (lengthMs == 0 || timeMs < 0)
        return table.front();
    return table[timeMs % lengthMs * std::ssize(table) / lengthMs];
}

/// The four steps at one time, for one frame, in texture coordinates.
struct TextureTransform::Pose {
    VECTOR2 translation;
    SinCos turn;
    VECTOR2 multipliers{1, 1};
    VECTOR2 offset;

    /// `point` is relative to the centre of the picture, and already mirrored.
    VECTOR2 Apply(VECTOR2 point) const
    {
        const auto [x, y] = point - translation;
        const VECTOR2 turned{turn.cosine * x + turn.sine * y, turn.cosine * y - turn.sine * x};
        return Times(turned, multipliers) + (offset + kCentre);
    }
};

TextureTransform::TextureTransform(CTrack& track, bool inPercent) : percentUnits(inPercent)
{
    const CPropertyTransform& keys = track.GetTransform();
    position = ReadStep(keys.position, {});
    anchor = ReadStep(keys.anchor, {});
    scale = ReadStep(keys.scale, kFullScale);
    if (scale.source == Source::Constant)
        scale.value = ToMultipliers(scale.value);
    rotation = ReadStep(keys.rotation);
    rotation.value = ToRadians(rotation.value.x);
    if (rotation.source != Source::Table && rotation.value.x == 0)
        rotation = {};
    empty = !position.IsSet() && !anchor.IsSet() && !rotation.IsSet() && !scale.IsSet();
    FillTables(track);
}

void TextureTransform::FillTables(CTrack& track)
{
    // The last evaluation is part of the track's record, which compiling must not change.
    const ScopedValue keepState(track.state, track.state);
    const ScopedValue keepFrame(track.currentFrame, track.currentFrame);

    const CPropertyTransform& keys = track.GetTransform();
    const CTimeline& timeline = track.GetTimeline();
    FillTable(position, keys.position, timeline,
              [&](int frame, double time) { return ToVector2(track.EvaluatePosition(frame, time).position); });
    FillTable(anchor, keys.anchor, timeline,
              [&](int frame, double time) { return ToVector2(track.EvaluateAnchor(frame, time).anchor); });
    FillTable(rotation, keys.rotation, timeline,
              [&](int frame, double time) { return ToRadians(track.EvaluateRotation(frame, time).angle); });
    FillTable(scale, keys.scale, timeline,
              [&](int frame, double time) { return ToMultipliers(ToVector2(track.EvaluateScale(frame, time).scale)); });
}

TextureTransform::Pose TextureTransform::GetPose(MATERIAL_STEP_CONTEXT& context, int timeMs,
                                                 const MATERIAL_FRAME& frame) const
{
    const VECTOR2 mirror = GetMirror(frame);
    const VECTOR2 unit = percentUnits ? mirror * kPerCent : frame.texel;

    Pose pose;
    pose.translation = Times(position.At(timeMs), unit);
    pose.offset = Times(anchor.At(timeMs), unit);
    if (rotation.IsSet())
        pose.turn = GetTurn(context, rotation.At(timeMs).x * mirror.x * mirror.y);
    if (scale.source == Source::Rate)
        pose.multipliers = scale.value / (static_cast<float>(std::max(timeMs, 1)) * kSecondsPerMs);
    else if (scale.IsSet())
        pose.multipliers = scale.At(timeMs);
    return pose;
}

QuadCoordinates TextureTransform::ApplyToQuad(MATERIAL_STEP_CONTEXT& context, int timeMs,
                                              const MATERIAL_FRAME& frame) const
{
    const Pose pose = GetPose(context, timeMs, frame);
    const auto [x, y] = Times(kCentre, GetMirror(frame));
    return {pose.Apply({-x, -y}), pose.Apply({x, -y}), pose.Apply({x, y}), pose.Apply({-x, y})};
}

void TextureTransform::ApplyToMesh(MATERIAL_STEP_CONTEXT& context, int timeMs, std::span<const int> indices,
                                   std::span<const VECTOR2> source, std::span<VECTOR2> out,
                                   const MATERIAL_FRAME& frame) const
{
    const Pose pose = GetPose(context, timeMs, frame);
    const VECTOR2 mirror = GetMirror(frame);
    for (const int index : indices)
        out[index] = pose.Apply(Times(source[index] - kCentre, mirror));
}

}  // namespace Zuverida
