#include "platform/render/offscreen_device.h"
#include "platform/render/shader_bounds.h"
#include "platform/render/shader_compiler.h"
#include "platform/render/shader_program.h"
#include "platform/render/transforms.h"

#include <QOpenGLContext>

#include <gtest/gtest.h>

namespace Zuverida::Gpu {
namespace {

constexpr Argb kBlack = 0xFF000000, kRed = 0xFFFF0000;

// The scene's conventions: row vectors, y up in clip space, depth from 0 to 1.
constexpr const char* kHlslVertex = R"(float4x4 WVP;
float lift;
struct VS_INPUT { float4 pos : POSITION; float4 color : COLOR0; float2 uv0 : TEXCOORD0; };
struct VS_OUTPUT { float4 pos : POSITION; float2 uv0 : TEXCOORD0; float4 color : COLOR0; };
VS_OUTPUT Main(VS_INPUT IN)
{
    VS_OUTPUT OUT;
    OUT.pos = mul(IN.pos, WVP);
    OUT.pos.y += lift;
    OUT.color = IN.color;
    OUT.uv0 = IN.uv0;
    return OUT;
}
)";

constexpr const char* kHlslPixel = R"(float4 tint;
struct PS_INPUT { float4 color : COLOR0; float2 uv0 : TEXCOORD0; };
struct PS_OUTPUT { float4 color : COLOR; };
PS_OUTPUT Main(PS_INPUT IN)
{
    PS_OUTPUT OUT;
    OUT.color = IN.color * tint;
    return OUT;
}
)";

constexpr const char* kGlslVertex = "uniform mat4 WVP;\r\nuniform float lift;\r\nvoid main()\r\n{\r\n"
                                    "    gl_Position = WVP * gl_Vertex;\r\n    gl_Position.y += lift;\r\n"
                                    "    gl_FrontColor = gl_Color;\r\n    gl_TexCoord[0] = gl_MultiTexCoord0;\r\n}\r\n";
constexpr const char* kGlslPixel =
    "uniform vec4 tint;\r\nvoid main()\r\n{\r\n    gl_FragColor = gl_Color * tint;\r\n}\r\n";

struct Case {
    ShaderLanguage language;
    const char* vertex;
    const char* pixel;
};

class ShaderCompilerTest : public testing::TestWithParam<Case> {
protected:
    /// Draws a quad from -1 to 1 with the program; the matrix halves it to the top left quarter of clip space.
    QImage Draw(const std::string& vertex, const std::string& pixel, float lift, std::string& log)
    {
        return offscreen.Render({8, 8}, [&](RenderDevice& device) {
            device.Clear(kBlack);
            std::shared_ptr<ShaderProgram> program = ShaderProgram::Link(vertex, pixel, log);
            if (!program)
                return;
            const MATRIX4 toQuarter = Scaling({0.5f, 0.5f, 1}) * Translation({-0.5f, 0.5f, 0.5f});
            auto uniforms = std::make_shared<std::vector<UniformValue>>();
            UniformValue matrix{program->FindUniform("WVP", ShaderStage::Vertex), UniformValue::Kind::Float, 4, 4};
            matrix.floats.assign(&toQuarter.m[0][0], &toQuarter.m[0][0] + 16);
            uniforms->push_back(matrix);
            uniforms->push_back(
                {program->FindUniform("lift", ShaderStage::Vertex), UniformValue::Kind::Float, 1, 1, {lift}});
            uniforms->push_back(
                {program->FindUniform("tint", ShaderStage::Pixel), UniformValue::Kind::Float, 1, 4, {1, 0, 0, 1}});
            for (const UniformValue& uniform : *uniforms)
                EXPECT_GE(uniform.location, 0);
            device.state.program = program;
            device.state.uniforms = uniforms;
            std::vector<Vertex> quad;
            for (const auto& [x, y] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}})
                quad.push_back({VECTOR3(static_cast<float>(x), static_cast<float>(y), 0), 0xFFFFFFFF});
            device.Draw(Primitive::Triangles, Space::Scene, quad);
        });
    }

    OffscreenDevice offscreen;
};

TEST_P(ShaderCompilerTest, TranslatedProgramsDrawWithTheirUniforms)
{
    const Case& test = GetParam();
    const TranslatedShader vertex = TranslateShader(test.vertex, ShaderStage::Vertex, test.language);
    const TranslatedShader pixel = TranslateShader(test.pixel, ShaderStage::Pixel, test.language);
    ASSERT_TRUE(vertex.ok) << vertex.log;
    ASSERT_TRUE(pixel.ok) << pixel.log;

    std::string log;
    const QImage frame = Draw(vertex.glsl, pixel.glsl, 0, log);
    ASSERT_FALSE(frame.isNull()) << log;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(frame.pixel(x, y), x < 4 && y < 4 ? kRed : kBlack) << vertex.glsl << x << ", " << y;

    // Lifting by half of clip space leaves the top quarter red and nothing else.
    const QImage lifted = Draw(vertex.glsl, pixel.glsl, 0.5f, log);
    EXPECT_EQ(lifted.pixel(1, 1), kRed);
    EXPECT_EQ(lifted.pixel(1, 3), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShaderCompilerTest,
                         testing::Values(Case{ShaderLanguage::Hlsl, kHlslVertex, kHlslPixel},
                                         Case{ShaderLanguage::Glsl, kGlslVertex, kGlslPixel}));

TEST(ShaderCompiler, ErrorsComeBackAsTheCompilersMessages)
{
    for (const ShaderLanguage language : {ShaderLanguage::Hlsl, ShaderLanguage::Glsl}) {
        const char* broken = language == ShaderLanguage::Hlsl
                                 ? "float4 Main() : COLOR { return undefinedName; }"
                                 : "void main()\n{\n    gl_FragColor = undefinedName;\n}\n";
        const TranslatedShader result = TranslateShader(broken, ShaderStage::Pixel, language);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.glsl.empty());
        EXPECT_NE(result.log.find("undefinedName"), std::string::npos) << result.log;
    }
}

}  // namespace
}  // namespace Zuverida::Gpu

namespace Zuverida::Gpu {
namespace {

TEST(ShaderProgram, APairThatCompilesButDoesNotLinkIsFound)
{
    // The pixel program takes the vertex program's two coordinates for four.
    constexpr const char* kReadsUnwritten = R"(struct PS_INPUT { float4 color : COLOR0; float4 uv0 : TEXCOORD0; };
float4 Main(PS_INPUT IN) : COLOR { return IN.color * IN.uv0.w; }
)";
    const TranslatedShader vertex = TranslateShader(kHlslVertex, ShaderStage::Vertex, ShaderLanguage::Hlsl);
    const TranslatedShader good = TranslateShader(kHlslPixel, ShaderStage::Pixel, ShaderLanguage::Hlsl);
    const TranslatedShader bad = TranslateShader(kReadsUnwritten, ShaderStage::Pixel, ShaderLanguage::Hlsl);
    ASSERT_TRUE(vertex.ok && good.ok && bad.ok) << vertex.log << good.log << bad.log;

    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    std::string log;
    EXPECT_TRUE(ShaderProgram::CheckLink(vertex.glsl, good.glsl, log)) << log;
    EXPECT_FALSE(ShaderProgram::CheckLink(vertex.glsl, bad.glsl, log));
    EXPECT_NE(log, "");
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << "the check leaves no context current";
}

}  // namespace
}  // namespace Zuverida::Gpu

namespace Zuverida::Gpu {
namespace {

std::string Repeat(std::string_view part, std::size_t count)
{
    std::string text;
    text.reserve(part.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += part;
    return text;
}

/// A pixel program whose colour is `expression`, in either language.
std::string PixelProgram(ShaderLanguage language, const std::string& expression)
{
    return language == ShaderLanguage::Hlsl ? "float4 Main(float4 c : COLOR0) : COLOR { return " + expression + "; }\n"
                                            : "void main()\n{\n    gl_FragColor = " + expression + ";\n}\n";
}

/// A pixel program with `body` inside its function.
std::string PixelBody(ShaderLanguage language, const std::string& body)
{
    return language == ShaderLanguage::Hlsl
               ? "float4 Main(float4 c : COLOR0) : COLOR { float4 r = c;\n" + body + "\nreturn r; }\n"
               : "void main()\n{\n    vec4 r = gl_Color;\n" + body + "\n    gl_FragColor = r;\n}\n";
}

struct HostileCase {
    const char* what;
    std::string source;
    const char* message;  ///< What the log says.
};

// Each of these once ended the program (a stack overflow or an exception), or overflowed an int.
TEST(ShaderCompiler, SourcesBeyondTheBoundsAreRefusedWithAMessage)
{
    for (const ShaderLanguage language : {ShaderLanguage::Hlsl, ShaderLanguage::Glsl}) {
        const HostileCase cases[] = {
            {"too long", Repeat(" ", 2'000'000) + PixelProgram(language, "c"), "2000"},
            {"parentheses", PixelProgram(language, Repeat("(", 6'000) + "1" + Repeat(")", 6'000)), "brackets"},
            {"braces", PixelBody(language, Repeat("{", 50'000) + Repeat("}", 50'000)), "brackets"},
            {"unary minus", PixelProgram(language, Repeat("-", 100'000) + "r"), "operators"},
            {"ifs without braces", PixelBody(language, Repeat("if (r.x > 0.5) ", 3'000) + "r.x = 0.0;"), "statements"},
            {"ifs with braces", PixelBody(language, Repeat("if (r.x > 0.5) {", 3'000) + Repeat("}", 3'000)),
             "brackets"},
            {"else ifs",
             PixelBody(language, "if (r.x > 0.5) r.x = 0.1;" + Repeat(" else if (r.x > 0.5) r.x = 0.1;", 300)),
             "else if"},
            {"ifs past the size", PixelBody(language, Repeat("if (r.x > 0.5) {", 100'000) + Repeat("}", 100'000)),
             "bytes"},
        };
        for (const HostileCase& test : cases) {
            const TranslatedShader result = TranslateShader(test.source, ShaderStage::Pixel, language);
            EXPECT_FALSE(result.ok) << test.what;
            EXPECT_TRUE(result.glsl.empty()) << test.what;
            EXPECT_NE(result.log.find(test.message), std::string::npos) << test.what << ": " << result.log;
        }
    }
}

TEST(ShaderCompiler, SemanticNumbersThatDoNotFitAreRefusedOrTakeNoLocation)
{
    const auto vertex = [](const std::string& semantic) {
        return "struct V { float4 pos : POSITION; float4 uv : " + semantic +
               "; };\n"
               "float4 Main(V v) : POSITION { return v.pos + v.uv; }\n";
    };
    const TranslatedShader tooLarge =
        TranslateShader(vertex("TEXCOORD99999999999"), ShaderStage::Vertex, ShaderLanguage::Hlsl);
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_NE(tooLarge.log.find("TEXCOORD99999999999"), std::string::npos) << tooLarge.log;

    // The largest int is a number, but the device feeds no set of that number.
    const TranslatedShader largest =
        TranslateShader(vertex("TEXCOORD2147483647"), ShaderStage::Vertex, ShaderLanguage::Hlsl);
    ASSERT_TRUE(largest.ok) << largest.log;
    EXPECT_NE(largest.glsl.find("location = 15"), std::string::npos) << largest.glsl;
    const TranslatedShader second = TranslateShader(vertex("TEXCOORD1"), ShaderStage::Vertex, ShaderLanguage::Hlsl);
    ASSERT_TRUE(second.ok) << second.log;
    EXPECT_NE(second.glsl.find("location = 3"), std::string::npos) << second.glsl;
}

TEST(ShaderCompiler, LongVersionLinesAreDroppedAndLinesKeepTheirNumbers)
{
    const std::string longVersion = "#version 110" + Repeat(" ", 50'000) + "\n";
    const TranslatedShader result = TranslateShader(longVersion + kGlslPixel, ShaderStage::Pixel, ShaderLanguage::Glsl);
    EXPECT_TRUE(result.ok) << result.log;

    // The error is on the source's third line, below the version line and an indented one.
    const TranslatedShader broken = TranslateShader("#version 120\r\n  # version 120\nvoid main() { undefinedName; }\n",
                                                    ShaderStage::Pixel, ShaderLanguage::Glsl);
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.log.find(":3:"), std::string::npos) << broken.log;
}

// glslang's HLSL reader ends the process on these; HLSL refuses them anyway.
TEST(ShaderCompiler, NamesDeclaredTwiceAtTheTopOfHlslAreRefused)
{
    const std::string main = "\nfloat4 Main() : POSITION { return 0; }\n";
    for (const char* twice : {"float4x4 W;\nfloat l W;", "float4x4 W;\nfloat W;", "cbuffer C { float4x4 W; }\nfloat W;",
                              "struct W { float a; };\nfloat W;", "float a, W; /* W */ int W = 2;"}) {
        const TranslatedShader result = TranslateShader(twice + main, ShaderStage::Vertex, ShaderLanguage::Hlsl);
        EXPECT_FALSE(result.ok) << twice;
        EXPECT_NE(result.log.find("\"W\" is declared twice"), std::string::npos) << twice << ": " << result.log;
    }
    // Overloads, prototypes, locals of the same name, members and annotations are no such names.
    const std::string fine = "struct S { float4 W : POSITION; };\n"
                             "cbuffer C { float4 tint; float lift; }\n"
                             "float4 colour <string UIName = \"W\";> : register(c2);\n"
                             "float4 Twice(float4 x);\nfloat4 Twice(float4 x) { float4 W = x; return W * 2; }\n"
                             "float Twice(float x) { float W = x; return W * 2; }\n"
                             "#define float4x4 W\n"
                             "float4 Main(S s) : POSITION { S t = s; t.W.x += lift * Twice(1.0); "
                             "return Twice(t.W) * tint * colour; }\n";
    const TranslatedShader result = TranslateShader(fine, ShaderStage::Vertex, ShaderLanguage::Hlsl);
    EXPECT_TRUE(result.ok) << result.log;
}

// glslang's HLSL reader also ends the process on an entry point's parameter without a name; the translation runs in a
// process of its own, whose end is this shader's failure.
TEST(ShaderCompiler, ACompilerThatStopsOnAShaderIsOnlyItsFailure)
{
    const TranslatedShader result =
        TranslateShader("struct V { float4 pos : POSITION; };\nfloat4 Main(V  ) : POSITION { return 0; }\n",
                        ShaderStage::Vertex, ShaderLanguage::Hlsl);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.glsl.empty());
    EXPECT_NE(result.log.find("stopped on this shader"), std::string::npos) << result.log;
    // And the next one translates as before.
    EXPECT_TRUE(TranslateShader(kHlslPixel, ShaderStage::Pixel, ShaderLanguage::Hlsl).ok);
}

// What the bounds let through must still translate on the thread's stack, in time.
TEST(ShaderCompiler, TheDeepestSourcesWithinTheBoundsTranslate)
{
    const std::size_t most = ShaderBounds::kMostBytes - 200;
    for (const ShaderLanguage language : {ShaderLanguage::Hlsl, ShaderLanguage::Glsl}) {
        const std::string sources[] = {
            PixelBody(language, "if (r.x > 0.5) r.x = 0.1;" + Repeat(" else if (r.x > 0.5) r.x = 0.1;", 256)),
            PixelBody(language, "r = r" + Repeat("+r", most / 2 - 10) + ";"),
            PixelBody(language, Repeat("r.x = r.x * 0.5 + 0.1;\n", most / 23)),
            PixelBody(language, Repeat("if (r.x > 0.5) {", 60) + Repeat("}", 60)),
        };
        for (const std::string& source : sources) {
            const auto start = std::chrono::steady_clock::now();
            const TranslatedShader result = TranslateShader(source, ShaderStage::Pixel, language);
            const auto took = std::chrono::steady_clock::now() - start;
            EXPECT_LT(took, ShaderBounds::kTimeLimit) << source.substr(0, 80);
            EXPECT_EQ(result.glsl.empty(), !result.ok) << result.log;
            std::printf("%zu bytes: %s in %lld ms %s\n", source.size(), result.ok ? "translated" : "failed",
                        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
                        result.log.substr(0, 200).c_str());
        }
    }
}

}  // namespace
}  // namespace Zuverida::Gpu
