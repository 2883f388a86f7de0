#pragma once

#include "engine/runtime/state/host.h"

namespace Zuverida {

class ShownScene;

/// The editor's answers to the runtime. It plays an effect once through from its stored seed, and lets edits reach
/// the running emitter at once.
class PreviewHost final : public RuntimeHost {
public:
    explicit PreviewHost(const ShownScene& scene) : scene(scene) {}

    CDoruvEmitter* GetActiveEmitter() const override;
    CDoruvCamera* GetPreviewCamera() const override;
    CCamera* GetSelectedCamera() const override;
    CWind* GetSelectedWind() const override;
    CObstacle* GetSelectedObstacle() const override;
    std::optional<int> GetForcedLodLevel() const override;
    /// That of the view's orbit at the owner's zoom, as the dialog of the levels of detail shows and sets it.
    std::optional<float> GetLodDistance() const override;
    std::string GetText(std::string_view key) const override;

    bool PlaysStoredModes() const override { return false; }
    bool InterpolatesAllGroupMembers() const override { return true; }
    bool EndsPlayedGraphics() const override { return true; }

    void OnUpdating(CDoruvEmitter& part) override;

private:
    const ShownScene& scene;
};

}  // namespace Zuverida
