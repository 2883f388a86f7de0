#pragma once

#include "editor/sceneview/preview/shown_scene.h"
#include "editor/sceneview/preview/statistics.h"

#include <QObject>

namespace Zuverida {

class CParticlesDoc;

/// Plays what is selected in a document. It follows the document by itself, but has no clock and no window: whoever
/// shows it calls `Advance`.
class ScenePreview : public QObject {
    Q_OBJECT

public:
    explicit ScenePreview(CParticlesDoc& document);

    CParticlesDoc& GetDocument() const { return document; }
    /// Replaced whenever the document's views are outdated.
    ShownScene& GetScene() const { return *scene; }
    /// Of the frames drawn since then.
    SceneStatistics statistics;

    bool IsPlaying() const { return playing; }
    /// Playing an effect that has ended starts it again.
    void SetPlaying(bool on);
    /// The effect has ended, and the option to repeat it is off.
    bool GetEndOfPlayHold() const { return ended; }
    /// Whether `Advance` has anything to do.
    bool NeedsTicks() const;

    void RestartAnimation();
    /// Lays out the running legacy beams of the active emitter's parts again from their types' settings.
    void RebuildLegacyBeams();
    /// Composes the shaders again, which take the values of the variables in, and compiles the running types'
    /// variables and sizes their per-particle values afresh.
    void RefreshRenderStates();
    /// Puts the effect at the placements that its items store, without advancing it.
    void TakeStoredPlacement();
    /// Plays on, or works for a moment on the way to the effect's first interval. At the end the effect holds; unless
    /// the caller deals with that itself, it starts again when the editor's option to repeat is on.
    void Advance(double milliseconds, bool repeatAtEnd = true);

Q_SIGNALS:
    /// The scene has been taken down, and is about to be destroyed.
    void SceneEnding();
    /// Another scene is shown, or playing has started, stopped or ended.
    void Changed();
    /// The pictures, materials or packing of the scene may have changed.
    void ContentEdited();
    /// The scene has started again from its beginning.
    void Restarted();

private:
    void HandOverView();
    void EndScene();
    void Rebind();
    void FollowEdits();
    bool HasMissedInterval() const;
    void SearchForStart();

    CParticlesDoc& document;
    std::unique_ptr<ShownScene> scene;
    bool playing = true;
    bool ended = false;
    int seenChangeCount = 0;
};

}  // namespace Zuverida
