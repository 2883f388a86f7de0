#include "editor/base/command_table.h"
#include "editor/base/folders.h"
#include "editor/base/language.h"
#include "editor/base/options.h"
#include "editor/sceneview/scene_toolbar.h"
#include "editor/sceneview/scene_view.h"
#include "editor/sceneview/scene_window.h"
#include "editor/widgets/valuer.h"
#include "engine/base/math.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/folder.h"
#include "engine/model/items/graphics.h"
#include "engine/runtime/render/particle_sorter.h"
#include "engine/runtime/state/emitter.h"
#include "tests/editor/sceneview/scene_fixture.h"
#include "tests/gui_support/editor_window.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>

#include <map>

namespace Zuverida {
namespace {

class SceneToolbarTest : public EditorWindowTest {
protected:
    void Show(bool is3d = false)
    {
        document.Select({&AddSquare(document.GetRootFolder(), 0xFFFF0000, is3d)});
        ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
        scene.GetPreview().SetPlaying(false);
        QCoreApplication::processEvents();
    }

    void ChooseZoom(const QString& text, Qt::KeyboardModifiers keys = {})
    {
        QComboBox& list = toolbar.GetZoomList();
        QTest::mouseClick(&list, Qt::LeftButton);
        QAbstractItemView* popup = list.view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup->window()));
        const int target = list.findText(text);
        for (int index = list.currentIndex(); index != target; index += index < target ? 1 : -1)
            QTest::keyClick(popup, index < target ? Qt::Key_Down : Qt::Key_Up, keys);
        QTest::keyClick(popup, Qt::Key_Return, keys);
        QCoreApplication::processEvents();
        Activate();
    }

    QToolButton& Button(const char* name) { return *toolbar.findChild<QToolButton*>(name); }

    /// Where the picture has something other than the background along a row, one place per run of such pixels.
    std::vector<int> LinesAlong(int y)
    {
        const QImage image = scene.grabFramebuffer();
        std::map<QRgb, int> counts;
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
        const QRgb background = std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first;
        std::vector<int> lines;
        bool inLine = false;
        for (int x = 0; x < image.width(); ++x) {
            const bool marked = image.pixel(x, y) != background;
            if (marked && !inLine)
                lines.push_back(x);
            inLine = marked;
        }
        return lines;
    }

    CTV& scene = *frame.findChild<CTV*>();
    CSceneToolbar& toolbar = *frame.findChild<CSceneToolbar*>();
};

TEST_F(SceneToolbarTest, TheZoomListZoomsAndFollowsAndAt200PercentGridLinesAre50PixelsApart)
{
    Show();
    EXPECT_EQ(toolbar.GetZoomList().currentText(), "100.0%");
    EXPECT_FALSE(toolbar.GetZoomList().toolTip().isEmpty());

    ChooseZoom("200.0%");
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 2);
    QTest::mouseClick(&Button("57710"), Qt::LeftButton);
    EXPECT_TRUE(GetEditorOptions().showGrid);
    EXPECT_TRUE(Button("57710").isChecked());
    EXPECT_EQ(Button("57710").toolTip(), "Show Grid (25x25)");
    const std::vector<int> lines = LinesAlong(scene.height() - 10);
    ASSERT_GE(lines.size(), 5u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i] - lines[i - 1], 50) << i;

    // A zoom set elsewhere shows as it is.
    scene.SetZoom(1.234f);
    // The tool bar follows the scene's next frame, which a slow renderer may draw only after a rest.
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar.GetZoomList().currentText() == "123.4%"; }, 5000));
    EXPECT_EQ(toolbar.GetZoomList().currentIndex(), 0);
    EXPECT_EQ(toolbar.GetZoomList().currentText(), "123.4%");
    ChooseZoom("50.0%");
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 0.5f);
    EXPECT_EQ(toolbar.GetZoomList().itemText(0), "Custom");

    // The entries keep their own texts; one with more decimals than a set zoom's still shows once chosen.
    QStringList texts;
    for (int index = 1; index < toolbar.GetZoomList().count(); ++index)
        texts << toolbar.GetZoomList().itemText(index);
    EXPECT_EQ(texts.join(' '), "1.5% 3.0% 6.25% 12.5% 25.0% 33.3% 50.0% 100.0% 200.0% 400.0% 800.0% 1600.0% 3200.0% "
                               "6400.0%");
    ChooseZoom("6.25%");
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 0.0625f);
    scene.update();
    QTest::qWait(100);
    EXPECT_EQ(toolbar.GetZoomList().currentText(), "6.25%");
    EXPECT_EQ(toolbar.GetZoomList().currentIndex(), 3);
}

// The zoom goes up to the zoom list's last entry; a window without a zoom list stops at 16 times.
TEST_F(SceneToolbarTest, TheZoomStopsAtTheListsLastEntryOrAt16WithoutAList)
{
    Show();
    scene.SetZoom(100);
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 64);
    scene.SetZoom(0.001f);
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 0.015f);

    QWidget holder;
    auto* bare = new CTV(scene.GetPreview(), &holder);
    bare->resize(200, 100);
    bare->SetZoom(20);
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 16);
    new CSceneToolbar(*bare, CSceneToolbar::Tools::Frame, &holder);
    bare->SetZoom(20);
    EXPECT_FLOAT_EQ(scene.GetView().zoom, 16) << "a frame's tools have no zoom list";
}

// The tool bar follows every composition of the window; following must not ask for another, or a scene that stands
// still keeps the editor busy for ever.
TEST_F(SceneToolbarTest, AStillSceneLetsTheWindowRest)
{
    for (const bool is3d : {false, true}) {
        Show(is3d);
        QTest::qWait(300);
        const QSignalSpy composed(&scene, &CTV::frameSwapped);
        QTest::qWait(500);
        EXPECT_LE(composed.count(), 1) << is3d;
    }
}

TEST_F(SceneToolbarTest, AltDragPansAndTheBarsFollowAndPan)
{
    Show();
    ChooseZoom("400.0%");
    QScrollBar& across = toolbar.GetHorizontalBar();
    ASSERT_TRUE(across.isEnabled());
    EXPECT_EQ(across.value(), CSceneToolbar::kScrollSteps / 2);
    EXPECT_TRUE(across.toolTip().contains("Alt-drag"));
    EXPECT_TRUE(scene.toolTip().contains("Shift-drag"));

    const QPoint marker = scene.GetView().ownerPoint->toPoint();
    const QPoint from = marker + QPoint(-150, 100);
    QTest::mousePress(&scene, Qt::LeftButton, Qt::AltModifier, from);
    QTest::mouseMove(&scene, from + QPoint(60, 0));
    QTest::mouseMove(&scene, from + QPoint(120, 0));
    QTest::mouseRelease(&scene, Qt::LeftButton, Qt::AltModifier, from + QPoint(120, 0));
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(scene.GetView().ownerPoint->toPoint(), marker + QPoint(120, 0));
    EXPECT_LT(across.value(), CSceneToolbar::kScrollSteps / 2);
    EXPECT_FALSE(document.CanUndo());

    // A page of the bar is a tenth of the range.
    const int before = across.value();
    const double range = GetPanRange(*document.GetSelectedObject(), scene.size()).width();
    QTest::mouseClick(&across, Qt::LeftButton, {}, {across.width() - 30, across.height() / 2});
    QCoreApplication::processEvents();
    EXPECT_EQ(across.value(), before + across.pageStep());
    EXPECT_NEAR(scene.GetView().ownerPoint->x(), marker.x() + 120 - range / 10, range / CSceneToolbar::kScrollSteps);
}

TEST_F(SceneToolbarTest, TheEmitterSwitchesAreUndoSteps)
{
    Show();
    const struct {
        const char* name;
        bool CParticleSystemLib::*flag;
    } switches[] = {{"particle mode", &CParticleSystemLib::particleMode},
                    {"interpolation", &CParticleSystemLib::interpolation},
                    {"show all particles", &CParticleSystemLib::showAllTails}};
    for (const auto& entry : switches) {
        QToolButton& button = Button(entry.name);
        // Undo replaces the emitter.
        const bool before = document.GetSelectedEmitter()->*entry.flag;
        EXPECT_EQ(button.isChecked(), before) << entry.name;
        EXPECT_FALSE(button.toolTip().isEmpty());
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(document.GetSelectedEmitter()->*entry.flag, !before) << entry.name;
        EXPECT_EQ(button.isChecked(), !before);
        document.Undo();
        EXPECT_EQ(document.GetSelectedEmitter()->*entry.flag, before) << entry.name;
        EXPECT_FALSE(document.CanUndo());
    }
    document.Select({});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Button("interpolation").isEnabled());
}

TEST_F(SceneToolbarTest, TheInterpolationSwitchStartsPlayingOver)
{
    Show();
    const auto shownTime = [this] { return scene.GetPreview().GetScene().GetActiveEmitter().GetTime(); };
    scene.GetPreview().SetPlaying(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownTime() > 0.5; }));
    QTest::mouseClick(&Button("interpolation"), Qt::LeftButton);
    EXPECT_LT(shownTime(), 0.25);

    // Stopped, it does not start over.
    scene.GetPreview().SetPlaying(false);
    const QSignalSpy restarts(&document, &CParticlesDoc::RestartRequested);
    QTest::mouseClick(&Button("interpolation"), Qt::LeftButton);
    EXPECT_EQ(restarts.count(), 0);
}

// The render lists of the shown emitter were built for the particles it showed; the switch lets them be built anew.
TEST_F(SceneToolbarTest, ShowingAllParticlesDropsTheEmittersRenderLists)
{
    Show();
    CParticleSorter& sorter = GetParticleSorter(scene.GetPreview().GetScene().GetActiveEmitter());
    ASSERT_TRUE(sorter.HasRenderChanges()) << "a frame was drawn";
    QTest::mouseClick(&Button("show all particles"), Qt::LeftButton);
    EXPECT_FALSE(sorter.HasRenderChanges());
}

TEST_F(SceneToolbarTest, TheAxesSwitchServesThreeDimensionalScenesOnly)
{
    const QString name = QString::number(static_cast<int>(Command::ShowXYZ));
    Show(false);
    QToolButton& axes = *toolbar.findChild<QToolButton*>(name);
    EXPECT_FALSE(axes.isEnabled()) << "a flat scene draws no axes";

    Show(true);
    ASSERT_TRUE(axes.isEnabled());
    const bool before = GetEditorOptions().showXYZ;
    QTest::mouseClick(&axes, Qt::LeftButton);
    EXPECT_EQ(GetEditorOptions().showXYZ, !before);
    EXPECT_EQ(axes.isChecked(), !before);
}

TEST_F(SceneToolbarTest, TheSortListOffersWhatTheEmitterCanUseAsOneStep)
{
    CParticleSystemLib& emitter = AddSquare(document.GetRootFolder(), 0xFFFF0000);
    TypeBuilder(emitter).Size(20).Life(0.5f).Number(30).Colours({0x00FF00});
    document.Select({&emitter});
    ASSERT_TRUE(QTest::qWaitFor([this] { return scene.GetPreview().statistics.current.particles > 0; }));
    scene.GetPreview().SetPlaying(false);
    QCoreApplication::processEvents();

    QToolButton& list = Button("1406");
    EXPECT_EQ(list.toolTip(), Text("NoMix"));
    // The menu runs while the press is handled, so it is worked from a timer.
    bool offered = false, refused = true;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || menu->actions().size() != 4)
            return;
        user.stop();
        const QList<QAction*> items = menu->actions();
        offered = items[1]->isEnabled();
        refused = !items[3]->isEnabled();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items[1]).center());
    });
    user.start(20);
    QTest::mouseClick(&list, Qt::LeftButton);
    QCoreApplication::processEvents();
    Activate();
    EXPECT_TRUE(offered);
    EXPECT_TRUE(refused) << "a 2D emitter is not sorted by the camera";

    EXPECT_EQ(document.GetSelectedObject()->sortingMode, SortingMode::Mixed);
    EXPECT_EQ(scene.GetEmitter().GetSortingMode(), SortingMode::Mixed);
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.toolTip(), Text("Mix"));
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(document.GetSelectedObject()->sortingMode, SortingMode::None);
    EXPECT_FALSE(document.CanUndo());
}

// Each entry sets both whether the clip area is shown and whether the 2D emitter keeps to it; only the second is a
// step.
constexpr const char* kClipKeys[] = {"Show clipper_", "Show clipper", "Use clipper_", "Use clipper"};

TEST_F(SceneToolbarTest, TheClipAreaListShowsAndUsesTheClipArea)
{
    Show();
    GetEditorOptions().showClipArea = false;
    scene.repaint();
    QCoreApplication::processEvents();
    QToolButton& list = Button("clip area");
    EXPECT_EQ(list.toolTip(), Text("Show clipper_"));

    const auto choose = [&](int entry) {
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || menu->actions().size() != 4)
                return;
            user.stop();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[entry]).center());
        });
        user.start(20);
        QTest::mouseClick(&list, Qt::LeftButton);
        QCoreApplication::processEvents();
        scene.repaint();
        QCoreApplication::processEvents();
    };
    const struct {
        int entry;
        bool shown, used;
    } cases[] = {{1, true, false}, {3, true, true}, {2, false, true}, {0, false, false}};
    bool usedBefore = false;
    for (const auto& step : cases) {
        const bool couldUndo = document.CanUndo();
        choose(step.entry);
        EXPECT_EQ(GetEditorOptions().showClipArea, step.shown) << step.entry;
        EXPECT_EQ(document.GetSelectedEmitter()->placeMode, step.used) << step.entry;
        EXPECT_EQ(list.toolTip(), Text(kClipKeys[step.entry])) << step.entry;
        if (step.used != usedBefore) {
            // The emitter's flag is one step; the option is no part of the document.
            ASSERT_TRUE(document.CanUndo());
            document.Undo();
            EXPECT_EQ(document.GetSelectedEmitter()->placeMode, usedBefore) << step.entry;
            EXPECT_EQ(GetEditorOptions().showClipArea, step.shown);
            document.Redo();
            EXPECT_EQ(document.GetSelectedEmitter()->placeMode, step.used) << step.entry;
        } else {
            EXPECT_EQ(document.CanUndo(), couldUndo) << "no step for the option alone";
        }
        usedBefore = step.used;
    }
    GetEditorOptions().showClipArea = false;
}

TEST_F(SceneToolbarTest, TheLayersSwitchIsTheSelectedItemsFlagAsOneStep)
{
    Show();
    QToolButton& button = Button("1516");
    EXPECT_EQ(button.toolTip(), Text("Draw by DIPs"));
    EXPECT_TRUE(button.isEnabled());
    EXPECT_FALSE(button.isChecked());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(document.GetSelectedObject()->drawByDips);
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(button.isChecked());
    EXPECT_TRUE(scene.GetEmitter().drawByLayers) << "the scene draws by layers at once";
    document.Undo();
    EXPECT_FALSE(document.GetSelectedObject()->drawByDips);
    EXPECT_FALSE(document.CanUndo());
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(button.isChecked());

    document.Select({});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(button.isEnabled());
}

// A 3D emitter's particle type is turned by the orientation list, and along its own axis by the three valuers.
TEST_F(SceneToolbarTest, TheOrientationListAndTheAxisValuersTurnTheParticlesAsOneStepEach)
{
    auto& list = *toolbar.findChild<QComboBox*>("orientation");
    CValuer& x = *toolbar.findChild<CValuer*>("axis X");
    CValuer& y = *toolbar.findChild<CValuer*>("axis Y");
    EXPECT_FALSE(list.toolTip().isEmpty());
    EXPECT_FALSE(x.toolTip().isEmpty());

    CParticleSystemLib& flat = AddSquare(document.GetRootFolder(), 0xFFFF0000);
    document.Select({&flat, flat.GetParticlesType(0)});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(list.isEnabled()) << "a 2D emitter's particles face the screen";
    EXPECT_FALSE(x.isEnabled());

    CParticleSystemLib& deep = AddSquare(document.GetRootFolder(), 0xFF00FF00, true);
    CParticlesLib* type = deep.GetParticlesType(0);
    document.Select({&deep, type});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    ASSERT_TRUE(list.isEnabled());
    EXPECT_EQ(list.currentText(), "-");
    EXPECT_FALSE(x.isEnabled()) << "facing the camera has no axis to turn";

    // "X" shows its fixed axis.
    QTest::mouseClick(&list, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.view()->window()));
    for (int at = list.currentIndex(); at > 0; --at)
        QTest::keyClick(list.view(), Qt::Key_Up);
    QTest::keyClick(list.view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    type = document.GetSelectedParticles();
    EXPECT_EQ(type->orientation, ParticleOrientation::FacingX);
    EXPECT_FALSE(x.isEnabled());
    EXPECT_EQ(x.GetValue(), 0);
    EXPECT_EQ(y.GetValue(), 90);
    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(document.GetSelectedParticles()->orientation, ParticleOrientation::FacingCamera);
    EXPECT_FALSE(document.CanUndo());

    // "A:" turns the type's own axis; 370 degrees are a turn of 10.
    QTest::mouseClick(&list, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.view()->window()));
    QTest::keyClick(list.view(), Qt::Key_Up);
    QTest::keyClick(list.view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(document.GetSelectedParticles()->orientation, ParticleOrientation::FacingAxis);
    ASSERT_TRUE(x.isEnabled());
    const QUATERNION axis = document.GetSelectedParticles()->orientationRotation;
    const VECTOR3 before = QuaternionToEuler(axis);
    EXPECT_NEAR(x.GetValue(), before.x, 0.01);
    EXPECT_NEAR(y.GetValue(), before.y, 0.01);
    ASSERT_NEAR(before.x, 0, 0.01);
    QTest::mouseClick(&x, Qt::LeftButton);
    auto* typing = frame.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->hasFocus());
    typing->selectAll();
    QTest::keyClicks(typing, "370");
    QTest::keyClick(typing, Qt::Key_Return);
    QCoreApplication::processEvents();
    const QUATERNION turned = document.GetSelectedParticles()->orientationRotation;
    const QUATERNION expected = RotateAroundAxis(axis, 10, Axis::X);
    EXPECT_NEAR(turned.x, expected.x, 1e-5);
    EXPECT_NEAR(turned.w, expected.w, 1e-5);
    EXPECT_NEAR(QuaternionToEuler(turned).x, 10, 0.01);
    EXPECT_NEAR(x.GetValue(), 10, 0.01);
    document.Undo();
    const QUATERNION undone = document.GetSelectedParticles()->orientationRotation;
    EXPECT_TRUE(undone.x == axis.x && undone.y == axis.y && undone.z == axis.z && undone.w == axis.w) << "one step";
    EXPECT_EQ(document.GetSelectedParticles()->orientation, ParticleOrientation::FacingAxis);
}

// The area that can be panned over is the composition at the zoom shown. Where it is exactly as large as the window
// there is nothing to pan: the view stays centred.
TEST_F(SceneToolbarTest, AZoomThatFillsTheWindowExactlyLeavesThePanCentred)
{
    Show();
    CItem2& owner = *scene.GetZoomOwner();
    owner.timeline.properties.width = 1000;
    owner.timeline.properties.height = 800;
    owner.view.zoom = 2;
    EXPECT_EQ(GetPanRange(owner, QSize(500, 500)), QSizeF(1500, 1100));
    EXPECT_EQ(GetPanRange(owner, QSize(2500, 500)), QSizeF(0, 1100));
    for (const float zoom : {1.0f, 2.0f}) {
        owner.view.scrollX = owner.view.scrollY = 0.3f;
        const QSize composition(static_cast<int>(1000 * zoom), static_cast<int>(800 * zoom));
        SetZoom(scene.GetPreview().GetScene(), composition, zoom);
        EXPECT_EQ(owner.view.zoom, zoom);
        EXPECT_EQ(owner.view.scrollX, 0.5f) << zoom;
        EXPECT_EQ(owner.view.scrollY, 0.5f) << zoom;
    }
}

// A zoom keeps the item where it is in the window while the composition lets it; where keeping it would need a pan
// beyond the composition's edge, that axis is centred instead of being held at the edge.
TEST_F(SceneToolbarTest, AZoomThatCannotKeepTheItemInPlaceCentresTheView)
{
    Show();
    CItem2& owner = *scene.GetZoomOwner();
    const ShownScene& shown = scene.GetPreview().GetScene();
    owner.timeline.properties.width = 1000;
    owner.timeline.properties.height = 800;
    const QSize window(500, 500);
    struct Case {
        float pan, from, to;
        bool centred;
    };
    for (const auto& [pan, from, to, centred] :
         {Case{0.3f, 2, 1.5f, false}, Case{0.3f, 2, 1, true}, Case{0.0f, 3, 2, true}, Case{1.0f, 3, 2, true}}) {
        owner.view.zoom = from;
        owner.view.scrollX = owner.view.scrollY = pan;
        const QPointF before = *SceneView(shown, window).ownerPoint;
        SetZoom(shown, window, to);
        ASSERT_EQ(owner.view.zoom, to);
        if (centred) {
            EXPECT_EQ(owner.view.scrollX, 0.5f) << pan << " " << from << " " << to;
            EXPECT_EQ(owner.view.scrollY, 0.5f) << pan << " " << from << " " << to;
        } else {
            EXPECT_GT(owner.view.scrollX, 0) << "within the composition";
            EXPECT_LT(owner.view.scrollX, 0.5f);
            const QPointF after = *SceneView(shown, window).ownerPoint;
            EXPECT_LE((after - before).manhattanLength(), 1) << "the item stays in its place";
        }
    }
}

// The frame's bars pan by their arrows and thumbs; the wheel over them zooms the scene, as over the scene itself.
TEST_F(SceneToolbarTest, TheWheelOverABarZoomsAndLeavesThePan)
{
    Show();
    ChooseZoom("400.0%");
    for (QScrollBar* bar : {&toolbar.GetHorizontalBar(), &toolbar.GetVerticalBar()}) {
        ASSERT_TRUE(bar->isEnabled()) << bar->objectName().toStdString();
        const int value = bar->value();
        const float zoom = scene.GetView().zoom;
        QWheelEvent event(QPointF(bar->rect().center()), bar->mapToGlobal(QPointF(bar->rect().center())), {}, {0, 120},
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &event);
        QCoreApplication::processEvents();
        EXPECT_FLOAT_EQ(scene.GetView().zoom, zoom * 1.075f) << bar->objectName().toStdString();
        EXPECT_EQ(bar->value(), value) << bar->objectName().toStdString();
    }
}

// Building the scene pane's frame and its track window is written to the start-up log step by step.
TEST_F(SceneToolbarTest, TheFrameWritesItsStepsToTheStartUpLog)
{
    QFile file(GetWorkFolder() + "log.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList expected = {"Создается окно панели инструментов", "Создано окно панели инструментов",
                            "Инициализирована таблица панели инструментов",
                            "Создается поле масштаба панели инструментов"};
    for (int field = 1; field <= 15; ++field)
        expected << QString("Создается поле %1").arg(field);
    expected << "Создается трек"
             << "Трек создан"
             << "Трек установлен";
    QStringList written;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
        if (const qsizetype dot = line.indexOf(". "); dot > 0)
            written << line.mid(dot + 2);
    // The frame of this window is the last one made.
    const qsizetype first = written.lastIndexOf(expected.front());
    ASSERT_GE(first, 0);
    EXPECT_EQ(written.mid(first, expected.size()), expected);
}

// The lists change by a choice from them alone: the wheel over them zooms the scene, as anywhere in the frame.
TEST_F(SceneToolbarTest, TheWheelOverTheListsZoomsAndChoosesNothing)
{
    CParticleSystemLib& deep = AddSquare(document.GetRootFolder(), 0xFF00FF00, true);
    CParticlesLib* type = deep.GetParticlesType(0);
    document.Select({&deep, type});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    auto& orientation = *toolbar.findChild<QComboBox*>("orientation");
    ASSERT_TRUE(orientation.isEnabled());
    const bool couldUndo = document.CanUndo();
    const ParticleOrientation mode = type->orientation;
    for (QComboBox* list : {&toolbar.GetZoomList(), &orientation}) {
        ASSERT_TRUE(list->isEnabled()) << list->objectName().toStdString();
        const int index = list->currentIndex();
        const float zoom = scene.GetView().zoom;
        QWheelEvent event(QPointF(list->rect().center()), list->mapToGlobal(QPointF(list->rect().center())), {},
                          {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &event);
        QCoreApplication::processEvents();
        EXPECT_NE(scene.GetView().zoom, zoom) << list->objectName().toStdString();
        EXPECT_NEAR(scene.GetView().zoom / zoom, 1, 0.1) << "a wheel step, not the list's next entry";
        if (list == &orientation) {
            EXPECT_EQ(list->currentIndex(), index);
        }
    }
    EXPECT_EQ(type->orientation, mode);
    EXPECT_EQ(document.CanUndo(), couldUndo) << "no edit";
}

// Each tool says what it does and shows a picture or a text; the switch of a 3D type's turn with its emitter is a
// step of its own.
TEST_F(SceneToolbarTest, EveryToolHasItsTipAndLookAndTheTurnSwitchIsOneStep)
{
    for (QWidget* tool : toolbar.findChildren<QWidget*>()) {
        if (!qobject_cast<QToolButton*>(tool) && !qobject_cast<QComboBox*>(tool) && !dynamic_cast<CValuer*>(tool))
            continue;
        EXPECT_FALSE(tool->toolTip().isEmpty()) << tool->objectName().toStdString();
        if (auto* button = qobject_cast<QToolButton*>(tool)) {
            EXPECT_FALSE(button->icon().isNull()) << tool->objectName().toStdString();
        }
    }

    CParticleSystemLib& deep = AddSquare(document.GetRootFolder(), 0xFF00FF00, true);
    document.Select({&deep, deep.GetParticlesType(0)});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    QToolButton& turns = Button("orientation on quaternion");
    EXPECT_FALSE(turns.isEnabled()) << "particles that face the camera have no plane to turn";
    document.GetSelectedParticles()->orientation = ParticleOrientation::FacingZ;
    // The tool bar follows the next frame that the scene draws.
    scene.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return turns.isEnabled(); }, 2000));
    const bool before = document.GetSelectedParticles()->orientationOnQuaternion;
    EXPECT_EQ(turns.isChecked(), before);
    QTest::mouseClick(&turns, Qt::LeftButton);
    EXPECT_EQ(document.GetSelectedParticles()->orientationOnQuaternion, !before);
    EXPECT_EQ(turns.isChecked(), !before);
    document.Undo();
    EXPECT_EQ(document.GetSelectedParticles()->orientationOnQuaternion, before);
    EXPECT_FALSE(document.CanUndo());
}

// A picture that stands in the 3D scene is turned by the same tools; a flat one is not.
TEST_F(SceneToolbarTest, APictureStandingInTheSceneTakesItsOrientationFromTheToolBar)
{
    auto& list = *toolbar.findChild<QComboBox*>("orientation");
    QToolButton& turns = Button("orientation on quaternion");
    auto& picture =
        static_cast<CGraphicsImage&>(document.GetRootFolder().InsertChild(std::make_shared<CGraphicsImage>()));
    const auto show = [this] {
        document.Select({document.GetRootFolder().Children().back().get()});
        QCoreApplication::processEvents();
        scene.repaint();
        QCoreApplication::processEvents();
    };
    show();
    EXPECT_FALSE(list.isEnabled()) << "a flat picture faces the screen";
    EXPECT_FALSE(turns.isEnabled());

    picture.flag3d = true;
    show();
    ASSERT_TRUE(list.isEnabled());
    EXPECT_EQ(list.currentText(), "-");
    EXPECT_FALSE(turns.isEnabled()) << "facing the camera";
    QTest::mouseClick(&list, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.view()->window()));
    QTest::keyClick(list.view(), Qt::Key_Up);
    QTest::keyClick(list.view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    auto& chosen = static_cast<CGraphicsImage&>(*document.GetSelectedObject());
    EXPECT_EQ(chosen.orientationMode, ParticleOrientation::FacingAxis);
    ASSERT_TRUE(turns.isEnabled());
    const bool before = chosen.orientationOnQuaternion;
    QTest::mouseClick(&turns, Qt::LeftButton);
    EXPECT_EQ(static_cast<CGraphicsImage&>(*document.GetSelectedObject()).orientationOnQuaternion, !before);
    document.Undo();
    document.Undo();
    EXPECT_EQ(static_cast<CGraphicsImage&>(*document.GetSelectedObject()).orientationMode,
              ParticleOrientation::FacingCamera);
    EXPECT_FALSE(document.CanUndo());
}

// The zoom list and the orientation list write in dark grey: the strokes of the letters are the darkest of them.
TEST_F(SceneToolbarTest, TheListsWriteInDarkGrey)
{
    Show(true);
    for (const char* name : {"zoom", "orientation"}) {
        auto& list = *toolbar.findChild<QComboBox*>(name);
        list.setEnabled(true);
        list.setCurrentIndex(list.count() - 1);
        const QImage shot = list.grab().toImage();
        int darkest = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        EXPECT_EQ(darkest, 80) << name;
    }
}

// The axis valuers turn a standing picture's axis and, at once, that of the particle it plays as: the shown emitter is
// not bound again for it.
TEST_F(SceneToolbarTest, TheAxisValuersTurnAStandingPictureInTheSceneAtOnce)
{
    auto& picture =
        static_cast<CGraphicsImage&>(document.GetRootFolder().InsertChild(std::make_shared<CGraphicsImage>()));
    picture.flag3d = true;
    picture.orientationMode = ParticleOrientation::FacingAxis;
    document.Select({&picture});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    CDoruvEmitter& shown = scene.GetEmitter();
    ASSERT_EQ(shown.GetGraphics(), &picture);
    const CParticlesLib& played = *shown.GetParticleSystem()->GetParticlesType(0);
    ASSERT_EQ(played.orientation, ParticleOrientation::FacingAxis);

    CValuer& x = *toolbar.findChild<CValuer*>("axis X");
    ASSERT_TRUE(x.isEnabled());
    QTest::mouseClick(&x, Qt::LeftButton);
    auto* typing = frame.findChild<QLineEdit*>("99");
    ASSERT_TRUE(typing && typing->hasFocus());
    typing->selectAll();
    QTest::keyClicks(typing, "30");
    QTest::keyClick(typing, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_NEAR(QuaternionToEuler(picture.pictureOrientation).x, 30, 0.01);
    ASSERT_EQ(&scene.GetEmitter(), &shown);
    const QUATERNION turned = played.orientationRotation;
    EXPECT_TRUE(turned.x == picture.pictureOrientation.x && turned.w == picture.pictureOrientation.w);
}

// Each item keeps the zoom and the pan it was seen with.
TEST_F(SceneToolbarTest, ZoomAndPanReturnWithTheirItem)
{
    Show();
    CItem2* first = document.GetSelectedObject();
    ChooseZoom("400.0%");
    QScrollBar& across = toolbar.GetHorizontalBar();
    QTest::mouseClick(&across, Qt::LeftButton, {}, {across.width() - 30, across.height() / 2});
    QCoreApplication::processEvents();
    const int panned = across.value();
    ASSERT_NE(panned, CSceneToolbar::kScrollSteps / 2);

    Show();
    EXPECT_EQ(toolbar.GetZoomList().currentText(), "100.0%") << "another item is seen as it was";
    document.Select({first});
    QCoreApplication::processEvents();
    scene.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(toolbar.GetZoomList().currentText(), "400.0%");
    EXPECT_EQ(across.value(), panned);
}

}  // namespace
}  // namespace Zuverida
