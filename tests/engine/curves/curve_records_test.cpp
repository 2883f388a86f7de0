#include "engine/curves/curve_evaluator.h"
#include "engine/curves/curve_table.h"
#include "engine/curves/form_record.h"
#include "engine/curves/meta.h"
#include "tests/engine/curves/curve_fixtures.h"
#include "tests/support/records.h"

namespace Zuverida {
namespace {

constexpr int kMarker = 0x6289FE31;

TEST(CurveRecord, EveryKindSurvivesAWriteAndARead)
{
    for (int kind = 0; kind < static_cast<int>(CurveKind::Count); ++kind) {
        CParamLib curve = DefaultCurve(CurveKind{kind});
        curve.InsertPointOf(curve.GetCurveCount() - 1, 40, 1)->outHandle = {3, 4};
        curve.SetCyclePeriod(0.25f);
        curve.scrollPosition = {5, 6};
        if (curve.HasOutputRange())
            curve.SetOutputRange(2, 3);

        CParamLib loaded(CurveKind{kind});
        LoadFromBytes(loaded, SaveToBytes(curve));
        EXPECT_TRUE(loaded == curve) << kind;
        EXPECT_EQ(SaveToBytes(loaded), SaveToBytes(curve)) << kind;
    }
}

TEST(CurveRecord, HasItsStatedSizeAndTakesItsLimitFromTheGridAfterTheFirstWrite)
{
    CParamLife curve;
    curve.ResetToDefault();
    const auto startsWith = [](const Bytes& bytes, const Bytes& head) {
        return std::equal(head.begin(), head.end(), bytes.begin());
    };
    const Bytes first = SaveToBytes(curve);
    EXPECT_EQ(first.size(), 22u + 36 + 111 + (4 + 36 + 4) + 8);
    EXPECT_TRUE(startsWith(first, MakeBytes(kMarker, 10, 100000)));
    EXPECT_TRUE(startsWith(SaveToBytes(curve), MakeBytes(kMarker, 10, 100)));
}

TEST(CurveRecord, PlaysTheSameAtEveryHandleScale)
{
    CParamLife curve;
    curve.ResetToDefault();
    curve.InsertPoint(60, 95)->inHandle = {-20, 70};
    const Bytes bytes = SaveToBytes(curve);

    CParamLife inLibrary, inEditor;
    LoadFromBytes(inLibrary, bytes);
    LoadFromBytes(inEditor, bytes, {.handleScale = 3});
    EXPECT_EQ(inEditor.GetPoint(0, 1)->factor, 3);
    CParamLife edited = inEditor;
    edited.UpdateSegments();

    CCompilator library(inLibrary, 0), editor(inEditor, 0), afterEdit(edited, 0);
    for (float x = 0; x <= 100; ++x) {
        EXPECT_EQ(library.Evaluate(x), editor.Evaluate(x));
        EXPECT_NEAR(library.Evaluate(x), afterEdit.Evaluate(x), 1e-4);
    }
    EXPECT_FLOAT_EQ(library.Evaluate(50), 10) << "cut at the top of the range";
}

TEST(CurveRecord, ReadsOlderVersions)
{
    CParamInterval cornersOnly;
    LoadFromBytes(cornersOnly,
                  MakeBytes(kMarker, 0, true, 2, 0.f, 10.f, false, 100.f, 30.f, true, 1, 0.f, 7.f, false, 1));
    EXPECT_FLOAT_EQ(CCompilator(cornersOnly, 0).Evaluate(25), 15);
    EXPECT_TRUE(cornersOnly.GetPoint(0, 1)->selected);
    EXPECT_EQ(cornersOnly.GetPoint(1, 0)->position.y, 7);
    EXPECT_EQ(cornersOnly.GetEditableCurves(), 1u);

    const auto shortPoint = [](std::uint8_t sharp) {
        return MakeBytes(0.f, 5.f, -1.f, 0.f, 1.f, 0.f, sharp, true, false);
    };
    CParam version5;
    LoadFromBytes(version5, MakeBytes(kMarker, 5, 77, false, 2.f, false, 2, shortPoint(0), shortPoint(5), 0, 9, 3, 4));
    EXPECT_FALSE(version5.IsEnabled());
    EXPECT_FALSE(version5.GetPoint(0, 0)->sharp);
    EXPECT_TRUE(version5.GetPoint(0, 1)->sharp);
    EXPECT_EQ(version5.markedPointPixel, (GraphPair{3, 4}));
    EXPECT_EQ(version5.valueLimit, 100000);

    CParamLib whole = DefaultCurve(CurveKind::Single);
    const Bytes bytes = SaveToBytes(whole);
    CParam headerless;
    LoadFromBytes(headerless, ByteView(bytes).subspan(18));
    EXPECT_TRUE(headerless == whole);
}

// The word after a point's tag keeps the colour typed for it; older files hold 0 there, or what an older writer left.
TEST(CurveRecord, APointKeepsOnlyAMarkedTypedColour)
{
    const auto point = [](std::uint32_t word) {
        return MakeBytes(0.f, 5.f, -1.f, 0.f, 1.f, 0.f, std::uint8_t{127}, word, 1.f, false, true, false);
    };
    const std::uint32_t typed = CPset::kTypedColourMark | 0x00DCFF;
    const struct {
        std::uint32_t stored, read;
    } cases[] = {{typed, typed}, {0, 0}, {0x00DCFF, 0}, {0x12345678, 0}};
    for (const auto& c : cases) {
        CPset loaded;
        LoadFromBytes(loaded, point(c.stored));
        EXPECT_EQ(loaded.typedColour, c.read) << std::hex << c.stored;
        EXPECT_EQ(SaveToBytes(loaded), point(c.read));
    }
}

TEST(CurveRecord, RefusesDamageAndPlaysWildNumbers)
{
    CParamLifeSize3 curve;
    curve.ResetToDefault();
    ExpectEveryCutRefused<CParamLifeSize3>(SaveToBytes(curve));
    for (const int count : {-1, 101})
        EXPECT_THROW(LoadFromBytes(curve, MakeBytes(kMarker, 0, true, count, Bytes(5000))), ArchiveError);
    EXPECT_THROW(LoadFromBytes(curve, MakeBytes(kMarker, 0, true, 0, 0, 3, 7, Bytes(100))), ArchiveError);

    curve.ResetToDefault();
    curve.SetEditableCurves(0b111);
    curve.InsertPoint(30, 500);
    curve.InsertPoint(70, 20);
    const Bytes sound = SaveToBytes(curve);
    int played = 0;
    for (const std::uint8_t fill : {0x00, 0x7F, 0xFF}) {
        for (std::size_t at = 0; at + 4 <= sound.size(); ++at) {
            Bytes damaged = sound;
            std::fill_n(damaged.begin() + at, 4, fill);
            try {
                LoadFromBytes(curve, damaged);
            } catch (const ArchiveError&) {
                continue;
            }
            CCompilatorArraySize table;
            table.Compile(curve, 20);
            VECTOR3 size;
            table.EvaluateSizeTables(20, size.x, size.y, size.z);
            ++played;
        }
    }
    EXPECT_GT(played, 500);
}

TEST(MetaList, SurvivesAWriteAndAReadAndNoticesChanges)
{
    CMetaList list;
    list.AddEntry().stringValue = "text";
    CMeta& diagram = list.AddEntry();
    diagram.name = "heat";
    diagram.type = MetaType::Diagram;
    diagram.emitterCurve.emplace().ResetToDefault();
    diagram.emitterCurve->SetOutputRange(10, 20);
    diagram.lifeCurve.emplace().ResetToDefault();
    diagram.lifeCurveValue = 4;
    list.currentIndex = 1;

    const Bytes bytes = SaveToBytes(list);
    CMetaList loaded;
    LoadFromBytes(loaded, bytes);
    EXPECT_TRUE(loaded == list);
    EXPECT_FLOAT_EQ(loaded.entries[1].DrawEmitterValue(0), 15);
    ExpectEveryCutRefused<CMetaList>(bytes);

    loaded.entries[1].emitterCurve->GetPoint(1, 0)->position.y = 1;
    EXPECT_FALSE(loaded == list);

    list.SwapEntries(0, 1);
    list.RemoveAt(2);
    list.RemoveAt(1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.entries[0].name, "heat");
}

TEST(MetaList, ACopyOfAnEmptyListSelectsNothing)
{
    CMetaList list;
    list.currentIndex = 3;
    CMetaList assigned;
    assigned = list;
    EXPECT_EQ(assigned.currentIndex, -1);
    EXPECT_EQ(CMetaList(list).currentIndex, -1);

    list.AddEntry().name = "heat";
    assigned = list;
    EXPECT_TRUE(assigned == list) << "a list with entries keeps its selection, even one beyond them";
}

TEST(MetaList, ReadsVersion0AndRefusesAnUnknownType)
{
    const auto record = [](int type) { return MakeBytes(0, 1, 0, "speed", type, false, 0, 2.5f, ""); };
    CMetaList list;
    list.currentIndex = 3;
    LoadFromBytes(list, record(2));
    EXPECT_EQ(list.currentIndex, -1);
    EXPECT_EQ(list.entries.at(0).floatValue, 2.5f);
    EXPECT_THROW(LoadFromBytes(list, record(5)), ArchiveError);
}

TEST(FormRecord, SurvivesAWriteAndAReadInBothDimensions)
{
    for (const bool is3d : {false, true}) {
        FormRecord form(is3d);
        form.viewBounds = {1, 2, 3, 4};
        form.rotatable = false;
        CContour& contour = form.contours.emplace_back();
        contour.closed = is3d;
        contour.points.resize(2, CPset(is3d));
        contour.points[1].SetPosition3d({10, 20, is3d ? 30.0f : 0.0f});

        const Bytes bytes = SaveToBytes(form);
        EXPECT_EQ(bytes.size(), 139u + 6 + 2 * (is3d ? 56 : 36));
        ExpectEveryCutRefused<FormRecord>(bytes);

        FormRecord loaded;
        LoadFromBytes(loaded, bytes);
        EXPECT_EQ(loaded.viewBounds, form.viewBounds);
        EXPECT_FALSE(loaded.rotatable);
        const std::vector<CPset>& points = loaded.contours.at(0).points;
        ASSERT_EQ(points[0].vertices.size(), 30u);
        EXPECT_EQ(points[0].vertices.back(), (VECTOR2{10, 20}));
        EXPECT_EQ(points[0].valueMax, is3d ? 30 : 0);
        EXPECT_EQ(points[1].vertices.empty(), !contour.closed);
    }
}

}  // namespace
}  // namespace Zuverida
