#include "editor/sceneview/drawing/effect_drawer.h"

#include "editor/base/options.h"
#include "editor/sceneview/drawing/render_cache.h"
#include "editor/sceneview/preview/checked_composer.h"
#include "editor/sceneview/scene_view.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/render_states/render_changes.h"
#include "engine/runtime/state/emitter.h"
#include "platform/render/render_device.h"
#include "platform/render/shader_program.h"

#include <array>
#include <chrono>

namespace Zuverida {
namespace {

constexpr int kFloatSize = sizeof(float);

/// The device numbers its choices as the engine does.
template <class Choice>
void Choose(Choice& choice, int value, Choice last)
{
    choice = static_cast<Choice>(std::clamp(value, 0, static_cast<int>(last)));
}

void ApplyStageChange(Gpu::TextureStage& stage, const STATE_CHANGE& change, const RenderCache& cache)
{
    using enum StateChangeKind;
    constexpr auto kLastOperation = Gpu::StageOperation::Modulate4x;
    constexpr auto kLastArgument = Gpu::StageArgument::Texture;
    switch (change.kind) {
    case Texture:
        stage.texture = cache.GetPage(change.value);
        return;
    case AddressU:
        return Choose(stage.addressU, change.value, Gpu::Address::Border);
    case AddressV:
        return Choose(stage.addressV, change.value, Gpu::Address::Border);
    case ColourOperation:
        stage.enabled = true;
        return Choose(stage.colour.operation, change.value, kLastOperation);
    case ColourArgument1:
        return Choose(stage.colour.first, change.value, kLastArgument);
    case ColourArgument2:
        return Choose(stage.colour.second, change.value, kLastArgument);
    case AlphaOperation:
        return Choose(stage.alpha.operation, change.value, kLastOperation);
    case AlphaArgument1:
        return Choose(stage.alpha.first, change.value, kLastArgument);
    case AlphaArgument2:
        return Choose(stage.alpha.second, change.value, kLastArgument);
    default:
        return;
    }
}

std::uint32_t GetTickCount()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool IsStage(int number)
{
    return number >= 0 && number < Gpu::kStageCount;
}

/// The compiler's messages instead of the composer's general complaint. The setup keeps them from then on, so the
/// composer forgets them, whatever the outcome: a group that failed whole may have composed in pieces.
void ReportShaderFailure(const CDoruvEmitter& emitter, TechniqueSetup& setup)
{
    std::string failure = GetCheckedComposer().TakeFailure(&emitter);
    if (setup.status != SetupStatus::CannotUnite)
        return;
    if (!failure.empty()) {
        setup.status = SetupStatus::FinalShaderFailed;
        setup.message = std::move(failure);
    }
}

}  // namespace

Gpu::Filter GetSamplerFilter(int textureFiltering)
{
    switch (textureFiltering) {
    case kPointTextureFilter:
        return Gpu::Filter::Point;
    case kLinearTextureFilter:
        return Gpu::Filter::Linear;
    default:
        return Gpu::Filter::Anisotropic;
    }
}

Gpu::VertexLayout DescribeVertices(const VERTEX_FORMAT& format, int stride, bool is3d)
{
    int offset = 0;
    const auto take = [&](int words) {
        return Gpu::VertexElement{0, std::exchange(offset, offset + words * kFloatSize), stride};
    };

    Gpu::VertexLayout layout;
    layout.space = is3d ? Gpu::Space::Scene : Gpu::Space::Pixels;
    layout.positionComponents = is3d ? 3 : 2;
    layout.position = take(layout.positionComponents);
    if (format.Has(VERTEX_FORMAT::kNormals))
        take(3);
    if (format.Has(VERTEX_FORMAT::kTangents))
        take(6);
    if (format.Has(VERTEX_FORMAT::kColour))
        layout.colour = take(1);
    // As the arrays that a game gets: pairs, or with shaders single values four to a set, the last set holding the
    // rest, so that a set of three reaches the shader whole.
    const bool packed = format.Has(VERTEX_FORMAT::kPackedCoordinates);
    const int perSet = packed ? 4 : 2;
    int left = packed ? format.uvSets : 2 * format.uvSets;
    for (int stage = 0; stage < Gpu::kStageCount && left > 0; ++stage, left -= perSet) {
        layout.uvComponents[stage] = std::min(left, perSet);
        layout.uv[stage] = take(layout.uvComponents[stage]);
    }
    return layout;
}

void ApplyStateChange(Gpu::RenderState& state, const STATE_CHANGE& change, const RenderCache& cache)
{
    switch (change.kind) {
    case StateChangeKind::Blending:
        Choose(state.blending, change.value, Gpu::Blending::Off);
        break;
    case StateChangeKind::StageCount:
        if (IsStage(change.value))
            state.stages[change.value].enabled = false;
        break;
    case StateChangeKind::DepthTest:
        state.depthTest = change.value != 0;
        break;
    case StateChangeKind::DepthWrite:
        state.depthWrite = change.value != 0;
        break;
    case StateChangeKind::AlphaTest:
        state.alphaTest = change.value != 0;
        break;
    default:
        if (IsStage(change.stage))
            ApplyStageChange(state.stages[change.stage], change, cache);
    }
}

void EffectDrawer::Draw(Gpu::RenderDevice& device, CDoruvEmitter& emitter, const RenderCache& cache,
                        const SceneView& view, const EffectPass& pass, FrameCost& cost)
{
    if (!emitter.HasEmitters())
        return;
    RenderRequest request;
    request.list = pass.list;
    request.measureAreas = true;
    request.shows = pass.shows;
    CParticleSorter& sorter = GetParticleSorter(emitter);
    const RenderSummary frame = sorter.PrepareRenderArrays(request);
    if (!Upload(device, sorter, frame, view, emitter.Is3d()))
        return;

    Gpu::RenderState& state = device.state;
    view.Apply(state);
    // A 3D effect is hidden behind the scene's objects. Only its lists that draw with depth write depth.
    state.depthTest = emitter.Is3d();
    state.depthWrite = false;
    state.filter = GetSamplerFilter(GetEditorOptions().textureFiltering);
    state.mipMaps = GetEditorOptions().mipMap;
    cost.area += sorter.GetAreas().drawn;
    cost.textureArea += sorter.GetAreas().texture;
    cost.particles += frame.particles;
    cost.format = frame.format;

    const CShaderManager* shaders = emitter.GetEnvironment().shaders.get();
    CRenderChanges& changes = sorter.GetRenderChanges(pass.list);
    ReportShaderFailure(emitter, changes.setup);
    // The scene is measured as the window is, the back buffer in the pixels that it holds.
    AutomaticValues automatic{state.world,
                              state.view,
                              state.projection,
                              device.GetFrameSize(),
                              device.GetFrameSize() * device.GetPixelRatio(),
                              GetTickCount()};
    // A flat effect's vertices are window pixels, which the stages place with the pixels' own transform.
    if (!emitter.Is3d()) {
        automatic.world = automatic.view = MATRIX4{};
        automatic.projection = device.GetPixelProjection();
    }

    std::vector<int> frameCopyStages;
    while (const std::optional<RenderDraw> draw = sorter.NextRenderState()) {
        for (const STATE_CHANGE& change : draw->changes) {
            if (change.kind == StateChangeKind::ShadersOn && shaders) {
                // A pair that did not compile draws with the texture stages instead.
                ShaderPrograms::Bound bound =
                    programs.Bind(*shaders, change.value, change.stage, changes.constants, automatic);
                state.program = std::move(bound.program);
                state.uniforms = std::move(bound.uniforms);
                frameCopyStages = std::move(bound.frameCopyStages);
            } else if (change.kind == StateChangeKind::ShadersOff) {
                state.program = nullptr;
                state.uniforms = nullptr;
                frameCopyStages.clear();
            } else {
                ApplyStateChange(state, change, cache);
            }
        }
        if (pass.forceAdditive)
            state.blending = Gpu::Blending::Additive;
        state.depthTest = state.depthTest && pass.useDepth;
        // A post-process program reads the copy of its list, or else the frame as it stands now; the stages get their
        // own textures back afterwards.
        if (pass.listFrameCopy && !*pass.listFrameCopy)
            *pass.listFrameCopy = device.CopyFrame();
        std::array<std::shared_ptr<Gpu::Texture>, Gpu::kStageCount> ownTextures;
        if (!frameCopyStages.empty()) {
            const std::shared_ptr<Gpu::Texture> copy = pass.listFrameCopy ? *pass.listFrameCopy : device.CopyFrame();
            for (const int stage : frameCopyStages)
                ownTextures[stage] = std::exchange(state.stages[stage].texture, copy);
        }
        device.DrawIndexed(Gpu::Primitive::Triangles, draw->firstIndex, draw->indexCount);
        for (const int stage : frameCopyStages)
            state.stages[stage].texture = std::move(ownTextures[stage]);
        ++cost.drawCalls;
    }
    state.program = nullptr;
    state.uniforms = nullptr;
    view.Apply(state);
}

// The request asks for one array of vertices, which the indices follow.
bool EffectDrawer::Upload(Gpu::RenderDevice& device, CParticleSorter& sorter, const RenderSummary& frame,
                          const SceneView& view, bool is3d)
{
    if (frame.arrays != 2)
        return false;
    const RENDER_ARRAY_INFO vertexArray = *sorter.GetRenderArrayData(0);
    vertices.resize(static_cast<std::size_t>(vertexArray.end) * vertexArray.elementSize);
    indices.resize(sorter.GetRenderArrayData(1)->end);
    sorter.SetRenderArrayData(0, vertices.data());
    sorter.SetRenderArrayData(1, indices.data());

    const VECTOR2 centre{static_cast<float>(view.centre.x()), static_cast<float>(view.centre.y())};
    if (!sorter.FillRenderArrays(is3d ? ViewTransform{} : ViewTransform{centre, {}, view.zoom}))
        return false;
    const ByteView streams[] = {vertices};
    device.SetGeometry(DescribeVertices(frame.format, vertexArray.elementSize, is3d), streams, indices);
    return true;
}

}  // namespace Zuverida
