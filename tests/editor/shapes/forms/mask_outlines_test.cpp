#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/shapes/forms/mask_outlines.h"
#include "engine/base/file_io.h"
#include "form_support.h"
#include "library/core/open_file.h"
#include "tests/gui_support/scripted_prompts.h"
#include "tests/support/mask_effect.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

using namespace FormTesting;

FormRecord RecordOf(const CForm& form)
{
    FormRecord record;
    form.StoreRecord(record);
    return record;
}

FormRecord Hexagon()
{
    CForm form;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * PI_F / 3;
        form.InsertPoint(MakePoint(40 * std::cos(a), 40 * std::sin(a)));
    }
    form.GetContour(0).closed = true;
    form.UpdateContours();
    return RecordOf(form);
}

double AreaOf(const FormRecord& record)
{
    CForm form;
    form.LoadRecord(record);
    return Area(form);
}

TEST(MaskOutlines, KeysOfFourAndSixPointsMorphBetweenTheirFrames)
{
    CKeyArrayMaskShape keys;
    CForm square;
    square.SetRectangle({-30, -30, 30, 30});
    auto first = std::make_unique<CKeyMaskShape>();
    first->form = RecordOf(square);
    keys.AddKey(std::move(first));
    auto second = std::make_unique<CKeyMaskShape>();
    second->SetFrame(10);
    second->form = Hexagon();
    keys.AddKey(std::move(second));

    const auto pointCount = [](const FormRecord& record) {
        return record.contours.empty() ? 0 : static_cast<int>(record.contours.front().points.size());
    };
    EXPECT_EQ(pointCount(GetMaskOutlineAt(keys, 0)), 4);
    EXPECT_EQ(pointCount(GetMaskOutlineAt(keys, 10)), 6);
    const FormRecord middle = GetMaskOutlineAt(keys, 5);
    EXPECT_EQ(pointCount(middle), 6);
    const double a = AreaOf(GetMaskOutlineAt(keys, 0)), b = AreaOf(Hexagon()), m = AreaOf(middle);
    EXPECT_GT(m, std::min(a, b) * 0.9);
    EXPECT_LT(m, std::max(a, b) * 1.1);
    EXPECT_NEAR(AreaOf(GetMaskOutlineAt(keys, 1)), a, std::abs(b - a) * 0.2 + 1) << "it starts from the first key";
}

TEST(MaskOutlines, MaskModesCombineAreas)
{
    std::optional<FormRecord> area;
    const FormRecord frame = RecordOf(MakeRectangle(-500, -500, 500, 500));
    ApplyMask(MaskType::Add, area, RecordOf(MakeRectangle(0, 0, 100, 100)), frame, GetOutlineCombiner());
    ApplyMask(MaskType::Add, area, RecordOf(MakeRectangle(50, 50, 150, 150)), frame, GetOutlineCombiner());
    ASSERT_TRUE(area);
    EXPECT_NEAR(AreaOf(*area), 17500, 1);
    ApplyMask(MaskType::Subtract, area, RecordOf(MakeRectangle(0, 0, 100, 100)), frame, GetOutlineCombiner());
    ASSERT_TRUE(area);
    EXPECT_NEAR(AreaOf(*area), 7500, 1);
    ApplyMask(MaskType::Intersect, area, RecordOf(MakeRectangle(1000, 1000, 1100, 1100)), frame, GetOutlineCombiner());
    EXPECT_FALSE(area) << "no area is left";
}

TEST(MaskOutlines, TheDialogsShapesFillTheEnteredBox)
{
    const FRECT box{10, 20, 110, 70};
    for (const MaskShapeType type : {MaskShapeType::Rectangle, MaskShapeType::Ellipse, MaskShapeType::Bezier}) {
        FormRecord record = Hexagon();
        FitMaskShape(record, type, box);
        CForm form;
        form.LoadRecord(record);
        const FRECT bounds = form.GetBounds();
        EXPECT_NEAR(bounds.left, box.left, 0.01) << static_cast<int>(type);
        EXPECT_NEAR(bounds.top, box.top, 0.01) << static_cast<int>(type);
        EXPECT_NEAR(bounds.right, box.right, 0.01) << static_cast<int>(type);
        EXPECT_NEAR(bounds.bottom, box.bottom, 0.01) << static_cast<int>(type);
        EXPECT_EQ(form.GetPointCount(), type == MaskShapeType::Bezier ? 6 : 4);
    }
    FormRecord mirrored = Hexagon();
    FitMaskShape(mirrored, MaskShapeType::Bezier, {110, 20, 10, 70});
    EXPECT_NEAR(mirrored.contours.front().points.front().position.x, 10, 0.01) << "the point on the right goes left";
}

TEST(MaskOutlines, TheEditorOpensTheSavedMaskAsItWasAndMorphsIt)
{
    CDoruvFileEditor effect = MakeMaskedEffect();
    const auto expected = MaskPoints(*effect.Root().Children().front());
    TemporaryFolder folder;
    ASSERT_FALSE(WriteFileSafely(folder.Path("masked.ptc"), effect.SaveToMemory()));

    ScriptedPrompts user;
    CParticlesDoc document;
    ASSERT_TRUE(document.Open(ToQt(folder.Path("masked.ptc"))));
    const CItem2& item = *document.GetRootFolder().Children().front();
    EXPECT_EQ(MaskPoints(item), expected);
    const CPropertyMask& mask = *item.GetTrack(false).GetKeyProperty(0);
    EXPECT_EQ(GetMaskOutlineAt(mask.shape, 5).contours.front().points.size(), 6u);
}

TEST(MaskOutlines, TheLibraryReadsTheMaskThatTheEditorSaved)
{
    CDoruvFileEditor effect = MakeMaskedEffect();
    TemporaryFolder folder;
    ASSERT_FALSE(WriteFileSafely(folder.Path("masked.ptc"), effect.SaveToMemory()));
    ScriptedPrompts user;
    CParticlesDoc document;
    ASSERT_TRUE(document.Open(ToQt(folder.Path("masked.ptc"))));
    // An edit between the keys makes a third key of six points, blended from the two.
    CItem2& item = *document.GetRootFolder().Children().front();
    CTrack& track = item.GetTrack(false);
    CPropertyMask& mask = *track.GetKeyProperty(0);
    FormRecord between = GetMaskOutlineAt(mask.shape, 5);
    between.contours.front().points[1].position += {7, -3};
    SetMaskOutlineAt(mask.shape, 5, track.GetKeySpace(), between);
    const auto expected = MaskPoints(item);
    ASSERT_EQ(expected.size(), 3u);
    ASSERT_EQ(expected[1].size(), 6u);
    ASSERT_TRUE(document.Save(ToQt(folder.Path("edited.ptc"))));

    const std::optional<Bytes> bytes = ReadFile(folder.Path("edited.ptc"));
    ASSERT_TRUE(bytes);
    CDoruvStreamMemory stream(*bytes);
    CDoruvFile file;
    ASSERT_TRUE(file.Load(stream, {}));
    const EmitterAT* entry = file.Index().FindEmitter("Masked");
    ASSERT_TRUE(entry);
    const std::shared_ptr<CItem2> read = file.ReadItem(*entry);
    ASSERT_TRUE(read);
    EXPECT_EQ(MaskPoints(*read), expected);
}

}  // namespace
}  // namespace Zuverida
