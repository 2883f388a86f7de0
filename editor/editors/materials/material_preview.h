#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>

namespace Zuverida {

class CMaterial;
class CParticlesDoc;
class CTrackMaterial;
class LayerForms;

/// The material editor's preview: how the layer being edited lands on a particle. Its picture covers the window
/// under the layer's texture transform at the composition's time, a frame of the particle's size sits at the centre,
/// the rest is darkened by the material's shadow and the frame is outlined in red.
class CTVMaterial : public QWidget {
    Q_OBJECT

public:
    explicit CTVMaterial(QWidget* parent = nullptr);
    ~CTVMaterial() override;

    /// Where the material and the time come from; asked at every paint.
    std::function<CMaterial*()> getMaterial;
    std::function<double()> getTime;

    /// The layer shown: the first selected one, else the material's current layer; null without layers.
    static CTrackMaterial* ChooseLayer(CMaterial& material);
    /// The window's pixels per pixel of the particle.
    double GetZoom() const { return zoom; }
    void SetZoom(double value);

    /// The frame of the particle, in window pixels.
    QRectF GetFrame() const;

    /// The layers' frames over the picture, which the mouse moves, scales and turns, each drag an undo step of
    /// `document`; `onLayersEdited` hears of each change.
    void EnableLayerForms(CParticlesDoc& document);
    LayerForms* GetLayerForms() const { return layerForms.get(); }
    std::function<void()> onLayersEdited;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawLayer(QPainter& painter, CMaterial& material, CTrackMaterial& layer, const QRectF& frame);

    double zoom = 1;
    /// The picture last decoded, by its frame.
    const void* cachedFrame = nullptr;
    QImage cachedImage;
    std::unique_ptr<LayerForms> layerForms;
};

}  // namespace Zuverida
