#include "screensaver/effect_player.h"

#include "platform/render/render_device.h"
#include "platform/render/texture.h"
#include "platform/render/transforms.h"
#include "screensaver/texts.h"

#include <doruv/doruv.h>

#include <QPainter>

#include <bit>
#include <cmath>

namespace Zuverida {
namespace {

/// Enough for every attribute to have an array of its own.
constexpr int kMostArrays = 16;
constexpr int kAtlasSide = 2048;
constexpr float kFieldOfView = 0.4712389f, kNearPlane = 1, kFarPlane = 1'000'000, kFlatDepth = 10'000;
/// The editor's 3D view is made for a view of this height.
constexpr float kViewHeight = 403;
constexpr std::uint32_t kBlack = 0xFF000000;

Gpu::Filter ToFilter(std::int32_t filter)
{
    // Without filtering, the nearest texel is taken, as point filtering does.
    return filter == ScreensaverSettings::LinearFiltering ? Gpu::Filter::Linear : Gpu::Filter::Point;
}

void DrawPicture(QImage& page, const DORUV_ATLAS_CHANGE& change)
{
    if (!change.data || change.size <= 0)
        return;
    const QImage picture = QImage::fromData(reinterpret_cast<const uchar*>(change.data), change.size)
                               .convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull())
        return;
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(change.x, change.y, change.width, change.height), picture);
}

void CleanRectangle(QImage& page, const DORUV_ATLAS_CHANGE& change)
{
    QPainter painter(&page);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(change.x, change.y, change.width, change.height), Qt::transparent);
}

}  // namespace

std::unique_ptr<EffectPlayer> EffectPlayer::Open(Show show, PlayOrder::RandomSource random, std::string& error)
{
    PlayOrder order(show.settings, show.items.size(), std::move(random));
    if (order.IsEmpty()) {
        error = kNothingToPlayText;
        return nullptr;
    }
    std::unique_ptr<EffectPlayer> player(new EffectPlayer(std::move(show), std::move(order)));
    const Bytes& effect = player->show.effect;
    player->stream = Doruv_StreamOpenMemory(reinterpret_cast<const char*>(effect.data()),
                                            static_cast<unsigned>(effect.size()), DORUV_STREAM_READ);
    player->file = player->stream > 0 ? Doruv_OpenStream(player->stream) : DORUV_ERROR;
    if (player->file <= 0) {
        error = kDamagedEffectText;
        return nullptr;
    }
    return player;
}

EffectPlayer::EffectPlayer(Show show, PlayOrder order) : show(std::move(show)), order(std::move(order)) {}

EffectPlayer::~EffectPlayer()
{
    Doruv_DestroyAll();
}

bool EffectPlayer::Advance(double milliseconds)
{
    if (emitter == 0 && !LoadNext())
        return false;
    if (Doruv_Update(emitter, milliseconds))
        return true;
    Unload();
    return LoadNext();
}

bool EffectPlayer::LoadNext()
{
    // Each entry has one chance in a round; a round in which none loads ends the show.
    const std::size_t entries = show.settings.entries.size();
    for (std::size_t tries = 0; tries < std::max<std::size_t>(entries, 1); ++tries) {
        const int item = order.Next();
        emitter = Doruv_LoadEmitter(file, show.items[static_cast<std::size_t>(item)].path.c_str());
        if (emitter == 0)
            continue;
        currentItem = item;
        DORUV_VECTOR3 place;
        Doruv_GetEmitterPosition(emitter, &place);
        startPlace = {place.x, place.y, place.z};
        Doruv_CreateAtlases(kAtlasSide, kAtlasSide, 1, 0.1f);
        ApplyAtlasChanges();
        if (Doruv_Is3d(emitter)) {
            DORUV_CAMERA camera;
            if (Doruv_GetCameraDefault(emitter, &camera) == DORUV_SUCCESS)
                Doruv_SetCamera(&camera);
        }
        if (Doruv_IsInterval1(emitter))
            Doruv_EmitterToInterval1(emitter, 1, nullptr);
        return true;
    }
    return false;
}

void EffectPlayer::Unload()
{
    Doruv_UnloadEmitter(emitter);
    emitter = 0;
    ApplyAtlasChanges();
}

void EffectPlayer::ApplyAtlasChanges()
{
    std::vector<bool> changed(pages.size());
    for (DORUV_ATLAS_CHANGE change; Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS;) {
        const auto page = static_cast<std::size_t>(change.page);
        if (change.kind == DORUV_ATLAS_CREATE) {
            QImage image(std::max(change.width, 1), std::max(change.height, 1), QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            pages.push_back(std::move(image));
            textures.push_back(nullptr);
            changed.push_back(true);
        } else if (page >= pages.size()) {
            continue;
        } else if (change.kind == DORUV_ATLAS_DELETE) {
            pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(page));
            textures.erase(textures.begin() + static_cast<std::ptrdiff_t>(page));
            changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(page));
        } else if (change.kind == DORUV_ATLAS_LOAD) {
            DrawPicture(pages[page], change);
            changed[page] = true;
        } else if (change.kind == DORUV_ATLAS_CLEAN) {
            CleanRectangle(pages[page], change);
            changed[page] = true;
        }
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (!changed[page])
            continue;
        if (textures[page])
            textures[page]->SetImage(pages[page]);
        else
            textures[page] = std::make_shared<Gpu::Texture>(pages[page]);
    }
}

void EffectPlayer::LookAt(Gpu::RenderState& state, QSize size, float zoom) const
{
    const auto width = static_cast<float>(size.width()), height = static_cast<float>(size.height());
    if (!Doruv_Is3d(emitter)) {
        // x to the right and y down from the middle of the screen, in pixels.
        state.view = Gpu::Scaling({zoom, -zoom, 1});
        state.projection = Gpu::Orthographic(width, height, -kFlatDepth, kFlatDepth);
    } else {
        DORUV_MATRIX view;
        if (Doruv_GetViewMatrixDefault(emitter, &view, height / kViewHeight) == DORUV_SUCCESS)
            state.view = std::bit_cast<MATRIX4>(view);
        state.projection = Gpu::Perspective(kFieldOfView, width / height, kNearPlane, kFarPlane);
    }
    // The place where the emitter starts is drawn in the middle, as the editor frames the pictures that it exports;
    // the view then stays, and the emitter may move away from there.
    const auto [x, y, z, w] = (Gpu::Translation(startPlace) * state.view * state.projection).m[3];
    if (w > 0 && std::isfinite(x / w) && std::isfinite(y / w))
        state.projection = state.projection * Gpu::Translation({-x / w, -y / w, 0});
}

void EffectPlayer::ApplyChange(Gpu::RenderState& state, int kind, int value, int stage) const
{
    if (stage < 0 || stage >= Gpu::kStageCount)
        return;
    Gpu::TextureStage& textureStage = state.stages[static_cast<std::size_t>(stage)];
    switch (kind) {
    case DORUV_RENDER_STATE_BLENDING:
        state.blending = static_cast<Gpu::Blending>(std::clamp(value, 0, 2));
        break;
    case DORUV_RENDER_STATE_TEXTURE_COUNT:
        for (int index = 0; index < Gpu::kStageCount; ++index)
            state.stages[static_cast<std::size_t>(index)].enabled = index < std::max(value, 1);
        break;
    case DORUV_RENDER_STATE_TEXTURE:
        textureStage.texture = value >= 0 && static_cast<std::size_t>(value) < textures.size()
                                   ? textures[static_cast<std::size_t>(value)]
                                   : nullptr;
        break;
    case DORUV_RENDER_STATE_ADDRESS_U:
        textureStage.addressU = static_cast<Gpu::Address>(std::clamp(value, 0, 3));
        break;
    case DORUV_RENDER_STATE_ADDRESS_V:
        textureStage.addressV = static_cast<Gpu::Address>(std::clamp(value, 0, 3));
        break;
    case DORUV_RENDER_STATE_COLOR_OPERATION:
        textureStage.colour.operation = static_cast<Gpu::StageOperation>(std::clamp(value, 0, 5));
        break;
    case DORUV_RENDER_STATE_COLOR_ARGUMENT1:
        textureStage.colour.first = static_cast<Gpu::StageArgument>(std::clamp(value, 0, 2));
        break;
    case DORUV_RENDER_STATE_COLOR_ARGUMENT2:
        textureStage.colour.second = static_cast<Gpu::StageArgument>(std::clamp(value, 0, 2));
        break;
    case DORUV_RENDER_STATE_ALPHA_OPERATION:
        textureStage.alpha.operation = static_cast<Gpu::StageOperation>(std::clamp(value, 0, 5));
        break;
    case DORUV_RENDER_STATE_ALPHA_ARGUMENT1:
        textureStage.alpha.first = static_cast<Gpu::StageArgument>(std::clamp(value, 0, 2));
        break;
    case DORUV_RENDER_STATE_ALPHA_ARGUMENT2:
        textureStage.alpha.second = static_cast<Gpu::StageArgument>(std::clamp(value, 0, 2));
        break;
    case DORUV_RENDER_STATE_DEPTH_TEST:
        state.depthTest = value != 0;
        break;
    case DORUV_RENDER_STATE_DEPTH_WRITE:
        state.depthWrite = value != 0;
        break;
    case DORUV_RENDER_STATE_ALPHA_TEST:
        state.alphaTest = value != 0;
        break;
    default:
        break;
    }
}

void EffectPlayer::Draw(Gpu::RenderDevice& device, float zoom)
{
    device.Clear(kBlack);
    device.ClearDepth();
    DORUV_RENDERING rendering{};
    void* frame = emitter ? Doruv_PrepareRenderArrays(emitter, &rendering, kMostArrays, DORUV_ARGB, true) : nullptr;
    if (!frame || rendering.arrays <= 0 || rendering.arrays > kMostArrays)
        return;

    Gpu::VertexLayout layout;
    std::vector<ByteView> streams;
    std::span<const std::uint32_t> indices;
    arrays.resize(static_cast<std::size_t>(rendering.arrays));
    for (int index = 0; index < rendering.arrays; ++index) {
        DORUV_ARRAY_INFO info;
        Doruv_GetRenderArrayData(frame, index, &info);
        std::vector<std::uint8_t>& memory = arrays[static_cast<std::size_t>(index)];
        memory.resize(static_cast<std::size_t>(std::max(info.end, 0)) * static_cast<std::size_t>(info.elementSize));
        Doruv_SetRenderArrayData(frame, index, memory.data(), 0, 0);
        const Gpu::VertexElement element{static_cast<int>(streams.size()), 0, info.elementSize};
        if (info.kind == DORUV_ARRAY_INDEX) {
            indices = {reinterpret_cast<const std::uint32_t*>(memory.data()), memory.size() / 4};
            continue;
        }
        if (info.kind == DORUV_ARRAY_POSITION) {
            layout.position = element;
            layout.positionComponents = info.elementSize / 4;
        } else if (info.kind == DORUV_ARRAY_COLOR) {
            layout.colour = element;
        } else if (info.kind == DORUV_ARRAY_UV && info.elementSize == 8 && info.index >= 0 &&
                   info.index < Gpu::kStageCount) {
            layout.uv[static_cast<std::size_t>(info.index)] = element;
        } else {
            continue;
        }
        streams.emplace_back(memory.data(), memory.size());
    }
    Doruv_FillRenderArrays(frame);
    device.SetGeometry(layout, streams, indices);

    Gpu::RenderState state;
    state.filter = ToFilter(show.settings.textureFilter);
    state.mipMaps = show.settings.mipMaps;
    LookAt(state, device.GetFrameSize(), zoom);
    for (DORUV_VERTICES batch; Doruv_GetVertices(frame, &batch) == DORUV_SUCCESS;) {
        for (DORUV_RENDER_STATE change; Doruv_GetNextRenderState(frame, &change) == DORUV_SUCCESS;)
            ApplyChange(state, change.kind, change.value, change.stage);
        device.state = state;
        device.DrawIndexed(Gpu::Primitive::Triangles, static_cast<std::size_t>(batch.first),
                           static_cast<std::size_t>(batch.count));
    }
}

}  // namespace Zuverida
