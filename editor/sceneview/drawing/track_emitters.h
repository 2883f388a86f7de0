#pragma once

// The emitters that the emitter tracks of a shown timeline play, drawn over the scene where their tracks' squares
// stand. The timeline's side, which lies above the scene, plays them; the scene places them and draws them.

#include "editor/sceneview/drawing/effect_drawer.h"
#include "editor/sceneview/drawing/render_cache.h"
#include "engine/base/math.h"

#include <span>

namespace Zuverida {

class CDoruvEmitter;
class CTimeline;
class CTrack;
struct SceneView;

namespace Gpu {
class RenderDevice;
}

/// Plays the emitters of a timeline's emitter tracks, each where its definition puts it; the scene moves what it
/// draws of them to their tracks, so that a state once stored serves wherever the track stands.
class TrackEmitterSource {
public:
    virtual ~TrackEmitterSource() = default;
    /// Brings each track's emitter to the track's frame at the timeline's current time where that frame has changed.
    virtual void Update(CTimeline& timeline) = 0;
    /// The emitter to draw for a track; null when the track plays none or its frame shows nothing.
    virtual CDoruvEmitter* GetShown(const CTrack& track) const = 0;
};

/// Draws the emitters of emitter tracks from atlas pages of their own, apart from the scene's.
class TrackEmitterDrawer {
public:
    struct Placed {
        CDoruvEmitter* emitter = nullptr;
        /// Where the emitter is drawn, in the scene's units: its particles move with it from where it stands.
        VECTOR3 position;
    };

    /// Draws them in their order, each over those before it, at the view's zoom and centre.
    void Draw(Gpu::RenderDevice& device, const SceneView& view, std::span<const Placed> emitters);

private:
    RenderCache cache;
    EffectDrawer drawer;
};

}  // namespace Zuverida
