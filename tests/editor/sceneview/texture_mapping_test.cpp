#include "editor/sceneview/drawing/texture_mapping.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

TEST(TextureMapping, PlacesThePivotAtTheCentreAndTurnsScalesAboutTheOrigin)
{
    // A 100 x 50 picture whose middle lies at (200, 100).
    TexturePlacement placement{.centre = {200, 100}, .origin = {200, 100}, .size = {100, 50}};
    struct Case {
        VECTOR2 pixel;
        float rotation;
        VECTOR2 scale;
        VECTOR2 expected;
    };
    for (const Case& test : {
             Case{{200, 100}, 0, {1, 1}, {0.5f, 0.5f}},
             Case{{250, 100}, 0, {1, 1}, {1.0f, 0.5f}},
             Case{{200, 125}, 0, {1, 1}, {0.5f, 1.0f}},
             // Twice as large, the picture covers twice the pixels.
             Case{{300, 100}, 0, {2, 2}, {1.0f, 0.5f}},
             // A quarter turn: u follows the window's y, v its x.
             Case{{200, 125}, 90, {1, 1}, {1.0f, 0.5f}},
             Case{{250, 100}, 90, {1, 1}, {0.5f, 0.0f}},
         }) {
        placement.rotation = test.rotation;
        placement.scale = test.scale;
        const VECTOR2 uv = MapScreenToTexture(test.pixel.x, test.pixel.y, placement);
        EXPECT_NEAR(uv.x, test.expected.x, 1e-5) << test.pixel.x << ", " << test.pixel.y << " at " << test.rotation;
        EXPECT_NEAR(uv.y, test.expected.y, 1e-5) << test.pixel.x << ", " << test.pixel.y << " at " << test.rotation;
    }

    // At an origin apart from the centre the picture shows as far from its pivot as the origin lies from the centre.
    placement = {.centre = {200, 100}, .origin = {250, 100}, .size = {100, 50}};
    const VECTOR2 atOrigin = MapScreenToTexture(250, 100, placement);
    EXPECT_NEAR(atOrigin.x, 1.0f, 1e-5);
    EXPECT_NEAR(atOrigin.y, 0.5f, 1e-5);
}

}  // namespace
}  // namespace Zuverida
