#include "engine/graphics/meshes/index_lists/beam_mesh.h"

#include "engine/graphics/meshes/index_lists/mesh_particle.h"

#include <numeric>

namespace Zuverida {
namespace {

constexpr int kBeamKind = static_cast<int>(MeshIndexKind::MESH_INDEX_LIST_POSITION);
/// For a strip that is too short to face anywhere.
constexpr VECTOR3 kDefaultNormal = {0, 0, 1};

/// The table is cut into runs of one particle's paths, and a particle steps through the runs as it ages.
std::span<const std::uint8_t> ChooseSlots(const BeamMeshSource& beam)
{
    const BeamSlotSettings& settings = beam.slotSettings;
    if (beam.slotTable.empty())
        return {};
    if (!settings.select)
        return beam.slotTable.first(1);

    const auto length = std::clamp<std::int64_t>(settings.pathsPerParticle, 1, std::ssize(beam.slotTable));
    const std::int64_t runCount = std::ssize(beam.slotTable) / length;
    const std::int64_t frame = TruncateToInt(static_cast<double>(beam.particleAge) * settings.rate / 1000);
    const std::int64_t run = ((beam.particleIndex + frame) % runCount + runCount) % runCount;
    return beam.slotTable.subspan(run * length, length);
}

int CountUp(std::vector<int>& list, std::size_t count)
{
    list.resize(count);
    std::iota(list.begin(), list.end(), 0);
    return static_cast<int>(count);
}

}  // namespace

void CMeshParticle::BuildFromBeam(const BeamMeshSource& beam)
{
    StartBeam();
    const float scroll = beam.textureLength != 0 ? beam.scrollDistance / beam.textureLength : 0;
    std::size_t mostStrips = 0;
    for (const int slot : ChooseSlots(beam)) {
        for (const BeamMeshSegment& segment : beam.getPath(slot)) {
            // One normal serves a strip all along the beam.
            if (directions.empty())
                AddBeamNormals(segment);
            for (int strip = 0; strip < std::ssize(segment.strips); ++strip)
                AddBeamStrip(segment, strip, scroll);
            mostStrips = std::max(mostStrips, segment.strips.size());
        }
    }
    FinishBeam(mostStrips);
}

/// Whatever indexed the former arrays goes with them.
void CMeshParticle::StartBeam()
{
    positions.clear();
    directions.clear();
    texCoords.clear();
    parts.resize(1);
    MESH_PARTICLE_PART& part = parts.front();
    part.Clear();
    for (std::size_t kind = 0; kind < kMeshIndexKindCount; ++kind) {
        if (kind != kBeamKind)
            lists[kind].reset();
    }

    std::optional<MESH_INDEX_LIST>& list = lists[kBeamKind];
    (list ? *list : list.emplace()).Clear();
    part.indices[kBeamKind].emplace();
}

void CMeshParticle::AddBeamStrip(const BeamMeshSegment& segment, int strip, float scroll)
{
    const auto addVertex = [&](const VECTOR3& position, VECTOR2 texCoord) {
        const int vertex = static_cast<int>(positions.size());
        positions.push_back(position);
        texCoords.push_back({texCoord.x - scroll, texCoord.y});
        lists[kBeamKind]->entries.push_back({vertex, strip, vertex});
    };
    const auto& [left, right] = segment.strips[strip];
    const std::size_t pointCount =
        std::min({left.size(), right.size(), segment.leftTexCoords.size(), segment.rightTexCoords.size()});

    std::vector<MESH_TRIANGLE>& triangles = parts.front().indices[kBeamKind]->triangles;
    for (std::size_t point = 0; point < pointCount; ++point) {
        const int first = static_cast<int>(positions.size());
        addVertex(left[point], segment.leftTexCoords[point]);
        addVertex(right[point], segment.rightTexCoords[point]);
        if (point + 1 < pointCount) {
            triangles.push_back({first, first + 2, first + 1});
            triangles.push_back({first + 1, first + 2, first + 3});
        }
    }
}

void CMeshParticle::AddBeamNormals(const BeamMeshSegment& segment)
{
    for (const auto& [left, right] : segment.strips) {
        VECTOR3& normal = directions.emplace_back(kDefaultNormal);
        if (left.size() >= 2 && !right.empty())
            normal.SetDirectionRandomized(left[1] - left[0], right[0] - left[0]);
    }
}

void CMeshParticle::FinishBeam(std::size_t normalCount)
{
    directions.resize(normalCount, kDefaultNormal);
    MESH_PARTICLE_PART& part = parts.front();
    MESH_PART_INDEX& index = *part.indices[kBeamKind];
    CountUp(index.vertexMap, positions.size());
    totals.triangles = static_cast<int>(index.triangles.size());
    totals.usedPositions = CountUp(part.usedPositions, positions.size());
    totals.usedTexCoords = CountUp(part.usedTexCoords, texCoords.size());
    totals.usedDirections = CountUp(part.usedNormals, directions.size());
}

}  // namespace Zuverida
