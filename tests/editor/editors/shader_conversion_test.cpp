#include "editor/editors/shaders/shader_conversion.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(ShaderConversion, ConvertsInProcessAndReportsTheCompilersMessages)
{
    struct Case {
        const char* source;
        const char* profile;
        bool converts;
        const char* inOutput;
        const char* inReport;
    } cases[] = {
        {"void main()\r\n{\r\n    gl_Position = gl_Vertex;\r\n}\r\n", "vs_2_0", true, "gl_Position", ""},
        {"void main()\n{\n    gl_FragColor = gl_Color;\n}\n", "ps_2_0", true, "zv_out_COLOR0", ""},
        // A vertex shader has no fragment colour.
        {"void main()\n{\n    gl_FragColor = gl_Color;\n}\n", "vs_2_0", false, "", "gl_FragColor"},
        {"void main()\n{\n    gl_FragColor = missing;\n}\n", "ps_3_0", false, "", "missing"},
        {"", "vs_2_0", false, "", "entry point"},
    };
    for (const Case& test : cases) {
        std::string output = "old", report = "old";
        EXPECT_EQ(ConvertGlslToHlsl(test.source, "-oglsl", test.profile, output, report), test.converts)
            << test.source << report;
        EXPECT_EQ(output.empty(), !test.converts);
        EXPECT_NE(output.find(test.inOutput), std::string::npos) << output;
        EXPECT_NE(report.find(test.inReport), std::string::npos) << report;
        EXPECT_EQ(report.find("old"), std::string::npos);
    }
}

}  // namespace
}  // namespace Zuverida
