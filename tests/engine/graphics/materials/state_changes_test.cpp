#include "engine/graphics/materials/material_link.h"
#include "engine/graphics/materials/pass_state.h"
#include "engine/graphics/materials/state_changes.h"
#include "tests/support/test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace Zuverida {
namespace {

using enum StateChangeKind;
using Changes = std::vector<STATE_CHANGE>;

class StateChanges : public testing::Test {
protected:
    /// A pass with one stage for each layout, whose two frames lie on the given pages.
    PASS_STATE Pass(std::initializer_list<PICTURE_DATA> layouts, std::array<int, 2> pages = {0, 0},
                    bool withDepth = false)
    {
        CMaterialLink& link = links.emplace_back();
        CMaterial& material = link.SetOwnCopy({});
        PASS_MATERIAL pass;
        for (const PICTURE_DATA& layout : layouts) {
            CTrackMaterial& layer = material.AddLayer(MakePictureList({1, 2}));
            layer.pictureData = layout;
            pass.textures.push_back({.layer = &layer, .materialLink = &link});
        }
        pass.firstPicture = &material.GetLayer(0);
        link.Prepare();
        for (LAYER_FRAMES& table : link.frameTables) {
            table.frames[0].page = pages[0];
            table.frames[1].page = pages[1];
        }
        PASS_STATE state;
        state.Set(pass, withDepth);
        return state;
    }

    STATE_CHANGE_LIST Between(const PASS_STATE& source, const PASS_STATE& target, int fromStage = 0) const
    {
        STATE_CHANGE_LIST previous, list;
        previous.SetUnchanged(source);
        list.Diff(source, target, fromStage, filter);
        list.DropSameTextures(previous);
        return list;
    }

    StateChangeFilter filter;
    std::list<CMaterialLink> links;
};

TEST_F(StateChanges, TheFirstPassSetsAllThatTheHostAsksFor)
{
    const PASS_STATE start{.depth = PASS_STATE::Depth::UnknownWantTest};
    const PASS_STATE mask = Pass({{.blending = BlendMode::Mask, .addressV = TextureAddress::Clamp}}, {4, 4}, true);

    EXPECT_EQ(Between(start, mask).changes, (Changes{{DepthTest, 1},
                                                     {DepthWrite, 1},
                                                     {AlphaTestSetup},
                                                     {AlphaTest, 1},
                                                     {Blending, 2},
                                                     {StageCount, 1},
                                                     {AddressU, 0},
                                                     {AddressV, 2},
                                                     {ColourOperation, 3},
                                                     {ColourArgument1, 1},
                                                     {ColourArgument2, 2},
                                                     {AlphaOperation, 3},
                                                     {AlphaArgument1, 1},
                                                     {AlphaArgument2, 2},
                                                     {Texture, 4}}));

    filter.depth = false;
    filter.suppressed.set().reset(static_cast<int>(Texture)).reset(static_cast<int>(DepthWrite));
    EXPECT_EQ(Between(start, mask).changes, (Changes{{Texture, 4}}));
}

TEST_F(StateChanges, OnlyDifferencesAreSent)
{
    const PASS_STATE plain = Pass({{}});
    const PASS_STATE textureOnly = Pass({{.colour = {StageOperation::Argument2}}});
    const PASS_STATE varying = Pass({{}}, {0, 1});

    EXPECT_EQ(Between(plain, plain).changes, Changes());
    EXPECT_EQ(Between(plain, Pass({{.blending = BlendMode::Add}})).changes, (Changes{{Blending, 1}}));
    EXPECT_EQ(Between(Pass({{.blending = BlendMode::Mask}}), Pass({{.blending = BlendMode::Opacity}})).changes,
              (Changes{{AlphaTest, 0}}));
    EXPECT_EQ(Between(plain, textureOnly).changes, (Changes{{ColourOperation, 0}, {ColourArgument1, 2}}));
    EXPECT_EQ(Between(textureOnly, plain).changes,
              (Changes{{ColourOperation, 3}, {ColourArgument1, 1}, {ColourArgument2, 2}}));
    EXPECT_EQ(Between(varying, plain).changes, (Changes{{Texture, 0}}));

    const STATE_CHANGE_LIST perParticle = Between(varying, varying);
    ASSERT_EQ(perParticle.changes, (Changes{{Texture, -1}}));
    EXPECT_TRUE(perParticle.GetVaryingFrames(perParticle.changes[0]));
}

TEST_F(StateChanges, ATopUpSetsTheExtraStageOnceAndLeavesItOff)
{
    const PASS_STATE one = Pass({{}});
    const PASS_STATE two = Pass({{}, {.addressU = TextureAddress::Mirror, .colour = {StageOperation::Add}}});
    filter.suppressed.set();
    for (const StateChangeKind kind : {StageCount, AddressU, ColourOperation, Texture})
        filter.suppressed.reset(static_cast<int>(kind));

    STATE_CHANGE_LIST first = Between({}, one, 1);
    first.AddStageTopUp(two, 1, 2, filter);

    EXPECT_EQ(first.changes, (Changes{{ColourOperation, 1, 1},
                                      {StageCount, 1},
                                      {AddressU, 0, 0},
                                      {AddressU, 1, 1},
                                      {ColourOperation, 3, 0},
                                      {Texture, 0, 0},
                                      {Texture, 0, 1}}));
    EXPECT_EQ(Between(one, two, 1).changes, (Changes{{StageCount, 2}, {ColourOperation, 1, 1}}));
    EXPECT_EQ(Between(two, one, 1).changes, (Changes{{StageCount, 1}}));
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST(ProgramChanges, TellTheHostsThatAskWhichProgramsToDrawWith)
{
    const auto diff = [](const PASS_STATE& source, const PASS_STATE& target, bool programs) {
        STATE_CHANGE_LIST list;
        list.Diff(source, target, 0, {.programs = programs});
        std::vector<STATE_CHANGE> found;
        std::ranges::copy_if(list.changes, std::back_inserter(found), [](const STATE_CHANGE& change) {
            return change.kind == StateChangeKind::ShadersOn || change.kind == StateChangeKind::ShadersOff;
        });
        return found;
    };
    const PASS_STATE plain, first{.vertexProgram = 0, .pixelProgram = 1}, second{.vertexProgram = 2, .pixelProgram = 3};
    using Changes = std::vector<STATE_CHANGE>;
    EXPECT_EQ(diff(plain, first, true), (Changes{{StateChangeKind::ShadersOn, 0, 1}}));
    EXPECT_EQ(diff(first, second, true), (Changes{{StateChangeKind::ShadersOn, 2, 3}}));
    EXPECT_EQ(diff(first, first, true), Changes{});
    EXPECT_EQ(diff(first, plain, true), (Changes{{StateChangeKind::ShadersOff, 0}}));
    // The shared library's hosts are told nothing of them.
    EXPECT_EQ(diff(plain, first, false), Changes{});
    EXPECT_EQ(diff(first, plain, false), Changes{});
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

TEST(VertexWord, ItsTwoSmallFieldsLeaveTheRestAlone)
{
    const std::uint32_t word = VertexNeeds{.coordinateCount = 0xFFF, .normals = true, .colour = true}.ToWord();
    EXPECT_EQ(std::tuple(GetVertexWordField(word, 0), GetVertexWordField(word, 1)), std::tuple(0, 0));

    struct Case {
        int field, value;
        std::uint32_t word;
    };
    for (const Case& c : {Case{0, 2, word | 0x2000}, Case{1, 3, word | 0xC000}, Case{0, 7, word | 0x3000}}) {
        const std::uint32_t set = SetVertexWordField(word, c.field, c.value);
        EXPECT_EQ(set, c.word) << c.field << " " << c.value;
        EXPECT_EQ(GetVertexWordField(set, c.field), c.value & 3);
        EXPECT_EQ(GetVertexWordField(set, 1 - c.field), 0);
        EXPECT_EQ(SetVertexWordField(set, c.field, 0), word);
    }
}

}  // namespace
}  // namespace Zuverida
