#include "engine/runtime/render_states/technique_setup.h"

#include "engine/graphics/materials/material_library.h"
#include "engine/graphics/meshes/layouts/mesh_layout.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/render_states/shader_constants.h"
#include "engine/runtime/state/emitter.h"

#include <algorithm>

namespace Zuverida {
namespace {

/// No device has more; further layers of a multitexture group are left out.
constexpr int kMostStages = 16;

/// A pass, with its technique and shaders as far as it has them.
struct TECHNIQUE_PASS_ENTRY : SHADER_MASTERING_TECHNIQUE {
    int slot = 0;           ///< the material slot of its state
    bool edgePass = false;  ///< the first or the last of its state

    bool IsComposable() const { return technique && vertexShader && pixelShader; }
    BlendMode GetBlending() const { return pass->entry->GetHead().pictureData.blending; }
};

using Members = std::vector<SHADER_MASTERING_TECHNIQUE>;

TECHNIQUE_PASS_ENTRY MakeEntry(RENDER_TYPE_STATES& type, RENDER_STATE& state, RENDER_PASS& pass)
{
    TECHNIQUE_PASS_ENTRY entry;
    entry.typeStates = &type;
    entry.pass = &pass;
    entry.particlesType = type.particlesType;
    entry.slot = state.slot->layerIndex;
    entry.edgePass = &pass == &state.passes.front() || &pass == &state.passes.back();
    if (const MaterialLibrary* library = type.particlesType->materialLink.library.get()) {
        const PICTURE_DATA& settings = pass.entry->GetHead().pictureData;
        entry.technique = library->shaders.Find<CTechnique>(settings.technique);
        entry.vertexShader = library->shaders.Find<CShader>(settings.vertexShader);
        entry.pixelShader = library->shaders.Find<CShader>(settings.pixelShader);
    }
    return entry;
}

std::vector<TECHNIQUE_PASS_ENTRY> ListPasses(std::span<RENDER_TYPE_STATES> types)
{
    std::vector<TECHNIQUE_PASS_ENTRY> entries;
    for (RENDER_TYPE_STATES& type : types)
        for (RENDER_STATE& state : type.states)
            for (RENDER_PASS& pass : state.passes)
                entries.push_back(MakeEntry(type, state, pass));
    return entries;
}

struct ShaderProblem {
    SetupStatus status;
    std::string message;
};

std::optional<ShaderProblem> CheckShaders(const TECHNIQUE_PASS_ENTRY& entry, const RuntimeHost& host)
{
    const std::string subject = host.GetText("_Technique") + " '" + entry.technique->name + "', ";
    const std::pair<const CShader*, std::string> shaders[] = {{entry.vertexShader, host.GetText("_VertexShader")},
                                                              {entry.pixelShader, host.GetText("_PixelShader")}};
    for (const auto& [shader, kind] : shaders)
        if (!shader)
            return ShaderProblem{SetupStatus::ShaderAbsent, subject + kind + " " + host.GetText("Technique no shader")};
    for (const auto& [shader, kind] : shaders)
        if (shader->compileStatus == CompileStatus::Failed)
            return ShaderProblem{SetupStatus::CompileFailed,
                                 subject + kind + " '" + shader->name + "': " + shader->compileMessage};
    return std::nullopt;
}

/// Sorts the runs of composable passes by their blending. Runs inside a state need none of their own and go together.
std::vector<Members> GroupTechniquePasses(std::span<const TECHNIQUE_PASS_ENTRY> entries)
{
    std::vector<std::optional<BlendMode>> keys;
    std::vector<Members> groups;
    auto first = entries.begin();
    while ((first = std::ranges::find_if(first, entries.end(), &TECHNIQUE_PASS_ENTRY::IsComposable)) != entries.end()) {
        const auto end = std::find_if(first, entries.end(), [&](const TECHNIQUE_PASS_ENTRY& entry) {
            return !entry.IsComposable() || entry.GetBlending() != first->GetBlending();
        });
        std::optional<BlendMode> key;
        if (first->edgePass || std::prev(end)->edgePass)
            key = first->GetBlending();
        const auto group = static_cast<std::size_t>(std::ranges::find(keys, key) - keys.begin());
        if (group == keys.size()) {
            keys.push_back(key);
            groups.emplace_back();
        }
        groups[group].insert(groups[group].end(), first, end);
        first = end;
    }
    return groups;
}

/// Has the environment's composer write the programs of one render list.
class TechniqueMasterer {
public:
    TechniqueMasterer(const CDoruvEmitter& emitter, LayerTableKind list, TechniqueSetup& setup,
                      ProgramConstants& constants)
        : emitter(emitter), list(list), setup(setup), constants(constants)
    {
    }

    bool MasterTechniqueGroups(std::span<const TECHNIQUE_PASS_ENTRY> entries)
    {
        Members all;
        std::ranges::copy_if(entries, std::back_inserter(all), &TECHNIQUE_PASS_ENTRY::IsComposable);
        if (all.empty() || Compose(all))
            return true;
        return std::ranges::all_of(GroupTechniquePasses(entries),
                                   [this](const Members& group) { return ComposeInPieces(group); });
    }

private:
    /// Each piece is the longest start of what is left that one pair of programs can serve.
    bool ComposeInPieces(std::span<const SHADER_MASTERING_TECHNIQUE> members)
    {
        while (!members.empty()) {
            std::size_t count = members.size();
            while (count > 0 && !Compose({members.begin(), members.begin() + count}))
                --count;
            if (count == 0)
                return false;
            members = members.subspan(count);
        }
        return true;
    }

    bool Compose(Members members)
    {
        const MaterialLibrary& library = *members.front().particlesType->materialLink.library;
        const TechniqueGroup group{members, library.shaders, library.variables, &emitter,
                                   list == LayerTableKind::PostProcess};
        SHADER_MASTERING mastering;
        if (!emitter.GetEnvironment().shaders->Compose(mastering, group))
            return false;
        if (members.front().pass->HasPrograms())
            TakeGroup(mastering, members);
        return true;
    }

    void TakeGroup(const SHADER_MASTERING& mastering, const Members& members)
    {
        for (const SHADER_MASTERING_TECHNIQUE& member : members) {
            member.pass->hasTextureRects = !member.rectangleLayers.empty();
            setup.needsNormals |= member.pass->needs.normals;
            setup.needsTangents |= member.pass->needs.normals && member.pass->needs.tangents;
            if (member.technique)
                setup.varyingTotal += static_cast<int>(member.technique->varyings.size());
        }
        constants.Add(mastering, members);
        setup.usesShaders = true;
        ++setup.groupCount;
        setup.vertexConstantTotal += static_cast<int>(mastering.vertex.uniforms.size()) + mastering.rectangleCount;
        setup.pixelConstantTotal += static_cast<int>(mastering.pixel.uniforms.size());
        setup.maxLayerStages = std::max(setup.maxLayerStages, mastering.layerTextureCount);
    }

    const CDoruvEmitter& emitter;
    LayerTableKind list;
    TechniqueSetup& setup;
    ProgramConstants& constants;
};

bool ReadsVertexColour(const StageCombiner& combiner)
{
    return (combiner.argument1 == StageArgument::Diffuse && combiner.operation != StageOperation::Argument2) ||
           (combiner.argument2 == StageArgument::Diffuse && combiner.operation != StageOperation::Argument1);
}

/// Where values are packed, a stage still takes its pair from the start of an array of its own.
void SetUpTextureStages(RENDER_PASS& pass, const RENDER_TYPE_STATES& type, bool packed)
{
    const int stageCount = std::min(static_cast<int>(pass.entry->stages.size()), kMostStages);
    pass.firstPicture = &pass.entry->GetHead();
    for (int index = 0; index < stageCount; ++index) {
        const LAYER_STAGE& stage = pass.entry->stages[index];
        const PICTURE_DATA& settings = stage.layer->pictureData;
        pass.textures.push_back({.layer = stage.layer, .materialLink = &type.particlesType->materialLink});
        pass.coordinates.push_back(
            {stage.coordinateSource, index, index * (packed ? 4 : 2), type.ChooseUvSet(*stage.coordinateSource)});
        pass.needs.colour |= ReadsVertexColour(settings.colour) || ReadsVertexColour(settings.alpha);
    }
    pass.needs.coordinateCount = packed ? pass.coordinates.back().offset + 2 : stageCount;
}

void CompileMeshLayout(RENDER_PASS& pass, CParticlesLib& type, int slot)
{
    MESH_ATTRIBUTE_SELECTION selection;
    if (pass.needs.normals)
        selection.sets[MeshAttribute::Normal] = 0;
    if (pass.needs.tangents)
        selection.sets[MeshAttribute::Tangent] = 0;
    selection.color = pass.needs.colour;
    for (PASS_COORDINATES& coordinates : pass.coordinates)
        coordinates.uvSet = selection.AddUvSet(coordinates.uvSet);

    COLOR_SET_ITEM colours;
    if (slot < std::ssize(type.colourSets.items))
        colours.CopyEnabledFrom(type.colourSets.items[slot]);
    pass.meshLayout = type.models.FindOrBuildLayout(selection, colours);
}

void Report(TechniqueSetup& setup, ShaderProblem problem)
{
    if (setup.status != SetupStatus::Success)
        return;
    setup.status = problem.status;
    setup.message = std::move(problem.message);
}

}  // namespace

TechniqueSetup SetupTechniques(const CDoruvEmitter& emitter, LayerTableKind list, std::span<RENDER_TYPE_STATES> types,
                               ProgramConstants& constants)
{
    TechniqueSetup setup;
    std::vector<TECHNIQUE_PASS_ENTRY> entries = ListPasses(types);
    for (TECHNIQUE_PASS_ENTRY& entry : entries) {
        if (auto problem = entry.technique ? CheckShaders(entry, emitter.GetHost()) : std::nullopt) {
            Report(setup, std::move(*problem));
            entry.technique = nullptr;
        }
    }

    if (emitter.GetEnvironment().shaders &&
        !TechniqueMasterer(emitter, list, setup, constants).MasterTechniqueGroups(entries))
        Report(setup, {SetupStatus::CannotUnite, emitter.GetHost().GetText("RiroviZiredaredError")});

    setup.fixedFunction = !setup.usesShaders;
    for (const TECHNIQUE_PASS_ENTRY& entry : entries) {
        if (!entry.pass->HasPrograms()) {
            setup.fixedFunction = true;
            SetUpTextureStages(*entry.pass, *entry.typeStates, setup.usesShaders);
        }
        if (entry.typeStates->models)
            CompileMeshLayout(*entry.pass, *entry.typeStates->particlesType, entry.slot);
    }
    return setup;
}

}  // namespace Zuverida
