#include "editor/curves/model/curve_editing.h"

#include "editor/base/folders.h"
#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/curves/dialogs/coordinates_dialog.h"
#include "editor/curves/dialogs/help_window.h"
#include "editor/curves/model/axis_labels.h"
#include "editor/curves/model/curve_graph.h"
#include "editor/curves/model/curve_hit_test.h"
#include "editor/curves/model/graph_clip.h"
#include "editor/curves/model/graph_grid.h"
#include "editor/curves/model/random_param.h"
#include "editor/curves/painting/glyphs.h"
#include "editor/curves/painting/pens.h"
#include "editor/document/document.h"
#include "editor/widgets/edit_ext.h"
#include "engine/base/random.h"
#include "engine/model/items/folder.h"
#include "engine/model/shapes/shape_table.h"
#include "samples/builder/effect_builder.h"
#include "tests/support/records.h"

#include <QFile>
#include <QPainter>

namespace Zuverida {
namespace {

using Positions = std::vector<std::pair<float, float>>;

constexpr QRect kStrip(36, 22, 400, 83);
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

/// Corners on every line, of which those with these indices on the first line are selected.
CParamLib MakeCurve(CurveKind kind, const Positions& positions, std::initializer_list<int> selected = {})
{
    CParamLib curve(kind);
    for (int line = 0; line < curve.GetCurveCount(); ++line)
        for (const auto& [time, value] : positions)
            curve.InsertPointOf(line, time, value)->sharp = true;
    for (const int index : selected)
        curve.GetPoint(0, index)->selected = true;
    curve.UpdateSegments();
    return curve;
}

Positions PositionsOf(const CParamLib& curve, int line = 0)
{
    Positions positions;
    for (const CPset& point : curve.GetPoints(line))
        positions.emplace_back(point.position.x, point.position.y);
    return positions;
}

TEST(CurveEditing, MovedPointsStopAtTheirNeighboursAndTheGrid)
{
    const struct {
        const char* what;
        std::initializer_list<int> selected;
        VECTOR2 delta;
        Positions expected;
    } cases[] = {
        {"the first keeps its time", {0}, {5, 5}, {{0, 15}, {40, 50}, {60, 20}}},
        {"before the next", {1}, {30, 0}, {{0, 10}, {60 - 0.01f, 50}, {60, 20}}},
        {"behind the previous", {1}, {-70, -70}, {{0, 10}, {0.01f, 0}, {60, 20}}},
        {"the last at the end", {2}, {70, 900}, {{0, 10}, {40, 50}, {100, 100}}},
        {"two together", {1, 2}, {30, 0}, {{0, 10}, {70, 50}, {90, 20}}},
        {"or neither", {1, 2}, {0, -30}, {{0, 10}, {40, 50}, {60, 20}}},
    };
    for (const auto& c : cases) {
        CParamLib curve = MakeCurve(CurveKind::SystemTint, {{0, 10}, {40, 50}, {60, 20}}, c.selected);
        DragSelection(curve, 1, c.delta);
        EXPECT_EQ(PositionsOf(curve), c.expected) << c.what;
    }
}

TEST(CurveEditing, APointInsertedIntoACurvedSegmentKeepsItsShape)
{
    CParamLib curve = MakeCurve(CurveKind::SystemTint, {{0, 10}, {80, 90}}, {0, 1});
    ToggleCurved(curve, 3);
    SetHandle(curve, {0, 0}, true, {12, 5});
    const CParamLib before = curve;
    const CPset& start = *before.GetPoint(0, 0);

    ASSERT_EQ(InsertIntoSegment(curve, {0, 0}, 10, start.position + start.vertices[10]), 1);
    for (int half = 0; half < 2; ++half) {
        const CPset& from = *curve.GetPoint(0, half);
        const VECTOR2 spot = from.position + from.vertices[15];
        const float t = start.FindNearestParameter(spot, *before.GetPoint(0, 1));
        EXPECT_LT((start.position + start.Bezier2DPoint(t, *before.GetPoint(0, 1)) - spot).Length(), 0.05f);
    }
}

// Each row of a 9 x 15 swatch, read at its middle column: 0, 1, 2 for the lines' colours, 9 for the unused grey.
std::string ReadSwatch(const CParamLib& curve, int lineCount)
{
    QImage image(9, 15, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    DrawSwatch(painter, image.rect(), curve, lineCount);
    painter.end();
    std::string rows;
    for (int y = 0; y < image.height(); ++y) {
        const QColor colour = image.pixelColor(4, y);
        char row = '?';
        for (int line = curve.GetCurveCount() - 1; line >= 0; --line)
            if (colour == GetLineColour(curve, line))
                row = static_cast<char>('0' + line);
        rows += colour == QColor(192, 192, 192) ? '9' : row;
    }
    return rows;
}

// A conditional entry is shown only while the shape its particles are born from is a 3D one: the emitter's, the
// parent type's, or with its own emitter the type's own, which a type without child types does not have.
TEST(CurveGraphs, AConditionalEntryFollowsItsShape)
{
    CParticlesDoc document;
    const auto emitter = MakeEmitter();
    CParticlesLib& type = TypeBuilder(*emitter);
    document.GetRootFolder().InsertChild(emitter);
    const auto setShape = [](EmissionSource& source, bool is3d) {
        source.shapes.SetCurrent(ShapeKind::Circle);
        source.shapes.GetCurrent().Set3d(is3d);
    };
    const std::vector<int> parameters{static_cast<int>(ParticleParam::Life), static_cast<int>(ParticleParam::Size)};

    document.Select({emitter.get()});
    CurveGraph ofEmitter(document, GraphOwner::Emitter, parameters);
    ofEmitter.SetConditional(1);
    setShape(*emitter, false);
    EXPECT_TRUE(ofEmitter.IsCurveAvailable(0));
    EXPECT_FALSE(ofEmitter.IsCurveAvailable(1));
    setShape(*emitter, true);
    EXPECT_TRUE(ofEmitter.IsCurveAvailable(1));

    document.Select({emitter.get(), &type});
    CurveGraph ofType(document, GraphOwner::Particles, parameters);
    ofType.SetConditional(1);
    EXPECT_TRUE(ofType.IsCurveAvailable(1));
    EXPECT_EQ(ofType.GetVisibleCurves(), (std::vector<int>{0, 1}));
    setShape(*emitter, false);
    EXPECT_FALSE(ofType.IsCurveAvailable(1));
    EXPECT_EQ(ofType.GetVisibleCurves(), std::vector<int>{0});

    ofType.SetConditional(1, true);
    setShape(type, true);
    EXPECT_FALSE(ofType.IsCurveAvailable(1)) << "no child types, so no emitter of its own";
    TypeBuilder(type, "Child");
    EXPECT_TRUE(ofType.IsCurveAvailable(1));
    setShape(type, false);
    EXPECT_FALSE(ofType.IsCurveAvailable(1));
}

TEST(Glyphs, TheSwatchShowsTheLinesThatAreEdited)
{
    CParamLib two(CurveKind::Interval);
    const std::pair<unsigned, const char*> cases[] = {
        {1, "000000000000000"}, {2, "111111111111111"}, {3, "000000001111111"}};
    for (const auto& [mask, rows] : cases) {
        two.SetEditableCurves(mask);
        EXPECT_EQ(ReadSwatch(two, 2), rows) << mask;
    }
    CParamLib three(CurveKind::Multi);
    ASSERT_EQ(three.GetCurveCount(), 3);
    three.SetEditableCurves(5);
    EXPECT_EQ(ReadSwatch(three, 3), "000009999922222");
    QImage image(9, 15, QImage::Format_RGB32);
    QPainter painter(&image);
    DrawSwatch(painter, image.rect(), three, 3);
    painter.end();
    EXPECT_EQ(image.pixelColor(1, 6), GetLineColour(three, 1)) << "its corner";
    EXPECT_EQ(image.pixelColor(1, 1), GetLineColour(three, 0)) << "no corner";
}

QImage DrawGlyphOf(GraphCommand command, CParamLib curve, bool flagged = false)
{
    QImage image(14, 14, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawGlyph(painter, command, image.rect(), curve, flagged);
    return image;
}

TEST(Glyphs, AreFramedInBlackAndPointTheWayToThePartner)
{
    const QImage flagged = DrawGlyphOf(GraphCommand::RandomCurve, CParamLib(CurveKind::Interval), true);
    EXPECT_EQ(flagged.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(flagged.pixelColor(13, 7), QColor(Qt::black));
    EXPECT_EQ(flagged.pixelColor(3, 3), QColor(Qt::black)) << "the corner of a red square";
    EXPECT_EQ(flagged.pixelColor(6, 3), QColor(0xBF0000));

    const auto pointsDown = [](CurveKind kind) {
        const QImage partner = DrawGlyphOf(GraphCommand::GoToPartner, CParamLib(kind));
        return std::pair(partner.pixelColor(4, 4) != Qt::white, partner.pixelColor(4, 6) != Qt::white);
    };
    EXPECT_EQ(pointsDown(CurveKind::Life), std::pair(true, false)) << "to the curve over life";
    EXPECT_EQ(pointsDown(CurveKind::LifeSize), std::pair(false, true));
    EXPECT_EQ(pointsDown(CurveKind::SystemZoom), std::pair(false, true)) << "one line";
}

TEST(CurveHitTest, FindsWhatLiesOnTop)
{
    CParamLib curve = MakeCurve(CurveKind::Visibility, {{0, 0}, {50, 50}});
    const GraphMapping mapping(curve, curve, kStrip, SizeState::Normal);
    const auto hit = [&](VECTOR2 position) { return HitTestCurve(curve, 2, mapping, mapping.ValueToScreen(position)); };

    EXPECT_EQ(mapping.ValueToScreen({100, 100}), QPoint(436, 22));
    EXPECT_EQ(hit({50, 50}), (GraphHit{HitKind::Point, {1, 1}}));
    EXPECT_EQ(hit({25, 25}), (GraphHit{HitKind::Segment, {0, 0}, 0}));
    EXPECT_EQ(hit({90, 50}), (GraphHit{HitKind::Segment, {0, 1}, -1}));
    EXPECT_EQ(hit({25, 80}).kind, HitKind::Plot);
    curve.SetEditableCurves(1);
    EXPECT_EQ(hit({50, 50}), (GraphHit{HitKind::Point, {0, 1}}));

    curve.GetPoint(0, 1)->selected = true;
    ToggleCurved(curve, 3);
    SetHandle(curve, {0, 1}, false, {-0.75f, 0});
    EXPECT_EQ(hit({49.25f, 50}).kind, HitKind::InHandle);
    EXPECT_EQ(hit({50, 50}).kind, HitKind::Point) << "under its short handle";
}

TEST(GraphMapping, ZoomKeepsTheMiddleValueAndItsLimits)
{
    const CParamLib curve = MakeCurve(CurveKind::SystemZoom, {{0, 100}});
    const QRect strip(36, 22, 400, 500);
    const auto map = [&](const CurveView& view) { return GraphMapping(curve, view, strip, SizeState::Maximised); };

    const GraphMapping zoomed = map(map(map(curve).CenterOn(700)).ZoomValues(2));
    EXPECT_FLOAT_EQ(zoomed.GetCellSize().y, 32);
    EXPECT_NEAR(zoomed.ValueToScreen({0, 700}).y(), strip.center().y(), 2);
    EXPECT_FLOAT_EQ(map(zoomed.ZoomValues(100)).GetCellSize().y, 5 * 16);
    EXPECT_NEAR(map(zoomed.ZoomValues(0.001f)).GetPlotRect().height(), 83, 1);
    EXPECT_FLOAT_EQ(map(zoomed.FitView()).GetCellSize().y, 16);
}

TEST(GraphMapping, AWildViewFallsBackToThatOfANewCurve)
{
    const CParamLib sound = MakeCurve(CurveKind::SystemZoom, {{0, 100}});
    const GraphMapping expected(sound, sound, kStrip, SizeState::Normal);
    for (const int wild : {0, -7, std::numeric_limits<int>::max()}) {
        CParamLib curve = sound;
        curve.gridStep = curve.gridCount = curve.scrollPosition = {wild, wild};
        curve.cellScale = curve.defaultCellScale = {kNaN, wild == 0 ? kNaN : static_cast<float>(wild)};
        curve.valueAutoFit = false;
        curve.valueZoom = static_cast<float>(wild);

        const GraphMapping mapping(curve, curve, kStrip, SizeState::Normal);
        EXPECT_EQ(mapping.ValueToScreen({30, 60}), expected.ValueToScreen({30, 60}));
        EXPECT_EQ(GetValueLines(curve, mapping).size(), GetValueLines(sound, expected).size());
        EXPECT_FALSE(GetValueLines(curve, {curve, curve, kStrip, SizeState::Maximised}).empty());
    }
}

TEST(AxisLabels, AreRoundAndShort)
{
    CParamLib life(CurveKind::Life);
    life.SetOutputRange(0, 10);
    EXPECT_EQ(GetRangeStep(life, 200), 1);
    EXPECT_EQ(GetRangeStep(CParamLib(CurveKind::Spin), 120), 180);
    for (const auto& [value, text] :
         {std::pair{1234.56f, "1234"}, {12.5f, "12.5"}, {3, "3"}, {150, "150"}, {0.1f, "0.1"}})
        EXPECT_EQ(ToUtf8(FormatValueLabel(value, 0)), text);
    EXPECT_EQ(ToUtf8(FormatValueLabel(1, 1)), "1.0");
}

// The value field spans the output range of a curve that has one, and the grid's values from its offset otherwise; it
// steps by a 25th of the grid's value span in both.
TEST(CoordinatesDialog, TheValueFieldTakesTheRangeAndStepOfTheCurvesValues)
{
    CParamLib life(CurveKind::Life);
    life.SetOutputRange(0, 500);
    ASSERT_TRUE(life.HasOutputRange());
    CParamLib visibility(CurveKind::Visibility);
    ASSERT_FALSE(visibility.HasOutputRange());
    for (const CParamLib* curve : {&life, &visibility}) {
        const GraphGrid grid(*curve);
        const CDialogCoordinates dialog(*curve, {0, 0});
        const auto* value = dialog.findChild<CEditExt*>("1228");
        ASSERT_TRUE(value);
        EXPECT_FLOAT_EQ(value->dragStep, grid.GetExtent().y / 25);
        EXPECT_FLOAT_EQ(value->clickStep, grid.GetExtent().y / 25);
        EXPECT_FLOAT_EQ(value->GetMin(), curve == &life ? 0 : grid.valueOffset);
        EXPECT_FLOAT_EQ(value->GetMax(), curve == &life ? 500 : grid.GetValueTop());
    }
}

TEST(GraphClip, ReplacesOrMergesAndFindsALineInUse)
{
    const auto paste = [](std::initializer_list<int> selected, bool merge) {
        const CParamLib source = MakeCurve(CurveKind::SystemZoom, {{0, 100}, {50, 400}}, selected);
        CParamLib target = MakeCurve(CurveKind::Visibility, {{0, 1}, {70, 2}});
        target.SetEditableCurves(2);
        GRAPH_CLIP::FromSelection(source, 1, 4).PasteInto(target, 2, 10, merge);
        EXPECT_EQ(PositionsOf(target, 0), (Positions{{0, 1}, {70, 2}}));
        return PositionsOf(target, 1);
    };
    EXPECT_EQ(paste({0, 1}, false), (Positions{{0, 25}, {50, 100}}));
    EXPECT_EQ(paste({1}, false), (Positions{{0, 1}, {50, 100}}));
    EXPECT_EQ(paste({0, 1}, true), (Positions{{0, 25}, {50, 100}, {70, 2}}));
    EXPECT_EQ(paste({}, false), (Positions{{0, 1}, {70, 2}}));
}

TEST(GraphClip, RefusesWhatIsNotSound)
{
    const auto record = [](int kind, int lines, int points, float time, float upper) {
        CPset point;
        point.position = {time, 1};
        return MakeBytes(kind, 2, lines, points, SaveToBytes(point), 0.5f, upper);
    };
    const Bytes sound = record(4, 1, 1, 10, 2);
    std::optional<GRAPH_CLIP> clip = GRAPH_CLIP::FromBytes(sound);
    ASSERT_TRUE(clip);
    EXPECT_EQ(SaveToBytes(*clip), sound);
    ExpectEveryCutRefused<GRAPH_CLIP>(sound);
    for (const Bytes& bad : {record(3, 1, 1, 10, 2), record(4, -1, 1, 10, 2), record(4, 1, 1 << 30, 10, 2),
                             record(4, 1, 1, kNaN, 2), record(4, 1, 1, 10, kNaN), record(4, 1, 1, 10, 0)})
        EXPECT_FALSE(GRAPH_CLIP::FromBytes(bad));
}

TEST(RandomCurve, DrawsCountTimeAndValueInOrderAndStaysInTheGrid)
{
    CParamLib curve = MakeCurve(CurveKind::LifeVelocity, {{0, 1700}});
    CRandomParam settings(curve);
    EXPECT_EQ(settings.first.values, (RandomRange{-180, 180}));
    settings.first.pointCount = {2, 2};

    SetRandomSeed(5);
    NextRandom();
    const float firstValue = RandomFloat(-180, 180) + 1600;
    const float time = RandomFloat(0.1f, 100);
    const float secondValue = RandomFloat(-180, 180) + 1600;
    SetRandomSeed(5);
    settings.Generate(curve);
    EXPECT_EQ(PositionsOf(curve), (Positions{{0, firstValue}, {time, secondValue}}));

    settings.first = {{1, 1}, {5000, 6000}};
    settings.Generate(curve);
    EXPECT_EQ(PositionsOf(curve), (Positions{{0, 3200}}));
}

TEST(RandomCurve, KeepsItsDefaultsWhenTheFileIsNotItsOwn)
{
    constexpr int kNumber = 99;
    const CEmiterLib shapes;
    const CRandomParam defaults(shapes.circle.sizeCurve, &shapes);
    const auto loaded = [](CRandomParam settings) {
        settings.Load(kNumber);
        return settings;
    };
    CRandomParam changed = defaults;
    ASSERT_TRUE(changed.interval.has_value());
    changed.interval.value().shapeRanges.at(2)[1] = {7, 8};
    changed.Save(kNumber);
    EXPECT_EQ(loaded(defaults), changed);

    const CRandomParam single{CParamLib(CurveKind::LifeVelocity)};
    EXPECT_EQ(loaded(single), single);
    CRandomParam(single).Save(kNumber);
    EXPECT_EQ(loaded(defaults), defaults);
    changed.first.pointCount = {1, 1 << 30};
    changed.Save(kNumber);
    EXPECT_EQ(loaded(defaults), defaults);
}

TEST(RandomCurve, AFileWithFewerShapesGivesTheOthersNoRangeAndLoadingIsLogged)
{
    constexpr int kNumber = 98;
    const CEmiterLib shapes;
    const CRandomParam defaults(shapes.circle.sizeCurve, &shapes);
    CRandomParam few = defaults;
    few.interval.value().shapeRanges.resize(2);
    few.interval.value().shapeRanges[1][0] = {3, 4};
    few.Save(kNumber);

    CRandomParam loaded = defaults;
    loaded.first.values = {10, 20};
    loaded.Load(kNumber);
    ASSERT_TRUE(loaded.interval.has_value());
    EXPECT_EQ(loaded.interval->shapeRanges.size(), 2u);
    loaded.LoadShapeRange(2);
    loaded.StoreShapeRange(2);
    EXPECT_EQ(loaded.first.values, few.first.values) << "no range of its own";
    EXPECT_EQ(loaded.interval->shapeRanges.size(), 2u);
    loaded.LoadShapeRange(1);
    EXPECT_EQ(loaded.first.values, (RandomRange{3, 4}));

    QFile::remove(CRandomParam::GetFileName(kNumber));
    CRandomParam missing = defaults;
    missing.Load(kNumber);
    EXPECT_EQ(missing, defaults);
    QFile log(GetWorkFolder() + "log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].contains("Загрузка настроек случайного генератора из файла: " +
                                                 CRandomParam::GetFileName(kNumber)));
    EXPECT_TRUE(lines.back().contains("Загрузка настроек случайного генератора прошла успешно"));
}

TEST(Help, HasAPlaceForEveryTopic)
{
    QFile file(":/help/diagrams.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString page = file.readAll();
    for (int kind = 0; kind < static_cast<int>(CurveKind::Count); ++kind) {
        const char* topic = GetCurveDescriptor(static_cast<CurveKind>(kind)).helpTopic;
        EXPECT_TRUE(!*topic || page.contains("name=\"" + GetHelpAnchor(topic) + '"')) << topic;
    }
}

}  // namespace
}  // namespace Zuverida
