#include "editor/editors/materials/material_preview.h"

#include "editor/base/language.h"
#include "editor/content/picture_files.h"
#include "editor/document/document.h"
#include "editor/sceneview/drawing/overlay.h"
#include "editor/sceneview/layer_forms.h"
#include "editor/timeline/track_window.h"
#include "engine/graphics/materials/material.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/runtime/simulation/particle_iterator.h"
#include "engine/runtime/state/dimension.h"
#include "engine/runtime/state/emitter.h"
#include "engine/runtime/state/emitter_timing.h"
#include "platform/render/render_device.h"
#include "platform/render/texture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace Zuverida {
namespace {

constexpr Gpu::Argb kOutlineColour = 0xFFFF0000;

Gpu::Address ToDeviceAddress(TextureAddress address)
{
    switch (address) {
    case TextureAddress::Mirror:
        return Gpu::Address::Mirror;
    case TextureAddress::Clamp:
        return Gpu::Address::Clamp;
    case TextureAddress::Border:
        return Gpu::Address::Border;
    case TextureAddress::Wrap:
        break;
    }
    return Gpu::Address::Wrap;
}

Gpu::Vertex PixelVertex(double x, double y, Gpu::Argb colour, VECTOR2 uv = {})
{
    return {.position = {static_cast<float>(x), static_cast<float>(y), 0}, .colour = colour, .uv = uv};
}

}  // namespace

CTrackMaterial& CTVMaterial::GetTransformOwner(CTrackMaterial& layer)
{
    auto* parent = dynamic_cast<CTrackMaterial*>(layer.GetParent());
    return parent && parent != &layer ? *parent : layer;
}

CTVMaterial::CTVMaterial(ScenePreview& preview, QWidget* parent)
    : CTV(preview, parent, std::make_unique<SceneRenderer>(), Surface::Picture)
{
    setObjectName("5");
    setMinimumSize(120, 90);
}

CTVMaterial::~CTVMaterial() = default;

void CTVMaterial::EnableLayerForms(CParticlesDoc& document)
{
    layerForms = std::make_unique<LayerForms>(document);
    setMouseTracking(true);
}

bool CTVMaterial::IsShownLayer(const CTrackMaterial& layer, bool anySelected)
{
    return layer.enabled && layer.selected == anySelected;
}

int CTVMaterial::UpdateCurrentLayer(CMaterial* material)
{
    std::vector<CTrackMaterial*> layers;
    if (material)
        layers = material->composition.GetLayers();
    const bool anySelected = std::ranges::any_of(layers, &CTrackMaterial::selected);
    if (std::ranges::none_of(layers, &CTrackMaterial::enabled)) {
        shownFlags.clear();
        return currentLayer = -1;
    }
    // A layer that was added since counts as not shown before.
    shownFlags.resize(layers.size(), 0);
    int lastNewlyShown = -1, lastShown = -1;
    bool changed = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const bool shown = IsShownLayer(*layers[i], anySelected);
        if (shown != static_cast<bool>(shownFlags[i])) {
            shownFlags[i] = shown;
            changed = true;
            if (shown)
                lastNewlyShown = static_cast<int>(i);
        }
        if (shown)
            lastShown = static_cast<int>(i);
    }
    if (changed)
        currentLayer = lastNewlyShown >= 0 ? lastNewlyShown : lastShown;
    // A deleted layer cannot stay the current one.
    if (currentLayer >= std::ssize(layers) ||
        (currentLayer >= 0 && !shownFlags[static_cast<std::size_t>(currentLayer)]))
        currentLayer = lastShown;
    return currentLayer;
}

void CTVMaterial::SetZoom(double value)
{
    zoom = std::clamp(value, 0.125, 16.0);
    update();
}

QSizeF CTVMaterial::GetParticleSize() const
{
    // A particle at 100 per cent shows the layer's first picture at its own size.
    static constexpr double kNoPicture = 128;
    CMaterial* material = getMaterial ? getMaterial() : nullptr;
    MATERIAL_FRAME first;
    if (!material || currentLayer < 0 || currentLayer >= material->GetLayerCount() ||
        !material->GetLayer(currentLayer).GetFrameRecord(0, first))
        return {kNoPicture, kNoPicture};
    return {first.fullWidth * material->particleWidth / 100.0, first.fullHeight * material->particleHeight / 100.0};
}

QRectF CTVMaterial::GetFrame() const
{
    const QSizeF size = GetParticleSize() * zoom;
    return {size.width() / -2 + rect().center().x(), size.height() / -2 + rect().center().y(), size.width(),
            size.height()};
}

std::optional<CTVMaterial::EditedPart> CTVMaterial::FindEditedType() const
{
    const CParticlesLib* edited = getEditedType ? getEditedType() : nullptr;
    if (!edited)
        return std::nullopt;
    for (CDoruvEmitter* part : GetEmitter().Parts()) {
        const CParticleSystemLib* definition = part->GetParticleSystem();
        if (!definition || !part->GetDimensionSystem())
            continue;
        for (int index = 0; index < definition->GetParticlesTypeCount(); ++index)
            if (definition->GetParticlesType(index) == edited)
                return EditedPart{part, index};
    }
    return std::nullopt;
}

int CTVMaterial::GetMostAgedParticle(const ParticlePool& pool)
{
    int found = -1;
    double furthest = -1;
    for (const int index : pool.living) {
        if (!pool.IsLiving(index))
            continue;
        const RecordRef record = pool.Record(static_cast<std::size_t>(index));
        const double total = record.totalLife;
        const double through = (total - record.remainingLife) / total;
        if (through > furthest) {
            furthest = through;
            found = index;
        }
    }
    return found;
}

void CTVMaterial::Advance(double rate)
{
    CTV::Advance(rate);
    CMaterial* material = getMaterial ? getMaterial() : nullptr;
    CTrackWnd* window = GetTrackWindow();
    if (!material || !window || &window->GetTimeline() != &material->composition)
        return;
    const CDoruvEmitter& emitter = GetEmitter();
    const double seconds = emitter.GetTime() / 1000;
    if (const double length = GetDuration(emitter) / 1000; length > 0)
        window->SetViewSpan(length);
    // The time is stored with the material. While an edit is open, such as a dialog over the editor that works
    // inside a step, or a drag, it stands: the step is to hold the edit alone, and none is to come of playing.
    if (window->GetDocument().HasPendingUndo())
        return;
    // The emitter started again: the particle that was followed is gone.
    if (seconds < emitterTime) {
        trackedParticle = -1;
        material->composition.previewParticle.reset();
    }
    emitterTime = seconds;
    window->SetCurrentTime(seconds);
    TrackParticle(material->composition, seconds);
}

void CTVMaterial::TrackParticle(CTimelineMaterial& composition, double seconds)
{
    const std::optional<EditedPart> edited = FindEditedType();
    if (!edited || !IsAnyChildInWorkingInterval(GetEmitter()))
        return;
    // The type is held while its particles are read.
    const std::optional<ParticleIterator> locked = LockParticlesType(*edited->part, edited->typeIndex);
    if (!locked)
        return;
    const ParticlePool& pool = locked->GetDimension().pool;
    const bool lives = composition.previewParticle && pool.IsLiving(trackedParticle) &&
                       seconds < composition.previewParticle->birthTime + composition.previewParticle->life;
    if (lives)
        return;
    trackedParticle = GetMostAgedParticle(pool);
    if (trackedParticle < 0) {
        composition.previewParticle.reset();
        return;
    }
    const RecordRef record = pool.Record(static_cast<std::size_t>(trackedParticle));
    const double life = static_cast<double>(record.totalLife) / 1000;
    const double age = (static_cast<double>(record.totalLife) - record.remainingLife) / 1000;
    composition.previewParticle = PreviewParticle{.birthTime = seconds - age, .life = life};
}

void CTVMaterial::ClearTextureCache()
{
    textures.clear();
}

std::shared_ptr<Gpu::Texture> CTVMaterial::GetCachedTexture(const CTrackMaterial& layer, int index, bool flipX,
                                                            bool flipY)
{
    const Filer* file = layer.pictures.GetFiler(index);
    if (!file)
        return nullptr;
    const auto key = std::tuple(file, flipX, flipY);
    if (const auto found = textures.find(key); found != textures.end())
        return found->second;
    // A picture that does not decode is remembered as none, and not tried again.
    QImage image = LoadFrameImage(layer.pictures, index);
    std::shared_ptr<Gpu::Texture> texture;
    if (!image.isNull())
        texture = std::make_shared<Gpu::Texture>(image.mirrored(flipX, flipY));
    return textures[key] = texture;
}

void CTVMaterial::Render(Gpu::RenderDevice& target, const SceneView& view)
{
    CMaterial* material = getMaterial ? getMaterial() : nullptr;
    if (UpdateCurrentLayer(material) < 0) {
        CTV::Render(target, view);
        return;
    }
    target.Clear(0xFF000000);
    const QRectF frame = GetFrame();
    DrawLayer(target, *material, material->GetLayer(currentLayer), frame);

    // The shadow around the particle: four bands outside the frame.
    target.state = {};
    target.state.stages[0].texture = nullptr;
    const Gpu::Argb shade = static_cast<Gpu::Argb>(std::clamp(material->shadow, 0, 100) * 255 / 100) << 24;
    const double right = width(), bottom = height();
    const std::array<QRectF, 4> bands{QRectF(QPointF(0, 0), QPointF(right, frame.top())),
                                      QRectF(QPointF(0, frame.bottom()), QPointF(right, bottom)),
                                      QRectF(QPointF(0, frame.top()), QPointF(frame.left(), frame.bottom())),
                                      QRectF(QPointF(frame.right(), frame.top()), QPointF(right, frame.bottom()))};
    std::vector<Gpu::Vertex> quads;
    for (const QRectF& band : bands) {
        if (band.width() <= 0 || band.height() <= 0)
            continue;
        quads.push_back(PixelVertex(band.left(), band.top(), shade));
        quads.push_back(PixelVertex(band.right(), band.top(), shade));
        quads.push_back(PixelVertex(band.right(), band.bottom(), shade));
        quads.push_back(PixelVertex(band.left(), band.bottom(), shade));
    }
    if (!quads.empty())
        target.DrawQuads(Gpu::Space::Pixels, quads);

    // The forms of the layers; the layers' frames and then the particle's frame in red follow over the picture.
    view.Apply(target.state);
    DrawTimelineLayer(target, view);
}

void CTVMaterial::DrawLayer(Gpu::RenderDevice& target, CMaterial& material, CTrackMaterial& layer, const QRectF& frame)
{
    const int timeMs = static_cast<int>((getTime ? getTime() : 0) * 1000);
    layer.RefreshFrames();
    if (layer.GetStoredFrameCount() == 0)
        return;
    const int index = layer.GetPictureFrameIndex(timeMs, 1000, 0) % layer.GetStoredFrameCount();
    // A layer that flips by chance flips each particle its own way: the preview shows the picture as it is.
    const bool mirrors = !layer.pictureData.randomFlip;
    // The frame plays the picture that the list's play order puts there.
    std::shared_ptr<Gpu::Texture> texture = GetCachedTexture(
        layer, layer.GetPictureOfFrame(index), mirrors && layer.pictureData.flipX, mirrors && layer.pictureData.flipY);
    if (!texture)
        return;

    // The texture coordinates of the particle's corners, as the renderer finds them.
    // A layer with a parent lies where the parent's keys put it.
    QuadCoordinates corners{VECTOR2{0, 0}, VECTOR2{1, 0}, VECTOR2{1, 1}, VECTOR2{0, 1}};
    CTrackMaterial& placed = GetTransformOwner(layer);
    placed.BuildTransformSteps(material);
    MATERIAL_FRAME record;
    if (placed.HasTransform() && layer.GetFrameRecord(index, record)) {
        MATERIAL_STEP_CONTEXT context;
        corners = placed.ApplyToQuad(context, timeMs, record);
    }
    if (frame.width() <= 0 || frame.height() <= 0)
        return;
    // The same mapping carried on over the whole window.
    const VECTOR2 origin = corners[0];
    const VECTOR2 alongX{(corners[1].x - origin.x) / static_cast<float>(frame.width()),
                         (corners[1].y - origin.y) / static_cast<float>(frame.width())};
    const VECTOR2 alongY{(corners[3].x - origin.x) / static_cast<float>(frame.height()),
                         (corners[3].y - origin.y) / static_cast<float>(frame.height())};
    const auto at = [&](double x, double y) {
        const auto dx = static_cast<float>(x - frame.left()), dy = static_cast<float>(y - frame.top());
        return PixelVertex(x, y, 0xFFFFFFFF,
                           {origin.x + alongX.x * dx + alongY.x * dy, origin.y + alongX.y * dx + alongY.y * dy});
    };
    target.state = {};
    // A layer zoomed out is minified through mip levels.
    target.state.mipMaps = true;
    target.state.filter = Gpu::Filter::Linear;
    Gpu::TextureStage& stage = target.state.stages[0];
    stage.texture = std::move(texture);
    stage.addressU = ToDeviceAddress(layer.pictureData.addressU);
    stage.addressV = ToDeviceAddress(layer.pictureData.addressV);
    const double right = width(), bottom = height();
    const std::array window{at(0, 0), at(right, 0), at(right, bottom), at(0, bottom)};
    target.DrawQuads(Gpu::Space::Pixels, window);
}

void CTVMaterial::DrawStatistics(QPainter& painter, const SceneView& view)
{
    if (currentLayer >= 0) {
        // The layers' frames lie over the picture.
        if (layerForms) {
            const QPointF middle = rect().center();
            const QSizeF particle = GetParticleSize();
            layerForms->Sync(getMaterial ? getMaterial() : nullptr,
                             {static_cast<float>(middle.x()), static_cast<float>(middle.y())}, static_cast<float>(zoom),
                             {static_cast<float>(particle.width()), static_cast<float>(particle.height())});
            layerForms->Paint(painter);
        }
        // Drawn last, the particle's frame shows where a layer's frame lies on it.
        const QRectF frame = GetFrame();
        const QPointF topLeft(std::round(frame.left()), std::round(frame.top()));
        const QPointF bottomRight(std::round(frame.right()), std::round(frame.bottom()));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor::fromRgba(kOutlineColour), 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(QPolygonF(
            {topLeft, QPointF(bottomRight.x(), topLeft.y()), bottomRight, QPointF(topLeft.x(), bottomRight.y())}));
        painter.restore();
        return;
    }
    // The caption tells what the particles are drawn with, or in red why their material is not.
    bool ready = true;
    const QString caption = GetCaption(&ready);
    painter.save();
    painter.setFont(GetCaptionFont());
    painter.setPen(ready ? QColor(255, 255, 255) : QColor(255, 0, 0));
    painter.drawText(QRect(QPoint(5, 5), view.size), 0, caption);
    painter.restore();
}

QFont CTVMaterial::GetCaptionFont() const
{
    // The scene's statistics font.
    QFont font = this->font();
    font.setPixelSize(11);
    return font;
}

QString CTVMaterial::GetCaption(bool* ready)
{
    QString caption;
    const bool built = BuildVertexFormatReport(GetEmitter(), GetPreview().statistics, GetView().is3d, caption);
    if (ready)
        *ready = built;
    return caption;
}

void CTVMaterial::wheelEvent(QWheelEvent* event)
{
    OnWheelZoom(event->modifiers(), -event->angleDelta().y());
    event->accept();
}

void CTVMaterial::OnWheelZoom(Qt::KeyboardModifiers modifiers, int delta)
{
    if (currentLayer < 0)
        CTV::OnWheelZoom(modifiers, delta);
    else if (delta != 0)
        SetZoom(zoom * (delta < 0 ? 1.25 : 0.8));
}

// While a layer shows, the mouse works on the layers' frames alone. While the emitter plays, it shows the scene and
// no more: the scene's handles (the emitter's mark, its frame, paths and forms, the background) are not drawn here,
// and the material editor edits nothing but the material, so only the wheel does something (it zooms).
void CTVMaterial::mousePressEvent(QMouseEvent* event)
{
    if (currentLayer >= 0 && layerForms &&
        layerForms->Press(event->button(), event->modifiers(), event->position().toPoint()))
        update();
    event->accept();
}

void CTVMaterial::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void CTVMaterial::mouseMoveEvent(QMouseEvent* event)
{
    if (!layerForms || (currentLayer < 0 && !layerForms->IsDragging())) {
        unsetCursor();
        event->accept();
        return;
    }
    if (layerForms->Move(event->buttons(), event->modifiers(), event->position().toPoint())) {
        update();
        if (layerForms->IsDragging() && onLayersEdited)
            onLayersEdited();
    }
    event->accept();
}

void CTVMaterial::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (!layerForms)
        return;
    // A drag that began on a frame ends even when its layer stopped showing meanwhile.
    if (layerForms->Release(event->button(), event->modifiers(), event->position().toPoint())) {
        update();
        if (onLayersEdited)
            onLayersEdited();
    }
}

}  // namespace Zuverida
