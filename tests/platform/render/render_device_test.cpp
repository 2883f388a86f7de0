#include "platform/render/offscreen_device.h"
#include "platform/render/texture.h"
#include "platform/render/transforms.h"

#include <gtest/gtest.h>

namespace Zuverida::Gpu {
namespace {

constexpr Argb kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

testing::AssertionResult SameColour(Argb actual, Argb expected)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(static_cast<int>(actual >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 2)
            return testing::AssertionFailure()
                   << qPrintable(QString("%1 is not %2").arg(actual, 0, 16).arg(expected, 0, 16));
    return testing::AssertionSuccess();
}

std::shared_ptr<Texture> MakeTexture(std::initializer_list<Argb> row)
{
    const QImage view(reinterpret_cast<const uchar*>(row.begin()), static_cast<int>(row.size()), 1,
                      QImage::Format_ARGB32);
    return std::make_shared<Texture>(view.copy());
}

void FillRect(RenderDevice& device, const QRectF& rect, Argb colour, float z = 0, Space space = Space::Pixels)
{
    std::vector<Vertex> quad;
    for (const QPointF& corner : {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()})
        quad.push_back(
            {VECTOR3(corner.x(), corner.y(), z), colour, VECTOR2((corner.x() + 0.5) / 8, (corner.y() + 0.5) / 8)});
    device.DrawQuads(space, quad);
}

class RenderDeviceTest : public testing::Test {
protected:
    QImage Render(const std::function<void(RenderDevice&)>& draw, Argb background = kBlack, double pixelRatio = 1)
    {
        return offscreen.Render(
            {8, 8},
            [&](RenderDevice& device) {
                device.Clear(background);
                draw(device);
            },
            pixelRatio);
    }

    static QRect Extent(const QImage& frame, Argb colour)
    {
        QRect extent;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (frame.pixel(x, y) == colour)
                    extent |= QRect(x, y, 1, 1);
        return extent;
    }

    const QRectF whole{0, 0, 8, 8};
    OffscreenDevice offscreen;
};

TEST_F(RenderDeviceTest, PixelVerticesCoverTheirTopAndLeftEdges)
{
    const auto fill = [](RenderDevice& device) { FillRect(device, {1, 2, 3, 1}, kRed); };
    EXPECT_EQ(Extent(Render(fill), kRed), QRect(1, 2, 3, 1));
    EXPECT_EQ(Extent(Render(fill, kBlack, 2), kRed), QRect(2, 4, 6, 2));

    const QImage clipped = Render([&](RenderDevice& device) {
        device.state.viewport = QRect(2, 1, 5, 5);
        device.state.scissor = QRect(0, 0, 4, 8);
        FillRect(device, {0, 0, 8, 3}, kRed);
    });
    EXPECT_EQ(Extent(clipped, kRed), QRect(2, 1, 2, 2));

    const QImage line = Render([](RenderDevice& device) {
        device.Draw(Primitive::Lines, Space::Pixels,
                    std::array<Vertex, 2>{{{{-1, 6, 0}, kGreen}, {{9, 6, 0}, kGreen}}});
    });
    EXPECT_EQ(Extent(line, kGreen), QRect(0, 6, 8, 1));
}

TEST_F(RenderDeviceTest, BlendsWithTheFrameAndItsAlpha)
{
    const std::pair<Blending, Argb> cases[] = {
        {Blending::Normal, 0x60902020}, {Blending::Additive, 0x80B04040}, {Blending::Off, 0x80E00000}};
    for (const auto& [blending, expected] : cases) {
        const auto draw = [&, mode = blending](RenderDevice& device) {
            device.state.blending = mode;
            FillRect(device, whole, 0x80E00000);
        };
        EXPECT_TRUE(SameColour(Render(draw, 0x40404040).pixel(4, 4), expected));
    }
}

TEST_F(RenderDeviceTest, StagesCombineTheirArguments)
{
    using enum StageOperation;
    const std::pair<StageOperation, Argb> cases[] = {{SelectFirst, 0x804020C0}, {Add, 0xC0C0A0FF},
                                                     {Subtract, 0x40000040},    {Modulate, 0x20201060},
                                                     {Modulate2x, 0x404020C0},  {Modulate4x, 0x808040FF}};
    for (const auto& [operation, expected] : cases) {
        const Combiner combiner{operation, StageArgument::Diffuse, StageArgument::Texture};
        const QImage frame = Render([&](RenderDevice& device) {
            device.state.blending = Blending::Off;
            device.state.stages[0] = {true, combiner, combiner, MakeTexture({0x40808080})};
            FillRect(device, whole, 0x804020C0);
        });
        EXPECT_TRUE(SameColour(frame.pixel(4, 4), expected)) << static_cast<int>(operation);
    }
}

TEST_F(RenderDeviceTest, EachStageIsClampedAndADisabledOneEndsTheChain)
{
    const auto chain = [&](int disabled) {
        return Render([&](RenderDevice& device) {
                   for (int n = 0; n < kStageCount; ++n) {
                       const auto operation = n == 0 ? StageOperation::Add : StageOperation::Subtract;
                       device.state.stages[n] = {
                           n != disabled, {operation, StageArgument::Current}, {}, MakeTexture({0xFF101010})};
                   }
                   FillRect(device, whole, kWhite);
               })
            .pixel(4, 4);
    };
    EXPECT_TRUE(SameColour(chain(-1), 0xFF8F8F8F));
    EXPECT_TRUE(SameColour(chain(3), 0xFFDFDFDF));
}

TEST_F(RenderDeviceTest, AddressModesDecideWhatLiesBeyondTheEdge)
{
    const struct {
        Address mode;
        Argb first, second;
    } cases[] = {{Address::Wrap, kRed, kBlue},
                 {Address::Mirror, kBlue, kRed},
                 {Address::Clamp, kBlue, kBlue},
                 {Address::Border, 0, 0}};
    for (const auto& c : cases) {
        const QImage frame = Render([&](RenderDevice& device) {
            device.state.blending = Blending::Off;
            device.state.filter = Filter::Point;
            device.state.stages[0].texture = MakeTexture({kRed, kBlue});
            device.state.stages[0].addressU = c.mode;
            device.DrawQuads(Space::Pixels, std::array<Vertex, 4>{{{{0, 0, 0}, kWhite, {0, 0}},
                                                                   {{8, 0, 0}, kWhite, {2, 0}},
                                                                   {{8, 8, 0}, kWhite, {2, 1}},
                                                                   {{0, 8, 0}, kWhite, {0, 1}}}});
        });
        EXPECT_EQ(frame.pixel(5, 4), c.first) << static_cast<int>(c.mode);
        EXPECT_EQ(frame.pixel(7, 4), c.second) << static_cast<int>(c.mode);
    }
}

TEST_F(RenderDeviceTest, DepthHidesWhatIsFartherUnlessItsPixelsWereDropped)
{
    const auto farOverNear = [&](Argb nearColour, bool write, bool alphaTest) {
        return Render([&](RenderDevice& device) {
                   device.state.projection = Perspective(1, 1, 1, 1000);
                   device.state.depthTest = true;
                   device.state.depthWrite = write;
                   device.state.alphaTest = alphaTest;
                   FillRect(device, {-50, -50, 100, 100}, nearColour, 10, Space::Scene);
                   FillRect(device, {-50, -50, 100, 100}, kBlue, 20, Space::Scene);
               })
            .pixel(4, 4);
    };
    EXPECT_EQ(farOverNear(kRed, true, false), kRed);
    EXPECT_EQ(farOverNear(kRed, false, false), kBlue);
    EXPECT_EQ(farOverNear(0, true, false), kBlack);
    EXPECT_EQ(farOverNear(0, true, true), kBlue);
}

TEST_F(RenderDeviceTest, SceneHasYUpAndLandsWhereItIsProjected)
{
    const MATRIX4 world = Translation({1, 2, 0}), projection = Orthographic(8, 8, -10, 10);
    const auto draw = [&](bool wireframe, const QRectF& rect) {
        return Render([&](RenderDevice& device) {
            device.state.world = world;
            device.state.projection = projection;
            device.state.wireframe = wireframe;
            FillRect(device, rect, kRed, -5, Space::Scene);
        });
    };
    EXPECT_EQ(Extent(draw(false, {0, 0, 2, 1}), kRed), QRect(5, 1, 2, 1));
    EXPECT_EQ(Project({0, 1, 0}, world * projection, {0, 0, 8, 8}), QPointF(5, 1));
    EXPECT_EQ(Project({0, 0, -1}, Perspective(1, 1, 1, 10), {0, 0, 8, 8}), std::nullopt);

    const QImage wires = draw(true, {-4.5, -5.5, 7, 7});
    EXPECT_EQ(wires.pixel(0, 3), kRed);
    EXPECT_EQ(wires.pixel(2, 2), kBlack);
}

TEST_F(RenderDeviceTest, DrawsRangesOfIndicesFromSeparateStreams)
{
    const float positions[] = {0, 0, 16, 0, 0, 16, 0, 0, 16, 0, 0, 16};
    const Argb colours[] = {kRed, kRed, kRed, kGreen, kGreen, kGreen};
    const ByteView streams[] = {{reinterpret_cast<const std::uint8_t*>(positions), sizeof positions},
                                {reinterpret_cast<const std::uint8_t*>(colours), sizeof colours}};
    const std::uint32_t indices[] = {3, 4, 5, 0, 1, 2};
    for (const auto& [first, expected] : {std::pair{0, kGreen}, {3, kRed}, {6, kBlack}}) {
        const QImage frame = Render([&, from = first](RenderDevice& device) {
            device.SetGeometry({Space::Pixels, 2, {0, 0, 8}, VertexElement{1, 0, 4}}, streams, indices);
            device.DrawIndexed(Primitive::Triangles, from, 3);
        });
        EXPECT_EQ(frame.pixel(2, 2), expected) << first;
    }
}

TEST_F(RenderDeviceTest, FrameCopyIsUprightAndServesAnotherDevice)
{
    std::shared_ptr<Texture> copy;
    Render([&](RenderDevice& device) {
        FillRect(device, {1, 2, 3, 1}, kRed);
        copy = device.CopyFrame();
    });
    const QImage frame = OffscreenDevice().Render({8, 8}, [&](RenderDevice& device) {
        device.Clear(kBlue);
        device.state.filter = Filter::Point;
        device.state.stages[0].texture = copy;
        FillRect(device, whole, kWhite);
    });
    EXPECT_EQ(Extent(frame, kRed), QRect(1, 2, 3, 1));
}

}  // namespace
}  // namespace Zuverida::Gpu
