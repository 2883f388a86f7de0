#include "editor/sceneview/time_marker.h"

#include "editor/base/options.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter_timing.h"

namespace Zuverida {
namespace {

CParametrWnd* GetActiveParametrWnd(const QWidget& mainWindow)
{
    for (QWidget* widget = mainWindow.focusWidget(); widget; widget = widget->parentWidget())
        if (auto* window = qobject_cast<CParametrWnd*>(widget))
            return window;
    return nullptr;
}

std::optional<float> GetEmitterPosition(const CDoruvEmitter& emitter)
{
    const double duration = GetDuration(emitter);
    return duration > 0 ? std::optional(static_cast<float>(emitter.GetTime() * 100 / duration)) : std::nullopt;
}

/// A life has one position only where the type has one particle at a time.
std::optional<float> GetLifePosition(const CDoruvEmitter& emitter, const CParticlesLib* type)
{
    if (!type || !(type->singleParticle || type->maxParticles == 1) || !emitter.GetDimensionSystem())
        return std::nullopt;
    for (const auto& running : emitter.GetDimensionSystem()->Types()) {
        if (&running->GetType() == type && !running->pool.living.empty()) {
            const RecordRef particle = running->pool.Record(running->pool.living.back());
            return 100 - 100.0f * particle.remainingLife / particle.totalLife;
        }
    }
    return std::nullopt;
}

}  // namespace

void UpdateGraphTimeMarker(const QWidget& mainWindow, const ShownScene& scene)
{
    CParametrWnd* window = GetActiveParametrWnd(mainWindow);
    if (window && !GetEditorOptions().showPosition) {
        window->SetTimeMarker(std::nullopt);
        return;
    }
    if (!window || !window->isVisible() || !window->GetParam() || !scene.IsPlayable())
        return;
    const CDoruvEmitter& emitter = *scene.GetActiveEmitter().Parts().front();
    window->SetTimeMarker(window->GetParam()->FollowsEmitterTime(true)
                              ? GetEmitterPosition(emitter)
                              : GetLifePosition(emitter, window->GetDocument().GetSelectedParticles()));
}

}  // namespace Zuverida
