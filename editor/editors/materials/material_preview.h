#pragma once

#include "editor/sceneview/scene_window.h"

#include <QFont>
#include <QImage>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace Zuverida {

class CDoruvEmitter;
class CMaterial;
class CParticlesDoc;
class CParticlesLib;
class CTimelineMaterial;
class CTrackMaterial;
class ParticlePool;
class Filer;
class LayerForms;

/// The material editor's preview. While a layer is shown, it shows how that layer lands on a particle: its picture
/// covers the window under the layer's texture transform at the composition's time, a frame of the particle's size
/// sits at the centre, the rest is darkened by the material's shadow, the forms of the layers are drawn over it and
/// the frame is outlined in red. While no layer is shown, it plays the edited particle type's emitter as the scene
/// does, with a caption of what its particles are drawn with.
class CTVMaterial : public CTV {
    Q_OBJECT

public:
    /// The preview must outlive the window.
    explicit CTVMaterial(ScenePreview& preview, QWidget* parent = nullptr);
    ~CTVMaterial() override;

    /// Where the material and the time come from; asked at every paint.
    std::function<CMaterial*()> getMaterial;
    std::function<double()> getTime;
    /// The particle type whose material is edited; null while there is none.
    std::function<CParticlesLib*()> getEditedType;

    /// While the emitter plays, the layers play with it: the track window's time is the emitter's, over the emitter's
    /// length, and life-based layers follow the particle of the edited type that has lived longest. The material
    /// keeps its own duration, by which its life-based keys are measured.
    void Advance(double rate) override;
    /// The running emitter and the place among its types of the edited particle type; nothing when it runs in none.
    struct EditedPart {
        CDoruvEmitter* part = nullptr;
        int typeIndex = -1;
    };
    std::optional<EditedPart> FindEditedType() const;
    /// The slot of the particle that life-based layers follow; -1 while there is none.
    int GetTrackedParticle() const { return trackedParticle; }
    /// The living particle that is furthest through its life, the first of them on a tie; -1 when none lives.
    static int GetMostAgedParticle(const ParticlePool& pool);

    /// Whether a layer shows in the preview: it is shown, and it is selected when any layer is.
    static bool IsShownLayer(const CTrackMaterial& layer, bool anySelected);
    /// Follows the layers' shown state: a layer that has just come to show becomes the current one; when the current
    /// one stops showing, the last that still shows does. -1 while none shows.
    int UpdateCurrentLayer(CMaterial* material);
    /// The layer that the last paint showed, or -1 for the emitter.
    int GetCurrentLayer() const { return currentLayer; }

    /// The window's pixels per pixel of the particle.
    double GetZoom() const { return zoom; }
    void SetZoom(double value);
    /// The frame of the particle, in window pixels: the first picture of the shown layer times the zoom and the
    /// material's particle size in per cent, or 128 pixels times the zoom without a picture.
    QRectF GetFrame() const;
    /// The same, at a zoom of 1.
    QSizeF GetParticleSize() const;

    /// While the emitter plays: the vertex format of its last frame, what its programs take and its draw calls; or why
    /// a render list of it could not be set up, and then `ready` is false.
    QString GetCaption(bool* ready = nullptr);
    QFont GetCaptionFont() const;

    /// Forgets the pictures made of stored files, after the model was replaced.
    void ClearTextureCache();

    bool ShowsEmitterForm() const override { return false; }
    /// The emitter plays here as it will in a game: no grid, axes, physics items or forms of its timeline.
    bool ShowsEditingAids() const override { return false; }
    /// While a layer shows, the wheel, over the window or its frame, zooms the layer's picture.
    void OnWheelZoom(Qt::KeyboardModifiers modifiers, int delta) override;
    /// The layer whose keys place `layer`: its parent when it has one, else itself.
    static CTrackMaterial& GetTransformOwner(CTrackMaterial& layer);

    /// The layers' frames over the picture, which the mouse moves, scales and turns, each drag an undo step of
    /// `document`; `onLayersEdited` hears of each change.
    void EnableLayerForms(CParticlesDoc& document);
    LayerForms* GetLayerForms() const { return layerForms.get(); }
    std::function<void()> onLayersEdited;

protected:
    void Render(Gpu::RenderDevice& target, const SceneView& view) override;
    void DrawStatistics(QPainter& painter, const SceneView& view) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    /// Follows a particle of the edited type for the layers' time over a life, or another when it has died.
    void TrackParticle(CTimelineMaterial& composition, double seconds);
    void DrawLayer(Gpu::RenderDevice& target, CMaterial& material, CTrackMaterial& layer, const QRectF& frame);
    std::shared_ptr<Gpu::Texture> GetCachedTexture(const CTrackMaterial& layer, int picture, bool flipX, bool flipY);

    double zoom = 1;
    int currentLayer = -1;
    /// Whether each layer showed at the last paint.
    std::vector<char> shownFlags;
    /// The pictures of stored files, by file and mirroring; null where one would not decode.
    std::map<std::tuple<const Filer*, bool, bool>, std::shared_ptr<Gpu::Texture>> textures;
    std::unique_ptr<LayerForms> layerForms;
    int trackedParticle = -1;
    /// The emitter's time at the last step, seconds; it goes back when the emitter starts again.
    double emitterTime = 0;
};

}  // namespace Zuverida
