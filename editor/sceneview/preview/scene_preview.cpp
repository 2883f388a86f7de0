#include "editor/sceneview/preview/scene_preview.h"

#include "editor/base/options.h"
#include "editor/document/document.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/preview_playback.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/state/beam_object.h"
#include "engine/runtime/state/compiled_set.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter_timing.h"

#include <QDeadlineTimer>

namespace Zuverida {
namespace {

/// Milliseconds for which the search for the first interval may keep the editor busy at a time.
constexpr int kSearchSlice = 30;

}  // namespace

ScenePreview::ScenePreview(CParticlesDoc& document) : document(document)
{
    connect(&document, &CParticlesDoc::ModelReplaced, this, &ScenePreview::HandOverView);
    connect(&document, &CParticlesDoc::ViewsOutdated, this, &ScenePreview::Rebind);
    connect(&document, &CParticlesDoc::RestartRequested, this, &ScenePreview::RestartAnimation);
    connect(&document, &CParticlesDoc::LegacyBeamsOutdated, this, &ScenePreview::RebuildLegacyBeams);
    connect(&document, &CParticlesDoc::RenderStatesOutdated, this, &ScenePreview::RefreshRenderStates);
    connect(&document, &CParticlesDoc::PicturesOutdated, this, [this] {
        ClearRenderChanges(scene->GetActiveEmitter());
        Q_EMIT ContentEdited();
        Q_EMIT Changed();
    });
    connect(&document, &CParticlesDoc::StateChanged, this, &ScenePreview::FollowEdits);
    connect(&document, &CParticlesDoc::StoredPlacementRequested, this, &ScenePreview::TakeStoredPlacement);
    Rebind();
}

// Looking around is no edit, so undo and redo must not take it back.
void ScenePreview::HandOverView()
{
    const CItem2* before = scene->GetOwner();
    CItem2* after = document.GetSelectedObject();
    const bool sameDocument = document.CanUndo() || document.CanRedo();
    if (sameDocument && before && after && before->GetFullPath() == after->GetFullPath()) {
        after->view = before->view;
        after->camera = before->camera;
    }
    EndScene();
}

void ScenePreview::EndScene()
{
    const auto old = std::exchange(scene, std::make_unique<ShownScene>());
    Q_EMIT SceneEnding();
}

void ScenePreview::Rebind()
{
    EndScene();
    scene = std::make_unique<ShownScene>(document.GetSelection(), document.GetRootFolder(), &document);
    statistics = {};
    ended = false;
    seenChangeCount = document.GetChangeCount();
    SearchForStart();
    Q_EMIT ContentEdited();
    Q_EMIT Changed();
}

void ScenePreview::FollowEdits()
{
    if (std::exchange(seenChangeCount, document.GetChangeCount()) == document.GetChangeCount())
        return;
    Q_EMIT ContentEdited();
    if (HasMissedInterval())
        RestartAnimation();
    else
        Q_EMIT Changed();
}

// After an interval was edited, playing on would show nothing for a while, or a burst that stands still.
bool ScenePreview::HasMissedInterval() const
{
    const CDoruvEmitter& emitter = scene->GetActiveEmitter();
    if (ended || !emitter.OwnsDefinition())
        return false;
    return IsAnyChildFinished(emitter) ||
           (!scene->IsIdleSteppingActive() && emitter.GetTime() + GetUpdateTime(emitter) < GetInterval1Time(emitter));
}

void ScenePreview::SetPlaying(bool on)
{
    playing = on;
    if (on && ended)
        RestartAnimation();
    else
        Q_EMIT Changed();
}

bool ScenePreview::NeedsTicks() const
{
    return scene->IsIdleSteppingActive() || (playing && !ended && scene->IsAnimated());
}

void ScenePreview::RestartAnimation()
{
    ended = false;
    scene->Restart();
    SearchForStart();
    Q_EMIT Restarted();
    Q_EMIT Changed();
}

void ScenePreview::RebuildLegacyBeams()
{
    const ShownScene::ItemGuard guard(*scene);
    for (CDoruvEmitter* part : scene->GetActiveEmitter().Parts())
        RebuildPathBeams(*part);
    Q_EMIT Changed();
}

void ScenePreview::RefreshRenderStates()
{
    const ShownScene::ItemGuard guard(*scene);
    CDoruvEmitter& active = scene->GetActiveEmitter();
    ClearRenderChanges(active);
    for (CDoruvEmitter* part : active.Parts()) {
        if (CCompiSystem* compiled = part->GetCompiledSet()) {
            for (int type = 0; type < compiled->GetTypeCount(); ++type)
                compiled->GetTypeEntry(type).RecompileVariables();
        }
        if (CDimensionSystem* types = part->GetDimensionSystem())
            types->Refresh();
    }
    Q_EMIT Changed();
}

void ScenePreview::TakeStoredPlacement()
{
    const ShownScene::ItemGuard guard(*scene);
    ApplyItemPlacement(scene->GetActiveEmitter());
    Q_EMIT Changed();
}

void ScenePreview::SearchForStart()
{
    for (const QDeadlineTimer slice(kSearchSlice); scene->IsIdleSteppingActive() && !slice.hasExpired();)
        scene->ContinueIdleStepping();
}

void ScenePreview::Advance(double milliseconds, bool repeatAtEnd)
{
    if (scene->IsIdleSteppingActive()) {
        SearchForStart();
    } else if (NeedsTicks() && !scene->Step(milliseconds)) {
        ended = true;
        if (repeatAtEnd && GetEditorOptions().repeat)
            RestartAnimation();
        else
            Q_EMIT Changed();
    }
}

}  // namespace Zuverida

#include "moc_scene_preview.cpp"
