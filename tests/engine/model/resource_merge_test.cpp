#include "engine/model/file/resource_merge.h"

#include "engine/graphics/shaders/shader.h"
#include "engine/graphics/shaders/technique.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/sample_effect.h"
#include "tests/support/test_pictures.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

constexpr int kProgramId = 50, kFunctionId = 51, kTechniqueId = 52;

/// The sample, whose shared material is drawn by a program that links a function.
Bytes MakeFileWithShaders()
{
    CDoruvFileEditor file = MakeSampleEffect();
    MaterialLibrary& library = *file.Resources().library;
    auto& technique = library.shaders.AddChild<CTechnique>();
    technique.shaderId = kTechniqueId;
    technique.pixelShader = kProgramId;
    auto& program = library.shaders.AddChild<CShader>();
    program.shaderId = kProgramId;
    program.functionLinks = {kFunctionId};
    auto& function = library.shaders.AddChild<CShaderFolder>().AddChild<CShader>();
    function.shaderId = kFunctionId;
    function.name = "noise";
    library.materials.FindByName("Soot")->GetLayerPictureData(0).technique = kTechniqueId;
    return file.SaveToMemory();
}

void Merge(CDoruvFileEditor& document, const Bytes& bytes)
{
    CDoruvFileEditor other;
    ASSERT_TRUE(other.OpenFromMemory(bytes));
    MergeResources(other.Root(), other.Resources(), document.Resources());
    for (auto& item : other.Root().RemoveChildren())
        document.Root().InsertChild(std::move(item));
}

TEST(ResourceMerge, LinksFollowAndNothingIsStoredTwice)
{
    // The document uses the same identifiers and names for other things.
    CDoruvFileEditor document;
    MaterialLibrary& library = *document.Resources().library;
    document.Resources().pictures->AddList(MakePictureList({0xFF123456}));
    for (const char* name : {"Soot", "Soot2"})
        library.materials.FindById(library.materials.Add(std::make_unique<CMaterial>()))->name = name;
    for (const int id : {kProgramId, kFunctionId, kTechniqueId}) {
        auto& shader = library.shaders.AddChild<CShader>();
        shader.shaderId = id;
        shader.name = "mine";
    }

    const Bytes bytes = MakeFileWithShaders();
    Merge(document, bytes);
    Merge(document, bytes);
    EXPECT_EQ(document.Resources().pictures->GetListCount(), 1 + 3);
    EXPECT_EQ(document.Resources().backgrounds.GetListCount(), 2);
    EXPECT_EQ(library.materials.GetCount(), 2 + 2);
    EXPECT_EQ(library.shaders.Items().size(), 3u + 3u);

    const std::vector<CParticleSystemLib*> emitters = document.Root().Emitters();
    ASSERT_EQ(emitters.size(), 6u);
    for (const CParticleSystemLib* torch : {emitters[0], emitters[3]}) {
        CMaterial& flame = *torch->GetParticlesType(0)->materialLink.Resolve();
        CMaterial& soot = *torch->GetParticlesType(1)->materialLink.Resolve();
        EXPECT_TRUE(flame.GetLayerPicture(0).HasSameFiles(MakePictureList({0xFFFF8000})));
        EXPECT_TRUE(soot.GetLayerPicture(0).HasSameFiles(MakePictureList({0xFF202020})));
        EXPECT_EQ(soot.name, "Soot3");
        const CTechnique* technique = library.shaders.Find<CTechnique>(soot.GetLayerPictureData(0).technique);
        ASSERT_TRUE(technique);
        const CShader* program = library.shaders.Find<CShader>(technique->pixelShader);
        EXPECT_EQ(library.shaders.FindById(program->functionLinks.at(0))->name, "noise");
    }
}

TEST(ResourceMerge, WhatIsAddedTakesAnIdentifierThatNeitherFileUses)
{
    CDoruvFileEditor source, document;
    const auto addMaterial = [](EffectResources& resources, const char* name) {
        CMaterialManager& materials = resources.library->materials;
        materials.FindById(materials.Add(std::make_unique<CMaterial>()))->name = name;
    };
    for (const std::uint32_t colour : {0xFF000001u, 0xFF000002u})
        source.Resources().pictures->AddList(MakePictureList({colour}));
    addMaterial(source.Resources(), "a");
    addMaterial(source.Resources(), "b");
    document.Resources().pictures->AddList(MakePictureList({0xFF000003}));
    addMaterial(document.Resources(), "c");

    MergeResources(source.Root(), source.Resources(), document.Resources());
    std::vector<int> lists, materials;
    for (const auto& list : document.Resources().pictures->Lists())
        lists.push_back(list->linkId);
    for (const auto& material : document.Resources().library->materials.Materials())
        materials.push_back(material->id);
    EXPECT_EQ(lists, (std::vector{0, 2, 3}));
    EXPECT_EQ(materials, (std::vector{0, 2, 3}));
}

}  // namespace
}  // namespace Zuverida
