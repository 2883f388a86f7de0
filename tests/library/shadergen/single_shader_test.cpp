#include "library/shadergen/single_shader.h"

#include "tests/library/shadergen/shader_fixture.h"

#include <gmock/gmock.h>

namespace Zuverida {
namespace {

using testing::HasSubstr;

class SingleShader : public testing::Test {
protected:
    static constexpr int kGlslProfile = 2;

    SingleShader()
    {
        function.name = "Half";
        function.isFunction = true;
        function.SetCode("/* Dims. */\n float Half(float x) // of any sign\n{ return x / 2; }");
        matrix.type = VariableType::Matrix;
        matrix.variableName = "Final";
        matrix.isWorldViewProjection = true;

        look.technique.layerCount = 3;
        look.technique.varyings = {{2, "glow"}};
        look.vertex.valueLinks = {matrix.shaderId, 999};
        look.vertex.functionLinks = {function.shaderId, 999};
        look.vertex.constants = {{.name = "bound"}};
        look.vertex.particleInputs = look.pixel.particleInputs = {{ParticleInput::Life}, {}};
    }

    std::string Write(const CShader& shader, const CTechnique* technique) const
    {
        return WriteShaderProgram(shader, technique, library->shaders, library->variables);
    }

    std::shared_ptr<MaterialLibrary> library = std::make_shared<MaterialLibrary>();
    TestTechnique look{library, "OUT.pos=mul(IN.pos, Final)*bound; OUT.uv2=IN.uv2; OUT.glow=IN.p_life;",
                       "OUT.color=tex2D(tex2, IN.uv2)*IN.color*IN.glow.x*IN.p_life;"};
    CShader& function = AddShaderItem<CShader>(library->shaders);
    CValue& matrix = AddShaderItem<CValue>(library->variables);
};

TEST_F(SingleShader, HlslDeclaresTheNamesThatUsersWrite)
{
    const std::string vertex = Write(look.vertex, &look.technique);
    EXPECT_TRUE(CompilesAsHlsl(vertex, ShaderStage::Vertex));
    EXPECT_THAT(vertex, HasSubstr("\t// Parameters\r\n\tfloat p_life : NORMAL1;\r\n};"));

    const std::string pixel = Write(look.pixel, &look.technique);
    EXPECT_TRUE(CompilesAsHlsl(pixel, ShaderStage::Pixel));
    EXPECT_THAT(pixel, HasSubstr("\tfloat2 uv2 : TEXCOORD2;\r\n\t// Varying\r\n\tfloat3 glow : TEXCOORD3;\r\n"
                                 "\t// Parameters\r\n\tfloat p_life : TEXCOORD4;\r\n};"));
    EXPECT_THAT(pixel, HasSubstr("COLOR0;\r\n};\r\n\r\n\r\n// Entry\r\n"));
    EXPECT_THAT(
        Write(look.pixel, nullptr),
        HasSubstr("POSITION;\r\n\t// There is not TECHNIQUE\r\n\t// Parameters\r\n\tfloat p_life : TEXCOORD0;"));
}

TEST_F(SingleShader, GlslMentionsItsStandardInputs)
{
    look.vertex.currentProfile = look.pixel.currentProfile = kGlslProfile;
    look.vertex.SetCode("CODE");
    EXPECT_EQ(Write(look.vertex, &look.technique),
              "// Functions declarations\r\nfloat Half(float x);\r\n\r\n"
              "// Configuration constants\r\nstatic const float bound=1.00;\r\n\r\n"
              "// Uniform\r\n// uniform mat4 Final;\r\n\r\n"
              "// Input data:\r\n// gl_Vertex is used\r\n// gl_Color is used\r\n// gl_MultiTexCoord0...2 are used\r\n"
              "// Parameters\r\nattribute float p_life;\r\n// Varying\r\nvarying vec3 glow;\r\n"
              "\r\n\r\n\r\n// Entry\r\nvoid Main(void)\r\n{\r\nCODE}\r\n\r\n\r\n// Function: 'Half'\r\n" +
                  std::string(function.GetCode()));

    look.technique.layerCount = 1;
    EXPECT_THAT(Write(look.pixel, &look.technique),
                testing::StartsWith("// Textures\r\nuniform sampler2D tex0;\r\n\r\n// Input data:\r\n"
                                    "// gl_FrontColor is used\r\n// gl_TexCoord[0] is used\r\n"));

    // A pixel shader with nothing standard to mention still has the title.
    look.technique.layerCount = 0;
    look.technique.usesColour = false;
    look.technique.varyings.clear();
    look.pixel.particleInputs.clear();
    EXPECT_THAT(Write(look.pixel, &look.technique), HasSubstr("// Input data:\r\n\r\n\r\n\r\n// Entry\r\n"));
}

TEST_F(SingleShader, BinormalsAndTangentsComeOnlyWithNormals)
{
    const auto hasTangents = [&] {
        const std::string vertex = Write(look.vertex, &look.technique);
        return vertex.find("TANGENT") != std::string::npos || vertex.find("BINORMAL") != std::string::npos;
    };
    look.technique.usesBinormals = true;
    EXPECT_FALSE(hasTangents()) << "a stored binormal flag without normals";
    look.technique.usesNormals = true;
    EXPECT_TRUE(hasTangents());
    EXPECT_TRUE(CompilesAsHlsl(Write(look.vertex, &look.technique), ShaderStage::Vertex));
}

TEST_F(SingleShader, AFunctionHasNoProgramAndNeedsItsParametersOnOneLine)
{
    EXPECT_EQ(Write(function, nullptr), "");
    function.SetCode("float Mix(float a,\n float b) {}");
    EXPECT_EQ(WriteFunctionPrototype(function), "");
}

}  // namespace
}  // namespace Zuverida
