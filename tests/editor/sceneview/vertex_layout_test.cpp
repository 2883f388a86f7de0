#include "editor/sceneview/drawing/effect_drawer.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

// The scene reads the engine's vertices as a game does: texture coordinates in pairs, or, where shaders read them,
// single values four to a set with the rest in the last.
TEST(VertexLayout, GivesEachSetOfCoordinatesAllItsValues)
{
    using Flag = VERTEX_FORMAT::Flag;
    const struct {
        const char* what;
        VERTEX_FORMAT format;
        std::vector<int> components;
    } cases[] = {
        {"two pairs", {0, 2}, {2, 2}},
        {"three values for a shader", {Flag::kPackedCoordinates, 3}, {3}},
        {"six values for a shader", {Flag::kPackedCoordinates, 6}, {4, 2}},
        {"five values after a colour", {Flag::kPackedCoordinates | Flag::kColour, 5}, {4, 1}},
    };
    for (const auto& c : cases) {
        const Gpu::VertexLayout layout = DescribeVertices(c.format, 64, false);
        const int colour = c.format.Has(Flag::kColour) ? 4 : 0;
        int offset = 2 * 4 + colour;
        for (int stage = 0; stage < Gpu::kStageCount; ++stage) {
            if (stage >= static_cast<int>(c.components.size())) {
                EXPECT_FALSE(layout.uv[stage]) << c.what << ", stage " << stage;
                continue;
            }
            ASSERT_TRUE(layout.uv[stage]) << c.what << ", stage " << stage;
            EXPECT_EQ(layout.uv[stage]->offset, offset) << c.what << ", stage " << stage;
            EXPECT_EQ(layout.uvComponents[stage], c.components[stage]) << c.what << ", stage " << stage;
            offset += 4 * c.components[stage];
        }
    }
}

}  // namespace
}  // namespace Zuverida
