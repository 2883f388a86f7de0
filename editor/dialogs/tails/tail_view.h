#pragma once

#include "editor/sceneview/scene_window.h"
#include "engine/base/math.h"
#include "engine/model/items/item_settings.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Zuverida {

class CParticlesLib;

/// Where the emitter goes next in the tail preview: a point that was clicked, a random one, or the other of the two
/// positions of the movement settings. `current` is where it stands; z is 0 for a 2D emitter.
VECTOR3 GetNextTailTarget(const TAIL_PREVIEW& movement, VECTOR3 current, bool is3d, std::optional<VECTOR3> clicked);

/// Whether a move of the emitter gives the type a tail: it has a factor or a count.
bool IsTailActive(const DORUV_TAIL& tail);

/// The life left to each particle slot of an emitter and of its parts, 0 for a free one.
std::vector<std::uint32_t> GetRemainingLives(CDoruvEmitter& emitter);
/// The particles of `after` that were born since `before`, both of `GetRemainingLives`.
int CountBornSince(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after);

/// The particles that tail moves gave birth to, followed until they die, so that the preview can show how many of
/// them are still alive. A particle is known by its slot; a slot whose particle has more life left than at the last
/// count, or another whole life, holds a particle born in the ordinary way since.
class TailTally {
public:
    void Clear() { followed.clear(); }
    /// Follows the particles of `emitter` born since `before`, taken with `GetRemainingLives`, of the types whose
    /// tail is active: the others were born in the ordinary way.
    void AddBornSince(const std::vector<std::uint32_t>& before, CDoruvEmitter& emitter);
    /// Drops those that have died and gives the number left of the types `drawn(part, type index)` accepts; all
    /// when it is empty.
    int Count(CDoruvEmitter& emitter, const std::function<bool(const CDoruvEmitter&, int)>& drawn = {});

private:
    struct Followed {
        std::size_t part, type;
        int slot;
        std::uint32_t totalLife, life;
    };
    std::vector<Followed> followed;
};

/// The preview of the tail dialog: the emitter of the dialog plays in it and is moved about with its tail, on a copy of
/// its track, so that nothing of the document moves. A dashed line shows the last jump; the counts of plain particles
/// and of the living ones born by tail moves are written in the corner, counted again each frame. A click moves the
/// emitter to the point clicked; with Alt held, dragging pans the view as in the scene window.
class CTVTail : public CTV {
    Q_OBJECT

public:
    explicit CTVTail(ScenePreview& preview, QWidget* parent = nullptr);

    /// Moves the emitter to `target` with its tail, unless it stands there already.
    void MoveTo(VECTOR3 target);
    /// Puts the emitter at `position` without a tail, and forgets the last jump.
    void PlaceAt(VECTOR3 position);
    /// The emitter's position now; z is 0 in 2D.
    VECTOR3 GetEmitterPosition() const;
    bool Is3d() const;
    /// The loop of every part: back to the first interval, or none.
    void SetLoop(bool on);
    /// The living particles of tail moves among those drawn.
    int GetTailCount() const { return tailCount; }
    /// Whether the particles of a type are drawn: all while its emitter shows all tails, else those of the type that
    /// the dialog shows, or of every type when it shows none.
    bool IsParticlesDrawn(const CDoruvEmitter& part, int typeIndex) const;
    /// Whether the last jump is drawn: it has a start and an end apart.
    bool ShowsJump() const { return previousTarget != currentTarget; }

    /// Called with the point clicked, in the scene's units.
    std::function<void(VECTOR3)> onClicked;
    /// The type that the dialog shows, or null: while an emitter does not show all tails, only that type plays here,
    /// and every type when it is null.
    std::function<const CParticlesLib*()> shownType;

    bool HandlesEndOfPlay() const override { return true; }
    void Advance(double rate) override;

protected:
    void DrawStatistics(QPainter& painter, const SceneView& view) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// The emitter follows a track of its own from its first move on; a new scene needs a new copy.
    void TakeOwnTrack();
    int CountTail();

    CDoruvEmitter* ownTrackEmitter = nullptr;
    VECTOR3 previousTarget{}, currentTarget{};
    TailTally tally;
    int tailCount = 0;
    bool loop = true;
};

}  // namespace Zuverida
