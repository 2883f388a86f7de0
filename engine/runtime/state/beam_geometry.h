#pragma once

#include "engine/curves/keys/key_value.h"
#include "engine/model/emitter/type_settings.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Zuverida {

class CKeyArrayPosition;
struct StripLine;

/// What, besides its keys, decides the shape of a beam.
struct BeamSetup {
    BEAM_CONFIG config;
    bool is3d = false;
    bool flipY = false;  ///< a flat beam in a 3D scene, where y points up
    float handleScale = kDefaultHandleScale;
    float framesPerSecond = 30;

    bool operator==(const BeamSetup&) const = default;
};

/// The shape that all particles of a beam type share: the type's path as equally spaced points, shaken by noise.
/// Building allocates and is due only when `LoadKeys` says so; all else is cheap. The noise depends on nothing but its
/// seed, and leaves the engine's generator as it was.
class BEAM_GEOMETRY {
public:
    /// Whether the geometry was built from such keys and such a setup.
    bool LoadKeys(const CKeyArrayPosition& keys, const BeamSetup& wanted) const;
    /// Without two keys that lie apart there are no points.
    void Build(const CKeyArrayPosition& keys, const BeamSetup& wanted);
    void Clear() { *this = {}; }

    /// Takes up the noise of a seed. With morphing, `blend` leads there from the noise that the seed before gave, 0 to
    /// 1; a new geometry leads from the noise of seed 0 to that of seed 1.
    void Update(std::uint32_t seed, float blend);
    /// The line of a beam that is `age` milliseconds old. Its head is the path's end, and its tail lies at the origin.
    void BuildPoints(std::uint32_t age, StripLine& line) const;

    /// Without noise, from the path's end to its start and relative to the end, which is not among them.
    std::span<const VECTOR3> GetPoints() const { return points; }
    /// When a growing beam has reached each point after the start, and then the end; milliseconds.
    std::span<const std::uint32_t> GetTimes() const { return times; }

    /// After loading, `LoadKeys` answers false, since the record does not say what it was built from.
    void Serialize(Archive& archive);

private:
    void Shake(std::uint32_t seed, std::vector<VECTOR3>& shaken) const;
    VECTOR3 GetShownPoint(std::size_t index) const;
    float GetGrownLength(std::uint32_t age, bool fromEnd) const;

    std::shared_ptr<const CKeyArrayPosition> keyCache;
    BeamSetup setup;

    float step = 0;
    std::vector<VECTOR3> points;
    std::vector<std::uint32_t> times;
    std::vector<VECTOR3> noise;
    std::vector<VECTOR3> previousNoise;
    static constexpr std::uint32_t kNoSeed = 0xFFFFFFFF;

    std::uint32_t lastSeed = 0;
    float morph = 0;
};

}  // namespace Zuverida
