#include "editor/base/language.h"
#include "editor/properties/property_page.h"
#include "editor/sceneview/scene_window.h"
#include "engine/base/colour.h"
#include "engine/curves/keys/key_array_kinds.h"
#include "engine/runtime/state/dimension.h"
#include "tests/editor/curves/graph_fixture.h"
#include "tests/editor/sceneview/scene_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <tuple>

namespace Zuverida {
namespace {

constexpr int kKindList = 1462;

/// A user who works in the pages of the properties pane, with the preview paused.
class Pages : public GraphTest {
protected:
    void OpenPage(const char* textKey)
    {
        Preview().SetPlaying(false);
        ClickTab(*frame.findChild<QWidget*>("properties")->findChild<QTabWidget*>(), textKey);
        for (QWidget* child : frame.findChildren<QWidget*>())
            page = child->isVisible() && dynamic_cast<PropertyPage*>(child) ? child : page;
        ASSERT_TRUE(page);
        graph = page->findChild<CParametrWnd*>();
    }

    void ClickTab(const QTabWidget& tabs, const char* textKey)
    {
        for (int index = 0; index < tabs.count(); ++index)
            if (tabs.tabText(index) == Text(textKey))
                ClickAt(tabs.tabBar(), tabs.tabBar()->tabRect(index).center());
    }

    /// Null when it is hidden.
    template <typename Widget>
    Widget* Shown(int id) const
    {
        const auto found = page->findChildren<Widget*>(QString::number(id));
        const auto shown = std::ranges::find_if(found, &QWidget::isVisible);
        return shown == found.end() ? nullptr : *shown;
    }
    std::string ShownText(int id) const { return ToUtf8(Shown<CValuer>(id)->GetText()); }

    void MouseAt(QTest::MouseAction action, const QWidget* widget, QPoint pixel)
    {
        const Qt::MouseButton button = action == QTest::MouseMove ? Qt::NoButton : Qt::LeftButton;
        // A valuer takes a brief press for a click, however far it moves.
        const int delay = action == QTest::MouseMove ? 300 : -1;
        QTest::mouseEvent(action, frame.windowHandle(), button, {}, widget->mapTo(&frame, pixel), delay);
        // Once to hear of a change, and twice more for nested layouts to follow it.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }
    void ClickAt(const QWidget* widget, QPoint pixel) { MouseAt(QTest::MouseClick, widget, pixel); }
    void DragOn(const QWidget* widget, QPoint from, QPoint to)
    {
        MouseAt(QTest::MousePress, widget, from);
        MouseAt(QTest::MouseMove, widget, (from + to) / 2);
        MouseAt(QTest::MouseMove, widget, to);
        MouseAt(QTest::MouseRelease, widget, to);
    }

    void Toggle(int id) { ClickAt(Shown<QCheckBox>(id), {6, Shown<QCheckBox>(id)->height() / 2}); }
    void Enter(int id, const char* text)
    {
        ClickAt(Shown<CValuer>(id), {2, 5});
        QTest::keyClicks(QApplication::focusWidget(), text);
        Press(Qt::Key_Return);
    }
    void ChooseNext(int id, Qt::Key key = Qt::Key_Down)
    {
        Shown<QComboBox>(id)->setFocus();
        Press(key);
        QTest::qWait(0);
    }

    void Become(ParticleKind kind, bool is3d = false)
    {
        Type().kind = kind;
        SetShape(Emitter(), ShapeKind::Point, 0, 0, is3d);
        document.UpdateViews();
        OpenPage("Additional type page");
    }

    /// The effect a few steps on.
    QImage PlayOn()
    {
        for (int step = 0; step < 15; ++step)
            Preview().GetScene().Step(34);
        return frame.findChild<CTV*>()->grabFramebuffer();
    }

    CParticleSystemLib& Emitter() const { return *document.GetSelectedEmitter(); }
    const BeamObject& RunningBeam()
    {
        return Preview().GetScene().GetActiveEmitter().Parts().front()->GetDimensionSystem()->Types().front()->pathBeam;
    }
    CPset& Key(int index) const { return *Curve(ParticleParam::Color).GetPoint(0, index); }
    std::uint32_t KeyColour(int index) const { return std::bit_cast<std::uint32_t>(Key(index).position.y); }

    QWidget* page = nullptr;
};

TEST_F(Pages, AColourKeyIsEditedByNumbersAndByThePalette)
{
    OpenPage("Colour page");
    EXPECT_FALSE(Shown<CValuer>(1007)->isEnabled());
    EXPECT_EQ(ShownText(1316), "50.00") << "without a key";
    Click(At({0, 0.5f}));
    EXPECT_TRUE(Shown<CValuer>(1316)->isEnabled()) << "the first key moves like the others";

    Enter(1016, "255");
    Enter(1018, "200");
    Enter(1012, "999");
    EXPECT_EQ(KeyColour(0), MakeHsv(359, 255, 200));

    // The typing field of each number covers nothing of the column beside it.
    for (const auto& [typed, beside] : {std::pair{1007, 1012}, {1009, 1016}, {1013, 1018}}) {
        ClickAt(Shown<CValuer>(typed), {2, 5});
        const QWidget* field = QApplication::focusWidget();
        const QWidget* next = Shown<QWidget>(beside)->parentWidget();
        ASSERT_TRUE(qobject_cast<const QLineEdit*>(field));
        EXPECT_FALSE(QRect(field->mapToGlobal(QPoint()), field->size())
                         .intersects(QRect(next->mapToGlobal(QPoint()), next->size())))
            << typed;
        Press(Qt::Key_Escape);
    }
    Enter(1007, "201");
    Enter(1009, "77");
    Enter(1013, "13");
    EXPECT_EQ(ShownText(1007) + " " + ShownText(1009) + " " + ShownText(1013), "201 77 13");
    EXPECT_EQ(KeyColour(0), RgbToHsv(MakeColor(201, 77, 13)));
    EXPECT_EQ(ShownText(1012), "20");

    const QWidget* palette = Shown<QWidget>(1003);
    const int steps = CountSteps();
    DragOn(palette, {5, 30}, {palette->width() / 2, 0});
    EXPECT_NEAR(GetHsvHue(KeyColour(0)), 180, 2);
    EXPECT_EQ(ShownText(1007), "0");
    EXPECT_EQ(CountSteps(), steps + 1);

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(KeyColour(0), RgbToHsv(MakeColor(201, 77, 13)));
}

// A key holds its colour as HSV, which gives most colours back a little off; what was typed comes back as typed.
TEST_F(Pages, ATypedColourComesBackAsTypedAfterAnUndoAndInTheFile)
{
    OpenPage("Colour page");
    Click(At({0, 0.5f}));
    const auto shownRgb = [&] { return ShownText(1007) + " " + ShownText(1009) + " " + ShownText(1013); };
    Enter(1007, "255");
    Enter(1009, "220");
    Enter(1013, "0");
    ASSERT_NE(HsvToRgb(KeyColour(0)), MakeColor(255, 220, 0)) << "a colour that HSV does not hold";
    EXPECT_EQ(shownRgb(), "255 220 0");
    EXPECT_EQ(KeyColour(0), RgbToHsv(MakeColor(255, 220, 0))) << "what the library reads is as before";

    Enter(1009, "230");
    EXPECT_EQ(shownRgb(), "255 230 0");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shownRgb(), "255 220 0");

    ASSERT_TRUE(document.Save(Path("colours.ptc")));
    ASSERT_TRUE(document.Open(Path("colours.ptc")));
    SelectType();
    OpenPage("Colour page");
    Click(At({0, 0.5f}));
    EXPECT_EQ(shownRgb(), "255 220 0");

    // A colour set otherwise is shown from its HSV word.
    Enter(1016, "100");
    const std::uint32_t rgb = HsvToRgb(KeyColour(0));
    EXPECT_EQ(shownRgb(), std::to_string(GetColorRed(rgb)) + " " + std::to_string(GetColorGreen(rgb)) + " " +
                              std::to_string(GetColorBlue(rgb)));
}

TEST_F(Pages, AColourKeyKeepsItsColourWhereverItIsMoved)
{
    Curve(ParticleParam::Color).DeleteAll();
    Curve(ParticleParam::Color).ResetToDefault();
    const std::uint32_t inherited = KeyColour(0);
    OpenPage("Colour page");
    Click(At({20, 0.5f}));
    Drag(At({20, 0.5f}), At({40, 0.9f}));
    Enter(1316, "50");
    EXPECT_EQ(Key(1).position.x, 50);
    EXPECT_EQ(KeyColour(1), inherited);

    Click(At({25, 0.5f}));
    Enter(1012, "240");
    const int steps = CountSteps();
    DragOn(Shown<CValuer>(1316), {2, 5}, {-48, 5});
    EXPECT_NEAR(Key(1).position.x, 15, 0.5);
    EXPECT_EQ(CountSteps(), steps + 1);

    Enter(1316, "80");
    EXPECT_EQ(KeyColour(1), inherited);
    EXPECT_EQ(KeyColour(2), MakeHsv(240, 255, 255));
    EXPECT_EQ(ShownText(1012), "240");

    Click(At({0, 0.5f}));
    ASSERT_TRUE(Shown<CValuer>(1316)->isEnabled());
    Enter(1316, "5");
    EXPECT_EQ(Key(0).position.x, 5);
    EXPECT_EQ(KeyColour(0), inherited);
}

// The RGB and the HSV numbers stand on grey fields that begin 6 pixels below their groups' tops.
TEST_F(Pages, TheColourNumbersStandOnGreyFields)
{
    OpenPage("Colour page");
    const QColor grey(224, 224, 224);
    for (const auto& [group, first, last] : {std::tuple{1372, 1007, 1013}, {1373, 1012, 1018}}) {
        SCOPED_TRACE(group);
        QWidget* panel = Shown<QWidget>(group);
        ASSERT_TRUE(panel);
        const QImage painted = panel->grab().toImage();
        EXPECT_NE(painted.pixelColor(1, 5), grey);
        EXPECT_EQ(painted.pixelColor(1, 6), grey);
        EXPECT_EQ(painted.pixelColor(panel->width() - 1, panel->height() - 1), grey);
        const QRect field = panel->rect().adjusted(0, 6, 0, 0);
        for (const int id : {first, last}) {
            const QWidget* valuer = Shown<CValuer>(id);
            EXPECT_TRUE(field.contains(QRect(valuer->mapTo(panel, QPoint()), valuer->size()))) << id;
        }
    }
}

TEST_F(Pages, APressInTheColourPageTakesTheEditCommandsFromTheGraphUsedLast)
{
    OpenPage("Colour page");
    CParametrWnd* band = graph;
    const QWidget* label = Shown<CValuer>(1007)->parentWidget()->layout()->itemAt(0)->widget();
    ASSERT_FALSE(page->childAt(1, 1)) << "the page's margin";
    Show(ParticleParam::Life);
    Click(At({50, 10}), Qt::ShiftModifier);
    ASSERT_EQ(Curve(ParticleParam::Life).GetPointCount(0), 2);

    // Neither takes the focus itself.
    for (const auto& [spot, pixel] :
         {std::pair{static_cast<const QWidget*>(page), QPoint(1, 1)}, {label, label->rect().center()}}) {
        graph->setFocus();
        ClickAt(spot, pixel);
        EXPECT_TRUE(band->hasFocus());
        Press(Qt::Key_Delete);
        EXPECT_EQ(Curve(ParticleParam::Life).GetPointCount(0), 2);
    }
    graph->setFocus();
    Press(Qt::Key_Delete);
    EXPECT_EQ(Curve(ParticleParam::Life).GetPointCount(0), 1);
}

TEST_F(Pages, ColoursAndSystemParametersReachTheSceneAtOnce)
{
    document.Select({&AddSquare(document.GetRootFolder(), 0xFFFFFFFF)});
    Emitter().duration = 10000;
    Select({{1}, 0});
    OpenPage("Colour page");
    Click(At({0, 0.5f}));
    PlayOn();
    Enter(1007, "0");
    const QImage image = PlayOn();
    EXPECT_TRUE(HasColour(image, image.rect().center() + QPoint(5, 5), 0x00FFFF));
    EXPECT_GT(Preview().statistics.current.particles, 3);

    OpenPage("System page");
    Enter(1073, "3");
    PlayOn();
    EXPECT_LE(Preview().statistics.current.particles, 3);
}

TEST_F(Pages, LookingAtThemChangesNothing)
{
    Emitter().duration = 2500;
    Emitter().updateRate = 500;
    Type().trailLength.segmentLength = 1;
    Become(ParticleKind::Trail);
    for (const char* key : {"Colour page", "System page"})
        OpenPage(key);
    EXPECT_EQ(ShownText(1012), "2");
    EXPECT_EQ(Emitter().duration, 2500);
    EXPECT_EQ(Emitter().updateRate, 500);
    EXPECT_EQ(Type().trailLength.segmentLength, 1);
    EXPECT_FALSE(document.IsModified());

    // A drag starts from the whole seconds shown: six pixels of a quarter second each from 2.
    const int steps = CountSteps();
    DragOn(Shown<CValuer>(1012), {2, 5}, {8, 5});
    EXPECT_EQ(Emitter().duration, 3000);
    DragOn(Shown<CValuer>(1012), {2, 5}, {43, 5});
    EXPECT_EQ(Emitter().duration, 13000);
    EXPECT_EQ(CountSteps(), steps + 2);
}

TEST_F(Pages, ANoteComesUntilTheUserDeclinesIt)
{
    SelectEmitter();
    OpenPage("System page");
    const auto decline = [this](Qt::Key key) {
        return [=, this](QDialog& note) {
            Control<QCheckBox>(1043, &note)->click();
            QTest::keyClick(&note, key);
        };
    };
    Answering(decline(Qt::Key_Escape), [&] { ChooseNext(1581); });
    EXPECT_EQ(Emitter().loopMode, LoopMode::BackToInterval1);
    Answering(decline(Qt::Key_Return), [&] { ChooseNext(1581); });
    ASSERT_FALSE(GetEditorOptions().showLoopNote);
    ChooseNext(1581, Qt::Key_Up);

    Answering([](QDialog& note) { note.accept(); }, [&] { Toggle(1043); });
    EXPECT_TRUE(Emitter().randomness);
    EXPECT_TRUE(GetEditorOptions().showChaosNote);
    Toggle(1043);
    EXPECT_FALSE(Emitter().randomness);
}

TEST_F(Pages, TheKindDecidesThePathAndTheLimit)
{
    OpenPage("Additional type page");
    ChooseNext(kKindList);
    ASSERT_TRUE(Type().pathKeys);
    EXPECT_TRUE(Shown<QComboBox>(1235));
    EXPECT_FALSE(Shown<QComboBox>(1643));
    Type().pathKeys->AddKey(CKeyPosition());

    ChooseNext(kKindList);
    EXPECT_EQ(Type().pathKeys->GetKeyCount(), 1);
    EXPECT_EQ(Type().maxParticles, 5);
    EXPECT_TRUE(Shown<CValuer>(1626));

    ChooseNext(kKindList);
    EXPECT_EQ(Type().kind, ParticleKind::Trail);
    EXPECT_FALSE(Type().pathKeys);
    EXPECT_EQ(Type().maxParticles, 5);
    EXPECT_FALSE(Shown<CValuer>(1626));

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown<QComboBox>(kKindList)->currentIndex(), 2);
    EXPECT_EQ(Type().pathKeys->GetKeyCount(), 1);
}

TEST_F(Pages, BeamControlsFollowTheirSwitches)
{
    Become(ParticleKind::Beam);
    EXPECT_FALSE(Shown<QComboBox>(1642));
    EXPECT_FALSE(Shown<QComboBox>(1623)->isEnabled());
    EXPECT_FALSE(Shown<CValuer>(1629)->isEnabled());

    Become(ParticleKind::Beam, true);
    Toggle(1637);
    Enter(1426, "40");
    Toggle(1426);
    EXPECT_FALSE(Shown<CValuer>(1426)->isEnabled());
    Toggle(1638);
    Toggle(1647);
    EXPECT_TRUE(Shown<QCheckBox>(1638)->isChecked());
    EXPECT_FALSE(Shown<QCheckBox>(1638)->isEnabled());
    EXPECT_EQ(Type().beamConfig,
              (BEAM_CONFIG{.noise = true, .displacementTo = 40, .rangeOn = false, .forAll = false, .morphing = true}));

    EXPECT_FALSE(Shown<CValuer>(1578)->isEnabled());
    ChooseNext(1623);
    Enter(1578, "3.9");
    EXPECT_EQ(Type().trailRender, (TRAIL_RENDER{.orientation = StripOrientation::Vertical, .planes = 3}));
}

TEST_F(Pages, ATrailIsSwitchedOnAndSetFromItsPageWhileTheEffectPlays)
{
    const auto litPixels = [](const QImage& image) {
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += qGray(image.pixel(x, y)) > 40;
        return lit;
    };
    Emitter().duration = 60000;
    SetConstant(Curve(ParticleParam::Velocity), 150);
    document.RestartAnimation();
    OpenPage("Additional type page");
    const int asParticles = litPixels(PlayOn());
    for (int step = 0; step < 3; ++step)
        ChooseNext(kKindList);
    ASSERT_EQ(Type().kind, ParticleKind::Trail);
    const double time = Preview().GetScene().GetActiveEmitter().GetTime();
    const int asTrails = litPixels(PlayOn());
    EXPECT_GT(Preview().GetScene().GetActiveEmitter().GetTime(), time) << "it went on playing";
    Enter(1574, "10");
    EXPECT_EQ(Type().trailLength.maxLength, 10);
    const int asShortTrails = litPixels(PlayOn());
    EXPECT_GT(asTrails, asParticles);
    EXPECT_LT(asShortTrails, asTrails);
}

TEST_F(Pages, ATrailsTilingAcrossOneDecidesWhetherItsPicturesRepeat)
{
    Type().trailRender.tiling = 0.8F;
    Become(ParticleKind::Trail);
    const auto packing = [this] { return Type().materialLink.frameTables.at(0).frames.at(0).packing; };
    ASSERT_EQ(packing(), PackingMode::Whole);
    const struct {
        const char* tiling;
        PackingMode packing;
    } steps[] = {{"1.2", PackingMode::OwnPage}, {"3", PackingMode::OwnPage}, {"1", PackingMode::Whole}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.tiling);
        Enter(1577, step.tiling);
        EXPECT_EQ(packing(), step.packing);
    }

    // While the valuer is dragged across 1, before the button comes up.
    const CValuer* valuer = Shown<CValuer>(1577);
    const QPoint from{valuer->width() / 2, valuer->height() / 2};
    MouseAt(QTest::MousePress, valuer, from);
    MouseAt(QTest::MouseMove, valuer, from + QPoint{4, 0});
    MouseAt(QTest::MouseMove, valuer, from + QPoint{8, 0});
    EXPECT_GT(Type().trailRender.tiling, 1);
    EXPECT_EQ(packing(), PackingMode::OwnPage);
    MouseAt(QTest::MouseRelease, valuer, from + QPoint{8, 0});
}

TEST_F(Pages, ALegacyBeamShowsItsOwnPages)
{
    Become(ParticleKind::LegacyBeam);
    EXPECT_EQ(Shown<QComboBox>(kKindList)->currentIndex(), -1);
    Toggle(1230);
    ClickTab(*Shown<QTabWidget>(1461), "Beam_Segment");
    EXPECT_FALSE(Shown<CValuer>(1470)->isEnabled());
    Toggle(1043);
    Enter(1470, "-7");
    ChooseNext(1479, Qt::Key_End);
    EXPECT_FALSE(Shown<QCheckBox>(1472)->isEnabled());
    EXPECT_EQ(
        Type().pathBeam,
        (PATH_BEAM_SETTINGS{
            .noSegments = false, .segmentStep = -7, .pathEndMode = PathEnd::ToBeginning, .sharedCalculation = false}));
}

TEST_F(Pages, OnlyLegacyBeamSettingsThatChangeItsMakeupPlayItAgain)
{
    Type().pathBeam.noise = Type().pathBeam.fixedNoiseStep = true;
    Type().pathBeam.noSegments = false;
    Become(ParticleKind::LegacyBeam);
    enum class Control { Box, Valuer, List };
    const struct {
        const char* tab;
        int id;
        Control control;
        bool restarts;
    } cases[] = {
        {"Beam_General", 1475, Control::Valuer, false},
        {"Beam_General", 1476, Control::Valuer, false},
        {"Beam_General", 1426, Control::Box, false},
        {"Beam_General", 1377, Control::Box, true},
        {"Beam_General", 1478, Control::Box, true},
        {"Beam_General", 1477, Control::Box, true},
        {"Beam_General", 1230, Control::Box, true},
        {"Beam_Noise", 1465, Control::Valuer, false},
        {"Beam_Noise", 1467, Control::Valuer, false},
        {"Beam_Noise", 1439, Control::Valuer, false},
        {"Beam_Noise", 1466, Control::Valuer, false},
        {"Beam_Noise", 1466, Control::Box, true},
        {"Beam_Noise", 1230, Control::Box, true},
        {"Beam_Segment", 1469, Control::Valuer, false},
        {"Beam_Segment", 1470, Control::Valuer, false},
        {"Beam_Segment", 1471, Control::Valuer, false},
        {"Beam_Segment", 1474, Control::Valuer, false},
        {"Beam_Segment", 1473, Control::Valuer, true},
        {"Beam_Segment", 1472, Control::Box, true},
        {"Beam_Segment", 1479, Control::List, true},
        {"Beam_Texture", 33084, Control::Valuer, false},
        {"Beam_Texture", 1043, Control::Box, true},
        {"Beam_Texture", 1377, Control::Box, true},
        // Last, since it greys what depends on segments.
        {"Beam_Segment", 1043, Control::Box, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tab << " " << c.id);
        ClickTab(*Shown<QTabWidget>(1461), c.tab);
        PlayOn();
        const double played = Preview().GetScene().GetPlayTime();
        ASSERT_GT(played, 0);
        const auto before = Type().pathBeam;
        if (c.control == Control::Box)
            Toggle(c.id);
        else if (c.control == Control::Valuer)
            Enter(c.id, "3");
        else
            ChooseNext(c.id);
        ASSERT_NE(Type().pathBeam, before) << "the edit reached the type";
        EXPECT_EQ(Preview().GetScene().GetPlayTime() < played, c.restarts);
        const std::string_view tab = c.tab;
        if (c.control == Control::Valuer && (tab == "Beam_Noise" || tab == "Beam_Segment")) {
            EXPECT_EQ(RunningBeam().GetSettings(), Type().pathBeam) << "the playing beam took the edit";
        }
    }
}

TEST_F(Pages, ADraggedNoiseNumberLaysTheBeamOutAgainOnlyWhenItsStoredValueChanges)
{
    Type().pathBeam.noise = Type().pathBeam.fixedNoiseStep = true;
    Become(ParticleKind::LegacyBeam);
    ClickTab(*Shown<QTabWidget>(1461), "Beam_Noise");
    int rebuilds = 0;
    QObject::connect(&document, &CParticlesDoc::LegacyBeamsOutdated, &frame, [&] { ++rebuilds; });
    // From 1 path by tenths, from a deviation of 50 and a step of 100 by halves, and from a rate of 10 by hundredths.
    for (const auto& [id, pixels, rebuilt] : {std::tuple{1439, 12, 1}, {1467, 4, 2}, {1466, 4, 2}, {1465, 3, 3}}) {
        SCOPED_TRACE(id);
        rebuilds = 0;
        auto* valuer = Shown<CValuer>(id);
        ASSERT_TRUE(valuer && valuer->isEnabled());
        valuer->BeginDrag();
        for (int x = 1; x <= pixels; ++x)
            valuer->DragTo(x, false, 1000);
        valuer->EndDrag();
        EXPECT_EQ(rebuilds, rebuilt);
    }
    EXPECT_EQ(Type().pathBeam.pathCount, 2);
    EXPECT_EQ(Type().pathBeam.noiseDeviation, 52);
    EXPECT_EQ(Type().pathBeam.noiseStep, 102);
}

TEST_F(Pages, AllFitThePane)
{
    constexpr QSize kRoom(450, 330);
    const auto expectFit = [&](auto which) {
        EXPECT_LE(page->minimumSizeHint().width(), kRoom.width()) << which;
        EXPECT_LE(page->sizeHint().height(), kRoom.height()) << which;
    };
    for (int kind = 0; kind <= static_cast<int>(ParticleKind::Last); ++kind) {
        Become(static_cast<ParticleKind>(kind), true);
        expectFit(kind);
    }
    for (const char* key : {"Colour page", "System page"}) {
        OpenPage(key);
        expectFit(key);
    }
}

TEST_F(Pages, ATypeThatFollowsAPathIsGivenOneThatTheSceneShows)
{
    OpenPage("Additional type page");
    ChooseNext(kKindList);
    ASSERT_EQ(Type().kind, ParticleKind::Path);
    auto* draw = page->findChild<QPushButton*>("Path draw");
    ASSERT_TRUE(draw && draw->isVisible()) << "the hint offers a way out";
    ClickAt(draw, draw->rect().center());
    ASSERT_TRUE(Type().pathKeys);
    EXPECT_EQ(Type().pathKeys->GetKeyCount(), 3);
    EXPECT_FALSE(draw->isVisible());

    CTV& scene = *frame.findChild<CTV*>();
    scene.grabFramebuffer();
    const auto path = scene.GetForms().GetBatch().LinesOf(SceneForms::kParticlePathColour);
    EXPECT_EQ(path.size(), 2u * 29u) << "two curved segments";
    // A smooth arc: it runs on from its start to its end and never turns back in loops at its keys.
    for (std::size_t i = 1; i < path.size(); ++i)
        EXPECT_GT(path[i].second.x, path[i - 1].second.x - 0.01f) << "line " << i;
    document.Undo();
    EXPECT_EQ(Type().pathKeys->GetKeyCount(), 0);
}

// The type's path belongs to its emitter's track and comes before the emitter's square: a key of the path that lies
// inside the square takes the press, and the emitter stays where it is.
TEST_F(Pages, AKeyOfATypesPathInsideItsEmittersSquareTakesThePress)
{
    OpenPage("Additional type page");
    ChooseNext(kKindList);
    ASSERT_EQ(Type().kind, ParticleKind::Path);
    auto* draw = page->findChild<QPushButton*>("Path draw");
    ASSERT_TRUE(draw);
    ClickAt(draw, draw->rect().center());
    ASSERT_TRUE(Type().pathKeys);
    ASSERT_EQ(Type().pathKeys->GetKeyCount(), 3);
    Type().pathKeys->GetKey(1).value = KeyVector::From(VECTOR3{30, 20, 0});

    CTV& scene = *frame.findChild<CTV*>();
    scene.GetPreview().SetPlaying(false);
    scene.grabFramebuffer();
    const CTrack& track = document.GetSelectedEmitter()->GetTrack(false);
    const VECTOR3 before = track.GetTransform().position.value.ToVector3();
    const QPoint key = scene.GetView().ProjectPoint({30, 20, 0})->toPoint();
    const QPoint centre = scene.GetView().ProjectPoint(before)->toPoint();
    ASSERT_LT(std::abs(key.x() - centre.x()), 50);
    ASSERT_LT(std::abs(key.y() - centre.y()), 50) << "within the square";
    DragOn(&scene, key, key + QPoint(10, 0));
    scene.grabFramebuffer();
    EXPECT_EQ(Type().pathKeys->GetKey(1).value.ToVector3(), (VECTOR3{40, 20, 0}));
    EXPECT_EQ(document.GetSelectedEmitter()->GetTrack(false).GetTransform().position.value.ToVector3(), before);
}

TEST_F(Pages, ABeamShowsThePointsThatItRunsThroughUnderItsPath)
{
    OpenPage("Additional type page");
    ChooseNext(kKindList);
    ChooseNext(kKindList);
    ASSERT_EQ(Type().kind, ParticleKind::Beam);
    auto* draw = page->findChild<QPushButton*>("Path draw");
    ASSERT_TRUE(draw && draw->isVisible());
    ClickAt(draw, draw->rect().center());
    ASSERT_EQ(Type().pathKeys->GetKeyCount(), 3);

    CTV& scene = *frame.findChild<CTV*>();
    const auto lines = [&](std::uint32_t colour) {
        scene.grabFramebuffer();
        return scene.GetForms().GetBatch().LinesOf(colour);
    };
    const auto near = [](VECTOR2 a, VECTOR2 b) { return (a - b).Length() < 1.5f; };
    // From the path's end back to its start, in as many straight pieces as the type has segments.
    // The beam's points are the chain of red lines that starts at the path's end; the handles of the item's own frame
    // are red too, and no part of it.
    const auto beamLines = [&] {
        const auto pathLines = lines(SceneForms::kParticlePathColour);
        std::vector<std::pair<VECTOR2, VECTOR2>> chain;
        if (pathLines.empty())
            return chain;
        auto red = lines(SceneForms::kBeamColour);
        for (VECTOR2 at = pathLines.back().second;;) {
            const auto next = std::ranges::find_if(red, [&](const auto& line) { return near(line.first, at); });
            if (next == red.end())
                break;
            at = next->second;
            chain.push_back(*next);
            red.erase(next);
        }
        return chain;
    };
    auto path = lines(SceneForms::kParticlePathColour);
    ASSERT_FALSE(path.empty());
    auto beam = beamLines();
    ASSERT_EQ(beam.size(), 5u);
    EXPECT_TRUE(near(beam.front().first, path.back().second));
    EXPECT_TRUE(near(beam.back().second, path.front().first));
    const auto onPath = [&](VECTOR2 p) {
        float nearest = 1e9f;
        for (const auto& [a, b] : path) {
            const VECTOR2 ab = b - a;
            const float along = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            nearest = std::min(nearest, (a + ab * along - p).Length());
        }
        return nearest;
    };
    for (const auto& piece : beam)
        EXPECT_LT(onPath(piece.second), 2.5f) << "on the curve, which the path flattens a little otherwise";

    Enter(1626, "3");
    ASSERT_EQ(Type().beamConfig.pointCount, 3);
    beam = beamLines();
    ASSERT_EQ(beam.size(), 3u);

    // The path's last point lies over the beam's first, and a drag takes the path's.
    const VECTOR2 end = beam.front().first;
    const float endY = Type().pathKeys->GetKey(2).value.y;
    const QPoint from(static_cast<int>(std::lround(end.x)), static_cast<int>(std::lround(end.y)));
    QTest::mousePress(&scene, Qt::LeftButton, {}, from);
    QTest::mouseMove(&scene, from + QPoint(0, 20));
    QTest::mouseMove(&scene, from + QPoint(0, 40));
    QTest::mouseRelease(&scene, Qt::LeftButton, {}, from + QPoint(0, 40));
    QCoreApplication::processEvents();
    EXPECT_NEAR(Type().pathKeys->GetKey(2).value.y - endY, 40 / scene.GetView().zoom, 1.5);
    beam = beamLines();
    EXPECT_TRUE(near(beam.front().first, end + VECTOR2{0, 40})) << "the beam follows its path";
    document.Undo();
    EXPECT_FLOAT_EQ(Type().pathKeys->GetKey(2).value.y, endY);
}

}  // namespace
}  // namespace Zuverida
