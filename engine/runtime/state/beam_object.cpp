#include "engine/runtime/state/beam_object.h"

#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"

namespace Zuverida {

void BeamObject::Rebuild(const PATH_BEAM_SETTINGS& newSettings, std::span<const BEAM_POINT> emitterPath)
{
    settings = newSettings;
    line.clear();
    for (const BEAM_POINT& point : emitterPath)
        line.push_back(point.position);
    pathLength = emitterPath.empty() ? 0 : emitterPath.back().runningLength;
    shrunkBy = textureScroll = 0;
    paths.assign(settings.noise ? kJaggedPathCount : 1, std::nullopt);
    ResetDashOffset();
    LayoutDashes();
}

bool BeamObject::IsSolid() const
{
    return settings.noSegments || GetDashLength() + GetGap() <= 0;
}

int BeamObject::CountDashes(float length) const
{
    const float room = IsClosedBeam(settings) ? length : length - dashOffset;
    if (!(room >= 0))
        return 0;
    const float period = GetDashLength() + GetGap();
    float count = std::trunc(room / period);
    if (settings.pathEndMode == PathEnd::Destroy && room >= GetGap() + period * (count - 1))
        ++count;
    return std::min({TruncateToInt(count), kMostDashes, settings.maxSegments > 0 ? settings.maxSegments : kMostDashes});
}

void BeamObject::LayoutDashes()
{
    const bool closed = IsClosedBeam(settings);
    const float length = pathLength + (closed && !line.empty() ? line.back().Distance(line.front()) : 0);
    const float dashLength = IsSolid() ? length : GetDashLength();
    baseDashCount = IsSolid() ? 1 : CountDashes(length);

    dashes.resize(baseDashCount);
    float start = IsSolid() ? 0 : dashOffset;
    for (BeamDash& dash : dashes) {
        const float end = closed ? start + dashLength : std::min(start + dashLength, length);
        dash = {start, end > start ? end : start + BeamPath::kShortest};
        start = dash.end + GetGap();
    }
}

void BeamObject::AdvanceDashes(float distance)
{
    if (IsSolid())
        return;
    dashOffset += distance;
    dashes.resize(baseDashCount);
    float start = dashOffset;
    for (BeamDash& dash : dashes) {
        dash = {start, start + GetDashLength()};
        start = dash.end + GetGap();
    }

    if (settings.brokenEdges && settings.pathEndMode == PathEnd::Destroy)
        DropDashesPastEnd();
    else if (settings.brokenEdges && settings.pathEndMode == PathEnd::Stop && pathLength > 0)
        WrapDashes();
}

void BeamObject::DropDashesPastEnd()
{
    baseDashCount -= std::erase_if(dashes, [this](const BeamDash& dash) { return dash.start > pathLength; });
    for (BeamDash& dash : dashes)
        dash.end = std::min(dash.end, pathLength);
}

void BeamObject::WrapDashes()
{
    for (std::size_t index = 0; index < baseDashCount; ++index) {
        const float start = std::fmod(dashes[index].start, pathLength);
        const float end = start + GetDashLength();
        dashes[index] = {start, std::min(end, pathLength)};
        if (end > pathLength)
            dashes.push_back({0, end - pathLength});
    }
}

void BeamObject::Shrink(float distance)
{
    if (distance == 0)
        return;
    for (std::optional<BeamPath>& path : paths) {
        if (path)
            path->Shorten(distance);
    }
    shrunkBy += distance;
    pathLength = std::max(BeamPath::kShortest, pathLength - distance);
    LayoutDashes();
}

const BeamPath& BeamObject::GetPath(int slot)
{
    std::optional<BeamPath>& path = paths[slot];
    if (!path) {
        path.emplace(line, settings);
        if (shrunkBy != 0)
            path->Shorten(shrunkBy);
    }
    return *path;
}

std::span<BeamSegment> BeamObject::UpdateSegments(int slot)
{
    const BeamPath& path = GetPath(slot);
    segments.resize(std::max(segments.size(), dashes.size()));
    for (std::size_t index = 0; index < dashes.size(); ++index) {
        const auto [start, end] = dashes[index];
        segments[index].SetRange(path, start * path.GetScale(), end * path.GetScale(), settings);
    }
    return std::span(segments).first(dashes.size());
}

void RebuildPathBeams(CDoruvEmitter& part)
{
    for (const auto& dimension : part.GetDimensionSystem()->Types()) {
        if (const CParticlesLib& type = dimension->GetType(); type.kind == ParticleKind::LegacyBeam)
            dimension->pathBeam.Rebuild(type.pathBeam, part.path.GetPoints());
    }
}

}  // namespace Zuverida
