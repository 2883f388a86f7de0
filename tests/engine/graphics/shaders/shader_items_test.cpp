#include "engine/graphics/shaders/automatic_variables.h"
#include "engine/graphics/shaders/sampler_states.h"
#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/shader_composer.h"
#include "engine/graphics/shaders/shader_folder.h"
#include "engine/graphics/shaders/shader_manager.h"
#include "engine/graphics/shaders/shader_usage.h"
#include "engine/graphics/shaders/shader_value.h"
#include "engine/graphics/shaders/technique.h"
#include "engine/graphics/shaders/variable_types.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

template <class Item>
Item& Add(CShaderFolder& folder, std::int32_t id, std::string name = {})
{
    Item& item = folder.AddChild<Item>();
    item.shaderId = id;
    item.name = std::move(name);
    return item;
}

std::vector<int> Ids(const CShaderFolder& folder)
{
    std::vector<int> ids;
    for (const CShaderBaseItem* item : folder.Items())
        ids.push_back(item->shaderId);
    return ids;
}

Bytes ItemHead(const char* name)
{
    return MakeBytes(-1, 0, 0, 0, 0, name, false);
}

Bytes FolderWith(std::int32_t kind, const Bytes& childFields)
{
    return MakeBytes(ItemHead(""), 0, 1, false, kind, ItemHead("child"), 0, 7, "notes", childFields);
}

TEST(ParticleInputs, LabelsAndRemarksComeFromTheTableExceptTheUserName)
{
    const CUniform::TextLookup text = [](std::string_view key) { return "<" + std::string(key) + ">"; };
    struct Case {
        SHADER_INPUT entry;
        const char *name, *label, *remark;
    };
    for (const Case& test : {
             Case{{ParticleInput::Weight}, "p_weigth", "<SP_p_weigth>", "<SP_REM_p_weigth>"},
             Case{{ParticleInput::Distance}, "p_distance", "<SP_p_distance>", "<SP_REM_p_distance>"},
             Case{{ParticleInput::User, "heat"}, "heat", "heat", "<SP_REM_p_user>"},
             Case{{ParticleInput::None, "heat"}, "", "<SP_>", "<SP_REM_>"},
             Case{{ParticleInput::Unset}, "", "<SP_>", "<SP_REM_>"},
         }) {
        EXPECT_EQ(CUniform::GetName(test.entry), test.name);
        EXPECT_EQ(CUniform::GetLabel(test.entry, text), test.label);
        EXPECT_EQ(CUniform::GetRemark(test.entry.input, text), test.remark);
    }
}

TEST(ShaderFolder, SurvivesAWriteAndARead)
{
    CShaderFolder root;
    root.name = "root";
    CShaderFolder& fire = root.AddChild<CShaderFolder>();
    fire.name = "fire";
    CShader& shader = Add<CShader>(fire, 20, "glow");
    shader.stage = ShaderStage::Pixel;
    shader.SetCode("OUT.color = 1;");
    shader.currentProfile = 3;
    shader.GetCodeEntry();
    shader.valueLinks = {2, 22};
    shader.particleInputs = {{ParticleInput::Weight}, {ParticleInput::User, "heat"}};
    shader.constants.push_back({5, 3, "tint"});
    Add<CTechnique>(root, 21).varyings.push_back({2, "normal"});
    CValue& matrix = Add<CValue>(root, 22);
    matrix.type = VariableType::Matrix;
    matrix.floats[15] = 8;

    const Bytes bytes = SaveToBytes(root);
    CShaderFolder read;
    LoadFromBytes(read, bytes);

    EXPECT_EQ(SaveToBytes(read), bytes);
    EXPECT_EQ(Ids(read), (std::vector{20, 21, 22}));
    const CShader* glow = read.Find<CShader>(20);
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->GetPath(), "fire/glow");
    EXPECT_EQ(glow->GetFullPath(), "root/fire/glow");
    EXPECT_TRUE(glow->IsPixelShader());
    ASSERT_EQ(glow->codeEntries.size(), 1u) << "a profile without code is not stored";
    EXPECT_EQ(glow->codeEntries[0].code, "OUT.color = 1;");
    EXPECT_EQ(CUniform::GetName(glow->particleInputs[0]), "p_weigth");
    EXPECT_EQ(CUniform::GetName(glow->particleInputs[1]), "heat");
    EXPECT_EQ(read.Find<CValue>(22)->floats[15], 8);
    EXPECT_FALSE(read.Find<CShader>(21)) << "a technique is no shader";
    EXPECT_TRUE(glow->IsSameAs(shader));
    ExpectEveryCutRefused<CShaderFolder>(bytes);
}

TEST(ShaderValue, ANewSamplerHasNoPictureAndAFixedChequeredPreview)
{
    CValue value;
    value.type = VariableType::Sampler2D;
    value.sampler.background.scaled = true;
    value.sampler.pictureListId = 4;
    value.SetDefaults();
    Bytes written;
    {
        CDoruvStreamMemory stream;
        Archive archive(stream);
        value.sampler.Serialize(archive);
        written = stream.TakeBytes();
    }
    // Version 0, no list, wrap and wrap, the further word; then the background: off, marker, reserved, fixed cells
    // of 20 x 20 in the two greys.
    EXPECT_EQ(written, MakeBytes(0, -1, 0, 0, 0, false, 1789352, 0, false, 20, 20, 0xFF666666u, 0xFF333333u));
}

TEST(ShaderFolder, ReadsOlderRecords)
{
    const Bytes four = MakeBytes(1.0f, 2.0f, 3.0f, 4.0f);
    CShaderFolder folder;

    LoadFromBytes(folder, FolderWith(1, MakeBytes(0, 3, 4, true, true, false, 2, 0, 1, 9, 3, four, 0)));
    const CTechnique& technique = *folder.Find<CTechnique>(7);
    EXPECT_TRUE(technique.usesNormals && technique.usesBinormals && !technique.usesColour);
    EXPECT_EQ(technique.vertexConstants.at(0).identifier, 9);
    EXPECT_EQ(technique.vertexConstants.at(0).componentCount, 4);

    LoadFromBytes(folder, FolderWith(0, MakeBytes(0, false, 0, 1, 0, 0, 0, 1, 0, 17, "x", 1, 9, 0, "c", "", four)));
    const CShader& shader = *folder.Find<CShader>(7);
    EXPECT_EQ(CUniform::GetName(shader.particleInputs.at(0)), "") << "an unknown input is no input";
    EXPECT_EQ(shader.constants.at(0).componentCount, 1);
    EXPECT_EQ(shader.constants.at(0).values[3], 4);

    LoadFromBytes(folder, FolderWith(2, MakeBytes(0, 10, "t", false, false, 0, 6, 1, 2, 0, true, 30, 40, 1, 2)));
    const SAMPLER_VALUE& sampler = folder.Find<CValue>(7)->sampler;
    EXPECT_EQ(sampler.pictureListId, 6);
    EXPECT_EQ(sampler.addressV, TextureAddress::Clamp);
    EXPECT_EQ(sampler.background, (BACKGROUND_SETTINGS{true, true, 30, 40, 1, 2}));
}

TEST(ShaderFolder, RefusesUnknownCodesAndRunawayNesting)
{
    const Bytes padding(200);
    Bytes nested;
    for (int i = 0; i < 2000; ++i)
        std::ranges::copy(MakeBytes(ItemHead(""), 0, 1, true, -1), std::back_inserter(nested));

    for (const Bytes& bytes : {FolderWith(3, padding), FolderWith(-1, padding),
                               FolderWith(2, MakeBytes(0, 11, padding)), MakeBytes(nested, ItemHead(""), 0, 0)}) {
        CShaderFolder folder;
        EXPECT_THROW(LoadFromBytes(folder, bytes), ArchiveError);
    }
}

TEST(ShaderFolder, ASubsetKeepsAllThatATechniqueNeeds)
{
    CShaderFolder shaders;
    CTechnique& technique = Add<CTechnique>(shaders, 1);
    technique.vertexShader = 2;
    Add<CShader>(shaders, 2).functionLinks = {3};
    CShaderFolder& functions = shaders.AddChild<CShaderFolder>();
    Add<CShader>(functions, 3).functionLinks = {4};
    CShader& inner = Add<CShader>(functions, 4);
    inner.functionLinks = {3};
    inner.valueLinks = {30};
    Add<CShader>(shaders.AddChild<CShaderFolder>(), 5).valueLinks = {31};
    CShaderFolder variables;
    Add<CValue>(variables, 30);
    Add<CValue>(variables, 31);
    Add<CValue>(variables, 3);
    Add<CValue>(variables, 11).isAutomatic = true;

    ShaderUsage usage(shaders);
    usage.AddTechnique(1);
    const auto subsetOf = [&](const CShaderFolder& folder) {
        CDoruvStreamMemory stream;
        Archive archive(stream);
        folder.SerializeSubset(archive, [&](const CShaderBaseItem& item) { return usage.Uses(item); });
        CShaderFolder subset;
        LoadFromBytes(subset, stream.TakeBytes());
        return subset;
    };

    EXPECT_EQ(Ids(subsetOf(shaders)), (std::vector{1, 2, 3, 4}));
    EXPECT_EQ(subsetOf(shaders).Children().size(), 3u) << "the emptied folder goes";
    EXPECT_EQ(Ids(subsetOf(variables)), (std::vector{30, 11}));
    EXPECT_EQ(Ids(shaders).size(), 5u);
    EXPECT_EQ(CollectReferences(*variables.Find<CValue>(31), shaders), std::vector{shaders.Find<CShader>(5)});
}

TEST(ShaderFolder, ASubsetWithoutPredicateIsWrittenWithoutChildren)
{
    CShaderFolder variables;
    variables.name = "Values";
    Add<CValue>(variables, 11).isAutomatic = true;
    Add<CValue>(variables.AddChild<CShaderFolder>(), 30);

    CDoruvStreamMemory stream;
    Archive archive(stream);
    variables.SerializeSubset(archive, {});
    CShaderFolder written;
    LoadFromBytes(written, stream.TakeBytes());
    EXPECT_EQ(written.name, "Values");
    EXPECT_TRUE(written.Children().empty()) << "not even the automatic value";
    EXPECT_EQ(Ids(variables), (std::vector{11, 30})) << "the folder keeps its own";
}

TEST(VariableTypes, FollowTheTypeTable)
{
    const std::span<const VARIABLE_TYPE> types = CVariableType::GetTypeTable();
    ASSERT_EQ(types.size(), 11u);
    for (const VARIABLE_TYPE& type : types)
        EXPECT_EQ(std::tuple(type.further[0], type.further[1]), std::tuple(75, 25)) << type.hlslName;
    const VARIABLE_TYPE& matrix = CVariableType::Get(VariableType::Matrix);
    EXPECT_EQ(std::tuple(matrix.glslName, matrix.componentCount), std::tuple(std::string_view("mat4"), 16));
    EXPECT_EQ(matrix.ComponentLabel(1) + matrix.ComponentLabel(4), "[1][0][0][1]");
    const VARIABLE_TYPE& sampler = CVariableType::Get(VariableType::Sampler2D);
    EXPECT_EQ(sampler.ComponentLabel(0) + sampler.ComponentLabel(13), "sampler2D:");
    EXPECT_EQ(CVariableType::Get(VariableType::Float3).ComponentLabel(2), "z:");
}

TEST(AutomaticVariables, CompleteAFolderAndBindByExactName)
{
    CShaderFolder variables;
    Add<CValue>(variables, 3).notes = "edited";
    Add<CValue>(variables.AddChild<CShaderFolder>(), 5).notes = "in a subfolder";
    variables.AddAutomaticVariables([](const char* key) { return std::string(key); });

    EXPECT_EQ(variables.Items().size(), 15u);
    EXPECT_EQ(variables.FindById(3)->notes, "edited");
    EXPECT_TRUE(std::ranges::any_of(variables.Children(), [](const std::unique_ptr<CShaderItem>& child) {
        const CValue* value = child->As<CValue>();
        return value && value->shaderId == 5 && value->isAutomatic;
    })) << "a subfolder's value stands for none";
    EXPECT_EQ(variables.FindById(1)->notes, "timer_notes zorezuvaer_notes");
    EXPECT_TRUE(variables.Find<CValue>(2)->isWorldViewProjection);
    EXPECT_EQ(variables.Find<CValue>(13)->GetDisplayText(), "POST PROCESS EFFECT: sampler2D copy_backbuffer");
    EXPECT_FALSE(variables.Find<CValue>(13)->IsTextureSampler());
    EXPECT_FALSE(variables.Find<CValue>(13)->sampler.background.scaled) << "the defaults of a new sampler";

    const std::pair<const char*, int> bindings[] = {
        {"WORLD MATRIX", 2}, {"world matrix", 0}, {"WORLD*VIEW*PROJECTION MATRIX", 8}, {"BACKBUFFER SIZE", 13}};
    for (const auto& [name, index] : bindings)
        EXPECT_EQ(static_cast<int>(FindAutomaticSupplier(name)), index) << name;
}

TEST(Technique, SettingsFollowTheShadersConstants)
{
    CShaderFolder shaders;
    Add<CShader>(shaders, 2).constants = {{10, 1, "a", "", {5, 0, 0, 0}}, {11, 0, "b"}};
    CTechnique technique;
    technique.vertexShader = 2;
    technique.pixelShader = 99;
    technique.vertexConstants = {{11, 0, {7, 7, 7, 7}, "heat"}, {12}};
    technique.pixelConstants = {{1}};

    technique.SyncAllValueSettings(shaders);

    ASSERT_EQ(technique.vertexConstants.size(), 2u);
    EXPECT_EQ(technique.vertexConstants[0].values[0], 5);
    EXPECT_EQ(technique.vertexConstants[1].values[0], 7);
    EXPECT_EQ(technique.vertexConstants[1].variableName, "heat");
    EXPECT_TRUE(technique.pixelConstants.empty());
}

TEST(ShaderManager, ReportsEachDistinctProgramOnce)
{
    CShader a, b;
    a.name = "A";
    b.name = "B";
    SHADER_MASTERING_TECHNIQUE techniques[] = {{.vertexShader = &a}, {.vertexShader = &b}};
    CShaderManager manager;

    SHADER_MASTERING mastering;
    const CShaderFolder folder;
    EXPECT_TRUE(manager.Compose(mastering, {techniques, folder, folder}));
    EXPECT_FALSE(manager.TakeNext()) << "nothing is composed without a composer";

    EXPECT_EQ(manager.AddProgram("vertex", techniques, ShaderStage::Vertex), 0);
    EXPECT_EQ(manager.TakeNext(), 0);
    EXPECT_EQ(manager.AddProgram("pixel", techniques, ShaderStage::Pixel), 1);
    EXPECT_EQ(manager.AddProgram("vertex", techniques, ShaderStage::Vertex), 0);
    EXPECT_EQ(manager.TakeNext(), 1);
    EXPECT_FALSE(manager.TakeNext());
    EXPECT_EQ(manager.GetShaderInfo(0)->shaderNames, "1. A\r\n2. B");
    EXPECT_FALSE(manager.GetShaderInfo(2));
}

TEST(ShaderMastering, ACopyTakesAllButTheConstants)
{
    CValue light, picture;
    SHADER_MASTERING source{.usesNormals = true, .usesColour = true, .layerTextureCount = 2, .rectangleCount = 3};
    source.vertex = {{{&light}}, {{.componentCount = 2}}};
    source.pixel = {{{&picture, 1}, {&light}}, {{}, {.variableIndex = 4}}};

    SHADER_MASTERING copy{.usesTangents = true, .rectangleCount = 9};
    copy.pixel.constants.resize(5);
    copy.CopyFrom(source);
    EXPECT_EQ(
        std::tuple(copy.usesNormals, copy.usesTangents, copy.usesColour, copy.layerTextureCount, copy.rectangleCount),
        std::tuple(true, false, true, 2, 3));
    const auto values = [](const SHADER_MASTERING::Program& program) {
        std::vector<std::pair<const CValue*, int>> list;
        for (const SHADER_VALUE_REF& uniform : program.uniforms)
            list.emplace_back(uniform.value, uniform.samplerRegister);
        return list;
    };
    EXPECT_EQ(values(copy.vertex), values(source.vertex));
    EXPECT_EQ(values(copy.pixel), values(source.pixel));
    EXPECT_TRUE(copy.vertex.constants.empty() && copy.pixel.constants.empty());
}

TEST(SamplerStates, StoreTheMipSwitchAheadOfTheFilterSwitch)
{
    SAMPLER_STATES states;
    LoadFromBytes(states, MakeBytes(0, 3, 0xFF, true, false, 3, 2, 1, -2, 4, 8));
    EXPECT_TRUE(states.UsesBorderColour());
    EXPECT_FALSE(states.UsesAnisotropy()) << "the anisotropic filter is not in force";
    EXPECT_EQ(states.mipLodBias, -2);
    states.hasFilters = true;
    EXPECT_TRUE(states.UsesAnisotropy());
}

}  // namespace
}  // namespace Zuverida
