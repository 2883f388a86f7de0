#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace Zuverida {

class CMaterial;
class CTrackMaterial;

/// The material editor's preview: how the layer being edited lands on a particle. Its picture covers the window
/// under the layer's texture transform at the composition's time, a frame of the particle's size sits at the centre,
/// the rest is darkened by the material's shadow and the frame is outlined in red.
class CTVMaterial : public QWidget {
    Q_OBJECT

public:
    explicit CTVMaterial(QWidget* parent = nullptr);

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void DrawLayer(QPainter& painter, CMaterial& material, CTrackMaterial& layer, const QRectF& frame);

    double zoom = 1;
    /// The picture last decoded, by its frame.
    const void* cachedFrame = nullptr;
    QImage cachedImage;
};

}  // namespace Zuverida
