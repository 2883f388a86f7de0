#include "engine/runtime/state/beam_path.h"

#include "engine/base/random.h"

#include <algorithm>
#include <utility>

namespace Zuverida {
namespace {

VECTOR3 NormalOf(const VECTOR3& direction)
{
    return {direction.y, -direction.x, 0};
}

BEAM_FRAME Miter(const VECTOR3& position, const VECTOR3& incoming, const VECTOR3& outgoing)
{
    constexpr float kWidestMiter = 1.5f;
    if (Cross(incoming, outgoing).z == 0)
        return {position, NormalOf(outgoing)};
    const VECTOR3 before = NormalOf(incoming).Normalized();
    const VECTOR3 normal = (before + NormalOf(outgoing).Normalized()).Normalized();
    return {position, normal, 1 / std::max(Dot(normal, before), 1 / kWidestMiter)};
}

/// The emitter's path as a beam runs along it, without repeated points.
std::vector<VECTOR3> LayOut(std::span<const VECTOR3> emitterPath, bool reversed, bool closed)
{
    std::vector<VECTOR3> line;
    for (const VECTOR3& point : emitterPath)
        line.push_back(point - emitterPath.front());
    if (reversed)
        std::ranges::reverse(line);
    if (closed && !line.empty())
        line.push_back(line.front());
    line.erase(std::unique(line.begin(), line.end()), line.end());
    return line.size() >= 2 ? line : std::vector<VECTOR3>{{}, {BeamPath::kShortest, 0, 0}};
}

int CountBreaks(float length, const PATH_BEAM_SETTINGS& settings)
{
    // A file may ask for a break every unit along a path of any length, in each of a beam's 32 paths and again on
    // every step; that would take all memory and time. Ten thousand breaks are far more than a step can show.
    constexpr int kMostBreaks = 10'000;
    if (!settings.fixedNoiseStep)
        return RandomInt(2, 4);
    if (settings.noiseStep <= 0)
        return 1;
    return std::clamp(TruncateToInt(length / static_cast<float>(settings.noiseStep)), 1, kMostBreaks);
}

struct Chord {
    VECTOR3 from;
    VECTOR3 to;

    float GetLength() const { return from.Distance(to); }
    VECTOR3 GetDirection() const { return (to - from).Normalized(); }
};

/// Puts a point beside one chord as it lay beside another.
VECTOR3 CarryOver(const VECTOR3& point, const Chord& base, const Chord& moved)
{
    constexpr float kLargestRatio = 2;
    const float ratio = moved.GetLength() == 0 ? 1 : std::min(base.GetLength() / moved.GetLength(), kLargestRatio);
    const float along = Dot(point - base.from, base.GetDirection());
    const float across = Dot(point - base.from, NormalOf(base.GetDirection()));
    return moved.from + moved.GetDirection() * (along * ratio) + NormalOf(moved.GetDirection()) * across;
}

/// Breaks a line at random places and pushes those aside. Its ends stay.
std::vector<VECTOR3> MakeJagged(std::span<const BEAM_POINT> base, const PATH_BEAM_SETTINGS& settings)
{
    const float length = base.back().runningLength;
    const int breaks = CountBreaks(length, settings);
    const float spacing = length / static_cast<float>(breaks + 1);
    const int amplitude = std::max(settings.noiseDeviation, -std::numeric_limits<int>::max());

    std::vector<VECTOR3> jagged{base.front().position};
    std::size_t nextPoint = 1;
    VECTOR3 lastPlace = base.front().position;
    const auto breakAt = [&](std::size_t piece, const VECTOR3& place, const VECTOR3& push) {
        const Chord straight{std::exchange(lastPlace, place), place}, moved{jagged.back(), place + push};
        for (; nextPoint <= piece; ++nextPoint)
            jagged.push_back(CarryOver(base[nextPoint].position, straight, moved));
        jagged.push_back(moved.to);
    };

    BEAM_CURSOR cursor{base};
    for (int number = 1; number <= breaks; ++number) {
        const float middle = spacing * static_cast<float>(number);
        cursor.Walk(RandomFloat(middle - spacing / 3, middle + spacing / 3) - cursor.distance);
        const auto push = static_cast<float>(RandomInt(-amplitude, amplitude));
        breakAt(cursor.piece, cursor.GetPosition(), NormalOf(cursor.GetDirection()) * push);
    }
    breakAt(base.size() - 2, base.back().position, {});
    return jagged;
}

}  // namespace

void BEAM_CURSOR::Walk(float amount)
{
    distance = std::min(distance + amount, points.back().runningLength);
    const auto inner = points.first(points.size() - 2);
    // A place where two pieces meet belongs to the piece that the cursor comes from: going forward it starts the
    // next piece, going back it ends the earlier one.
    piece = (amount < 0 ? std::ranges::lower_bound(inner, distance, {}, &BEAM_POINT::runningLength)
                        : std::ranges::upper_bound(inner, distance, {}, &BEAM_POINT::runningLength)) -
            inner.begin();
    offset = piece == 0 ? distance : distance - points[piece - 1].runningLength;
}

BEAM_FRAME BEAM_FRAME::At(const BEAM_CURSOR& cursor)
{
    return {cursor.GetPosition(), NormalOf(cursor.GetDirection())};
}

bool IsClosedBeam(const PATH_BEAM_SETTINGS& settings)
{
    return !settings.noSegments && settings.pathEndMode == PathEnd::ToBeginning;
}

BeamPath::BeamPath(std::span<const VECTOR3> emitterPath, const PATH_BEAM_SETTINGS& settings)
    : closed(IsClosedBeam(settings))
{
    SetPoints(LayOut(emitterPath, settings.invertPath, closed));
    const float straightLength = GetLength();
    if (settings.noise && straightLength > kShortest) {
        SetPoints(MakeJagged(points, settings));
        scale = GetLength() / straightLength;
    }
}

void BeamPath::SetPoints(std::span<const VECTOR3> positions)
{
    points = MeasurePath(positions);
    const std::size_t lastPiece = positions.size() - 2;
    const auto directionOf = [this](std::size_t piece) {
        return BEAM_CURSOR{.points = points, .piece = piece}.GetDirection();
    };

    frames.clear();
    for (std::size_t point = 0; point < positions.size(); ++point) {
        const std::size_t incoming = point > 0 ? point - 1 : closed ? lastPiece : 0;
        const std::size_t outgoing = point <= lastPiece ? point : closed ? 0 : lastPiece;
        frames.push_back(Miter(positions[point], directionOf(incoming), directionOf(outgoing)));
    }
}

BEAM_CURSOR BeamPath::Locate(float distance) const
{
    if (closed && (distance < 0 || distance > GetLength()))
        distance -= std::floor(distance / GetLength()) * GetLength();
    BEAM_CURSOR cursor{points};
    cursor.Walk(distance);
    cursor.offset += distance - cursor.distance;
    cursor.distance = distance;
    return cursor;
}

void BeamPath::Shorten(float distance)
{
    BEAM_CURSOR end{points};
    end.Walk(std::max(kShortest, GetLength() - scale * distance));

    std::vector<VECTOR3> positions;
    for (const BEAM_POINT& point : std::span(points).first(end.piece + 1))
        positions.push_back(point.position);
    if (end.offset > 0 || positions.size() == 1)
        positions.push_back(end.GetPosition());
    SetPoints(positions);
}

}  // namespace Zuverida
