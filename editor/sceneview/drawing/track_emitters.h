#pragma once

// The emitters that the emitter tracks of a shown timeline play, drawn over the scene where their tracks' squares
// stand. The timeline's side, which lies above the scene, plays them; the scene places them and draws them.

#include "editor/sceneview/drawing/effect_drawer.h"
#include "editor/sceneview/drawing/render_cache.h"
#include "engine/base/math.h"

#include <functional>
#include <optional>
#include <span>

namespace Zuverida {

class CDoruvEmitter;
class CTimeline;
class CTrack;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

/// Plays the emitters of a timeline's emitter tracks.
class TrackEmitterSource {
public:
    /// Where a track's emitter stands, in the scene's units; none leaves it where it is.
    using PlaceOf = std::function<std::optional<VECTOR3>(CTrack& track)>;

    virtual ~TrackEmitterSource() = default;
    /// Places each track's emitter, then brings it to the track's frame at the timeline's current time where that
    /// frame has changed.
    virtual void Update(CTimeline& timeline, const PlaceOf& place) = 0;
    /// The emitter to draw for a track; null when the track plays none or its frame shows nothing.
    virtual CDoruvEmitter* GetShown(const CTrack& track) const = 0;
};

/// Draws the emitters of emitter tracks from atlas pages of their own, apart from the scene's.
class TrackEmitterDrawer {
public:
    /// Draws them in their order, each over those before it, at the view's zoom and centre.
    void Draw(Gpu::RenderDevice& device, const SceneView& view, std::span<CDoruvEmitter* const> emitters);

private:
    RenderCache cache;
    EffectDrawer drawer;
};

}  // namespace Zuverida
