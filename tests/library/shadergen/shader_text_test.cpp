#include "library/shadergen/shader_text.h"

#include "engine/graphics/shaders/sampler_states.h"
#include "library/shadergen/declarations.h"
#include "library/shadergen/packed_slots.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using enum ShaderLanguage;

TEST(ShaderText, ReplacesOnlyWholeTokens)
{
    std::string code = "c1 (c1) c12 ac1 c1.x v.c1 c1*2 3%c1 {c1}c1";
    ReplaceShaderTokens(code, "c1", "k c1");
    EXPECT_EQ(code, "k c1 (k c1) c12 ac1 k c1.x v.c1 k c1*2 3%k c1 {k c1}k c1");
    EXPECT_FALSE(FindShaderToken(code, ""));
}

TEST(ShaderText, RenamesIndexedNames)
{
    const struct {
        IndexedName name;
        const char *code, *renamed;
    } cases[] = {
        {{"IN.uv"}, "a*IN.uv0+(IN.uv10.xy)", "a*<0>+(<10>.xy)"},
        {{"IN.uv"}, "aIN.uv1 IN.uv1x IN.uv IN.uv-1 IN.uv99999999999 IN.uv7", nullptr},
        {{"gl_TexCoord", true}, "gl_TexCoord [ 2 ]=gl_TexCoord[3].x", "<2>=<3>.x"},
        {{"gl_TexCoord", true}, "gl_TexCoord[] gl_TexCoord2 gl_TexCoord[1]x gl_TexCoord[1", nullptr},
    };
    for (const auto& c : cases) {
        std::string code = c.code;
        ReplaceIndexedShaderNames(code, c.name, [](int index) {
            return index == 7 ? std::nullopt : std::optional('<' + std::to_string(index) + '>');
        });
        EXPECT_EQ(code, c.renamed ? c.renamed : c.code);
    }
}

TEST(ShaderText, StripsComments)
{
    const std::pair<const char*, std::string> cases[] = {
        {"x; // one\r\ny;", "x; y;"}, {"x; // one\ny;", "x; y;"}, {"a/b/**c**//d", "a/b/d"},
        {"a/*/b*/c", "ac"},           {"a // open", "a "},        {"a /* open", "a "},
    };
    for (const auto& [code, stripped] : cases)
        EXPECT_EQ(StripShaderComments(code), stripped + "\r\n\r\n") << code;
}

TEST(ShaderText, SplitsAtTheBraceThatClosesTheFunction)
{
    EXPECT_EQ(SplitAtClosingBrace("a{b}c}d").body, "a{b}c");
    EXPECT_EQ(SplitAtClosingBrace("a{b}c}d").rest, "}d");
    EXPECT_EQ(SplitAtClosingBrace("a{b}c").body, "a{b}c");
    EXPECT_EQ(SplitAtClosingBrace("a{b}c").rest, "");
}

TEST(PackedSlots, ValuesMayGoOnInTheNextSlot)
{
    EXPECT_EQ(GetPackedReadExpression(Hlsl, 5, 3), "IN._sm_1.yzw");
    EXPECT_EQ(GetPackedReadExpression(Hlsl, 2, 3), "float3(IN._sm_0.z, IN._sm_0.w, IN._sm_1.x)");
    EXPECT_EQ(GetPackedAssignment(Glsl, "a", 3, 2), "a=vec2(_sm_0.w, _sm_1.x)");
    EXPECT_EQ(GetPackedWriteStatement("v", 1, 2), "OUT._sm_0.yz=v");
    EXPECT_EQ(GetPackedWriteStatement("v", 3, 3), "OUT._sm_0.w=v.x; OUT._sm_1.x=v.y; OUT._sm_1.y=v.z");
}

TEST(PackedSlots, TheLastSlotIsAsWideAsWhatIsLeft)
{
    EXPECT_EQ(WriteVaryingBlock(Hlsl, 0), "");
    EXPECT_EQ(WriteVaryingBlock(Glsl, 4), "// RiroviZiredared Data\r\nvarying vec4 _sm_0;\r\n");
    EXPECT_EQ(WriteVaryingSlotBlock(Hlsl, 6, 3),
              "\t// Varying\r\n\tfloat4 _sm_varying0 : TEXCOORD3;\r\n\tfloat2 _sm_varying1 : TEXCOORD4;\r\n");
    EXPECT_EQ(WriteAttributeBlock(Glsl, 5, 0),
              "// Attributes\r\nattribute vec4 _sm_attribute0;\r\nattribute float _sm_attribute1;\r\n");
}

TEST(SamplerBlock, StatesOnlyWhatCounts)
{
    const std::string head = "texture _tex2;\r\nsampler2D tex2=sampler_state\r\n{\r\n\tTexture=_tex2;\r\n";
    SAMPLER_STATES states{.borderColour = 0xAB01,
                          .magFilter = TextureFilter::Anisotropic,
                          .mipFilter = TextureFilter::Linear,
                          .mipLodBias = -1,
                          .maxAnisotropy = 4};
    EXPECT_EQ(WriteSamplerState(states, 2), head + "\tAddressU=Wrap;\r\n\tAddressV=Wrap;\r\n};\r\n\r\n");

    states.addressV = TextureAddress::Border;
    states.hasFilters = states.hasMipFilter = true;
    EXPECT_EQ(WriteSamplerState(states, 2),
              head +
                  "\tAddressU=Wrap;\r\n\tAddressV=Border;\r\n\tBorderColor=0x0000AB01;\r\n"
                  "\tMagFilter=ANISOTROPIC;\r\n\tMinFilter=NONE;\r\n"
                  "\tMipFilter=LINEAR;\r\n\tMaxMipLevel=0;\r\n\tMipMapLodBias=-1;\r\n\tMaxAnisotropy=4;\r\n};\r\n\r\n");
}

}  // namespace
}  // namespace Zuverida
