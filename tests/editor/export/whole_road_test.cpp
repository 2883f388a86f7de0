#include "editor/base/language.h"
#include "editor/curves/parametr_wnd.h"
#include "editor/export/api_save_config.h"
#include "editor/properties/view_properties.h"
#include "editor/sceneview/scene_window.h"
#include "editor/shapes/emitter_window.h"
#include "editor/shapes/forms/key_path_form.h"
#include "editor/shapes/shape_panel.h"
#include "editor/widgets/valuer.h"
#include "engine/base/colour.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/runtime/render/strip_quads.h"
#include "engine/runtime/state/dimension.h"
#include "tests/editor/export/library_host.h"
#include "tests/editor/tree/tree_window.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

namespace Zuverida {
namespace {

/// A new user, who makes an effect from nothing and saves it for a game.
class WholeRoad : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        GetApiSaveConfig() = {};
    }

    template <typename Widget = QWidget>
    Widget* Find(const QWidget& parent, int id) const
    {
        QCoreApplication::processEvents();
        const auto found = parent.findChildren<Widget*>(QString::number(id));
        const auto shown = std::ranges::find_if(found, &QWidget::isVisible);
        return shown == found.end() ? nullptr : *shown;
    }
    QWidget& Properties() const { return *frame.findChild<QWidget*>("properties"); }
    CTV& Scene() const { return *frame.findChild<CTV*>(); }

    /// Where the mouse goes, the main window hears it, as from a user.
    void ClickOn(const QWidget& widget, QPoint pixel)
    {
        QTest::mouseClick(frame.windowHandle(), Qt::LeftButton, {}, widget.mapTo(&frame, pixel));
        QCoreApplication::processEvents();
    }
    void Enter(const QWidget& parent, int valuer, const char* text)
    {
        QWidget* control = Find(parent, valuer);
        ASSERT_TRUE(control) << valuer;
        ClickOn(*control, {3, control->height() / 2});
        QTest::keyClicks(QApplication::focusWidget(), text);
        Press(Qt::Key_Return);
    }
    void OpenTab(const char* textKey)
    {
        auto* tabs = Properties().findChild<QTabWidget*>();
        for (int index = 0; index < tabs->count(); ++index)
            if (tabs->tabText(index) == Text(textKey))
                ClickOn(*tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        QCoreApplication::processEvents();
    }
    void ChooseFromFileMenu(Command command, const std::function<void(QDialog&)>& work)
    {
        QAction* file = frame.menuBar()->actions().front();
        QTest::mouseClick(frame.menuBar(), Qt::LeftButton, {}, frame.menuBar()->actionGeometry(file).center());
        QMenu& menu = *file->menu();
        QAction* action = frame.GetCommands().GetAction(command);
        Answering(work, [&] { QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center()); });
    }

    /// The particles of the first type after the same steps that the game takes.
    std::vector<VECTOR3> PlayInEditor() const
    {
        ShownScene& scene = Scene().GetPreview().GetScene();
        scene.Restart();
        for (int step = 0; step < kSteps; ++step)
            scene.Step(kStep);
        const CDimension& type = (*scene.GetActiveEmitter().GetDimensionSystem())[0];
        std::vector<VECTOR3> positions;
        for (const int particle : type.pool.living)
            positions.push_back(type.GetParticlePosition(particle));
        return positions;
    }

    static constexpr int kSteps = 20;
    static constexpr double kStep = 50;
};

TEST_F(WholeRoad, FromABlankDocumentToAGame)
{
    Press(Qt::Key_N, Qt::ControlModifier);
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(document.GetSelectedParticles());
    Scene().GetPreview().SetPlaying(false);

    // A rectangle of three by two cells.
    Press(Qt::Key_Up);
    ASSERT_FALSE(document.GetSelectedParticles());
    const QWidget& shapes = *Properties().findChild<QWidget*>("1000");
    auto* list = Find<QComboBox>(shapes, static_cast<int>(ShapeControl::ShapeList));
    ASSERT_TRUE(list);
    for (int step = 0; step < static_cast<int>(ShapeKind::Rectangle); ++step)
        QTest::keyClick(list, Qt::Key_Down);
    Enter(shapes, static_cast<int>(ShapeControl::CellsX), "3");
    Enter(shapes, static_cast<int>(ShapeControl::CellsY), "2");
    const CEmiterLib& shape = document.GetSelectedEmitter()->shapes;
    ASSERT_EQ(shape.GetCurrentKind(), ShapeKind::Rectangle);
    EXPECT_EQ(std::pair(shape.rectangle.cellsX, shape.rectangle.cellsY), std::pair(3, 2));

    // A picture from another program, red on the left and blue on the right.
    auto& tree = FindWidget<CTreeParticleSystem>(frame);
    CParticleSystemLib& emitter = *document.GetSelectedEmitter();
    ClickOn(*tree.viewport(), tree.visualItemRect(tree.FindRow({&emitter, emitter.GetParticlesType(0)})).center());
    ASSERT_TRUE(document.GetSelectedParticles());
    ASSERT_TRUE(SaveImageFile(MakeTwoColourPicture(16, 8), folder.Path("flame.png")));
    OpenTab("Pictures page");
    DropFiles(*Properties().findChild<QTabWidget*>()->currentWidget(), {Path("flame.png")});
    EXPECT_EQ(document.GetSelectedParticles()->materialLink.Resolve()->GetCurrentPicture()->GetFrameCount(), 1);

    // The number of particles, as a curve, and their colour, on its page.
    CParamLib& number = document.GetSelectedParticles()->Curve(ParticleParam::Number);
    auto* graph = qobject_cast<CParametrWnd*>(static_cast<CViewProperties&>(Properties()).ScrollToWindow(number));
    ASSERT_TRUE(graph);
    QCoreApplication::processEvents();
    const VECTOR2 first = number.GetPoint(0, 0)->position;
    const QPoint from = graph->mapTo(&frame, graph->GetGraph().GetMapping().ValueToScreen(first));
    QTest::mousePress(frame.windowHandle(), Qt::LeftButton, {}, from);
    QTest::mouseMove(frame.windowHandle(), from - QPoint(0, 10));
    QTest::mouseMove(frame.windowHandle(), from - QPoint(0, 20));
    QTest::mouseRelease(frame.windowHandle(), Qt::LeftButton, {}, from - QPoint(0, 20));
    QCoreApplication::processEvents();
    EXPECT_GT(number.GetPoint(0, 0)->position.y, first.y) << "dragged up";
    OpenTab("Colour page");
    QWidget* colours = Properties().findChild<QTabWidget*>()->currentWidget();
    auto* colourGraph = colours->findChild<CParametrWnd*>();
    ASSERT_TRUE(colourGraph);
    ClickOn(*colourGraph, colourGraph->GetGraph().GetMapping().ValueToScreen({0, 0.5f}));
    Enter(*colours, 1007, "201");
    Enter(*colours, 1009, "77");
    Enter(*colours, 1013, "13");
    const std::vector<VECTOR3> shown = PlayInEditor();
    ASSERT_GT(shown.size(), 20u);

    // Saved for the library, with the pages in a folder that the game is told of.
    user.paths = {Path("game.ptc")};
    ChooseFromFileMenu(Command::SaveEasy, [&](QDialog& dialog) {
        auto* path = dialog.findChild<QLineEdit*>("1235");
        QTest::keyClicks(path, "textures");
        QTest::mouseClick(dialog.findChild<QWidget*>("1"), Qt::LeftButton);
    });
    ASSERT_TRUE(user.errors.isEmpty()) << ToUtf8(user.errors.join('\n'));

    // A game's first update starts the effect at time 0, where the editor's restart does.
    const HostRun run = RunLibraryHost(folder.Path("game.ptc"), "Emitter", kStep, kSteps + 1);
    ASSERT_EQ(run.pages.size(), 1u);
    EXPECT_EQ(run.pages[0].file + " " + run.pages[0].path, "game.png textures/");
    EXPECT_TRUE(run.pages[0].found);
    ASSERT_EQ(run.particles.size(), shown.size()) << "the game plays what the editor showed";
    for (const HostRun::Particle& particle : run.particles) {
        const auto near = [](std::uint32_t colour, int shift, int wanted) {
            return std::abs(static_cast<int>((colour >> shift) & 0xFF) - wanted) <= 2;
        };
        EXPECT_TRUE(near(particle.colour, 16, 201) && near(particle.colour, 8, 77) && near(particle.colour, 0, 13))
            << std::hex << particle.colour;
    }
    const std::optional<DORUV_IMAGE> page = LoadImageFile(folder.Path("game.png"));
    ASSERT_TRUE(page);
    ASSERT_EQ(run.vertices.size(), run.particles.size() * 6);
    for (std::size_t quad = 0; quad < run.vertices.size(); quad += 6)
        ASSERT_EQ(SampleQuadEdges(*page, std::span(run.vertices).subspan(quad, 6)),
                  std::pair(0xFFFF0000u, 0xFF0000FFu));

    // The work itself is whole.
    ASSERT_TRUE(QFile::remove(Path("flame.png")));
    user.paths = {Path("work.ptc")};
    Press(Qt::Key_S, Qt::ControlModifier);
    CDoruvFileEditor saved;
    ASSERT_TRUE(saved.Open(folder.Path("work.ptc")));
    const auto& stored = static_cast<const CParticleSystemLib&>(*saved.Root().Children().front());
    EXPECT_EQ(stored.shapes.rectangle.cellsX, 3);
    CParticlesLib& type = *stored.GetParticlesType(0);
    const CPictureListLib& frames = *type.materialLink.Resolve()->GetCurrentPicture();
    ASSERT_EQ(frames.GetFrameCount(), 1);
    EXPECT_EQ(frames.GetFiler(0)->LoadPicture()->GetPixel(15, 0), 0xFF0000FF);
    EXPECT_TRUE(frames.atlasRecords.empty() || frames.atlasRecords[0] == ATLAS_PLACEMENT{} ||
                frames.atlasRecords[0].left == frames.atlasRecords[0].right)
        << "no trace of the export";
}

/// How far `p` lies from the flattened curve of a path form.
float DistanceToPath(const CForm& path, VECTOR2 p)
{
    float nearest = std::numeric_limits<float>::max();
    const CContour& contour = path.Contours().front();
    for (const CPset& point : contour.points)
        for (std::size_t i = 0; i + 1 < point.vertices.size(); ++i) {
            const VECTOR2 a = point.position + point.vertices[i], b = point.position + point.vertices[i + 1];
            const VECTOR2 ab = b - a;
            const float along = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
            nearest = std::min(nearest, (a + ab * along - p).Length());
        }
    return nearest;
}

TEST_F(WholeRoad, AParticleTypeFollowsThePathThatTheSceneShowsInTheEditorAndInTheGame)
{
    Press(Qt::Key_N, Qt::ControlModifier);
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(document.GetSelectedParticles());
    Scene().GetPreview().SetPlaying(false);
    OpenTab("Additional type page");
    auto* kinds = Find<QComboBox>(Properties(), 1462);
    ASSERT_TRUE(kinds);
    QTest::keyClick(kinds, Qt::Key_Down);
    ASSERT_EQ(document.GetSelectedParticles()->kind, ParticleKind::Path);
    auto* draw = Properties().findChild<QPushButton*>("Path draw");
    ASSERT_TRUE(draw && draw->isVisible());
    ClickOn(*draw, draw->rect().center());
    CParticlesLib& type = *document.GetSelectedParticles();
    ASSERT_TRUE(type.pathKeys);
    ASSERT_EQ(type.pathKeys->GetKeyCount(), 3);

    // The scene shows the path about the emitter, which stands at the origin.
    Scene().grabFramebuffer();
    ASSERT_FALSE(Scene().GetForms().GetBatch().LinesOf(SceneForms::kParticlePathColour).empty());
    CFormBezierKeyPosition path(*type.pathKeys, {false, document.GetSelectedEmitter()->GetTrack(false).handleScale});
    path.Draw(0, 0);

    const std::vector<VECTOR3> shown = PlayInEditor();
    ASSERT_GT(shown.size(), 10u);
    float farthest = 0;
    for (const VECTOR3& particle : shown) {
        EXPECT_LT(DistanceToPath(path, {particle.x, particle.y}), 1.5f) << particle.x << " " << particle.y;
        farthest = std::max(farthest, particle.x);
    }
    EXPECT_GT(farthest, 50) << "they travel along it";

    user.paths = {Path("game.ptc")};
    ChooseFromFileMenu(Command::SaveEasy,
                       [&](QDialog& dialog) { QTest::mouseClick(dialog.findChild<QWidget*>("1"), Qt::LeftButton); });
    ASSERT_TRUE(user.errors.isEmpty()) << ToUtf8(user.errors.join('\n'));
    const HostRun run = RunLibraryHost(folder.Path("game.ptc"), "Emitter", kStep, kSteps + 1);
    ASSERT_EQ(run.particles.size(), shown.size());
    // The game draws its own random numbers, but its particles keep to the same path.
    float farthestInGame = 0;
    for (const HostRun::Particle& particle : run.particles) {
        EXPECT_LT(DistanceToPath(path, {particle.x, particle.y}), 1.5f) << particle.x << " " << particle.y;
        farthestInGame = std::max(farthestInGame, particle.x);
    }
    EXPECT_NEAR(farthestInGame, farthest, 5);
}

/// The middle line of each beam of a type, from the particle to the head, relative to the particle. A beam is a strip
/// of `quadsPerBeam` quads in a row; a quad's corners 0 and 1 lie across its far end, 3 and 2 across its near end.
std::vector<std::vector<VECTOR3>> BeamLinesOf(std::span<const std::array<VECTOR3, 4>> quads, std::size_t quadsPerBeam)
{
    std::vector<std::vector<VECTOR3>> beams;
    for (std::size_t first = 0; first + quadsPerBeam <= quads.size(); first += quadsPerBeam) {
        const VECTOR3 tail = (quads[first][2] + quads[first][3]) / 2;
        std::vector<VECTOR3>& line = beams.emplace_back(1, VECTOR3{});
        for (std::size_t quad = first; quad < first + quadsPerBeam; ++quad) {
            EXPECT_LT(((quads[quad][2] + quads[quad][3]) / 2 - tail).Distance(line.back()), 1e-2f) << "quads in a row";
            line.push_back((quads[quad][0] + quads[quad][1]) / 2 - tail);
        }
    }
    return beams;
}

/// How far `p` lies from a line of points.
float DistanceToLine(const std::vector<VECTOR3>& line, const VECTOR3& p)
{
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const VECTOR3 ab = line[i + 1] - line[i];
        const float along = std::clamp(Dot(p - line[i], ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        nearest = std::min(nearest, (line[i] + ab * along - p).Length());
    }
    return nearest;
}

TEST_F(WholeRoad, ABeamRunsThroughItsPathAsEditedInTheSceneInTheEditorAndInTheGame)
{
    Press(Qt::Key_N, Qt::ControlModifier);
    Press(Qt::Key_F6);
    Press(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(document.GetSelectedParticles());
    Scene().GetPreview().SetPlaying(false);
    OpenTab("Additional type page");
    auto* kinds = Find<QComboBox>(Properties(), 1462);
    ASSERT_TRUE(kinds);
    QTest::keyClick(kinds, Qt::Key_Down);
    QTest::keyClick(kinds, Qt::Key_Down);
    ASSERT_EQ(document.GetSelectedParticles()->kind, ParticleKind::Beam);
    auto* draw = Properties().findChild<QPushButton*>("Path draw");
    ASSERT_TRUE(draw && draw->isVisible());
    ClickOn(*draw, draw->rect().center());
    ASSERT_TRUE(document.GetSelectedParticles()->pathKeys);
    ASSERT_EQ(document.GetSelectedParticles()->pathKeys->GetKeyCount(), 3);
    // Many short segments, so that the beam keeps close to its curve.
    Enter(Properties(), 1626, "100");
    ASSERT_EQ(document.GetSelectedParticles()->beamConfig.pointCount, 100);

    // The middle point, dragged in the scene.
    Scene().grabFramebuffer();
    ASSERT_FALSE(Scene().GetForms().GetBatch().LinesOf(SceneForms::kBeamColour).empty()) << "the beam's points";
    const VECTOR3 before = document.GetSelectedParticles()->pathKeys->GetKey(1).value.ToVector3();
    const QPointF from = *Scene().GetView().ProjectPoint(before);
    // Away from the line between the ends, so that the arc bends further.
    const QPointF away = from - *Scene().GetView().ProjectPoint({100, 0, 0});
    const QPoint to = (from + away * (50 / std::hypot(away.x(), away.y()))).toPoint();
    QTest::mousePress(&Scene(), Qt::LeftButton, {}, from.toPoint());
    QTest::mouseMove(&Scene(), (from.toPoint() + to) / 2);
    QTest::mouseMove(&Scene(), to);
    QTest::mouseRelease(&Scene(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    CParticlesLib& type = *document.GetSelectedParticles();
    const VECTOR3 edited = type.pathKeys->GetKey(1).value.ToVector3();
    ASSERT_GT(edited.Distance(before), 45) << "the point followed the pointer";
    EXPECT_EQ(type.pathKeys->GetKey(0).value.ToVector3(), (VECTOR3{})) << "only the pressed point moves";

    // In the editor every particle's beam starts where it stands and runs through the points of its path.
    ShownScene& scene = Scene().GetPreview().GetScene();
    scene.Restart();
    for (int step = 0; step < kSteps; ++step)
        scene.Step(kStep);
    CDimension& beams = (*scene.GetActiveEmitter().GetDimensionSystem())[0];
    std::vector<StripQuad> quads;
    const int particles = AppendStripQuads(beams, quads);
    ASSERT_GT(particles, 0);
    ASSERT_EQ(quads.size(), static_cast<std::size_t>(particles) * 100);
    std::vector<std::array<VECTOR3, 4>> corners;
    for (const StripQuad& quad : quads)
        corners.push_back(quad.corners);
    const std::vector<std::vector<VECTOR3>> shown = BeamLinesOf(corners, 100);
    ASSERT_FALSE(shown.empty());
    const VECTOR3 end = type.pathKeys->GetKey(2).value.ToVector3();
    for (const std::vector<VECTOR3>& beam : shown) {
        EXPECT_LT(DistanceToLine(beam, edited), 0.5f) << "through the point as dragged";
        EXPECT_GT(DistanceToLine(beam, before), 20) << "not where it was drawn first";
        EXPECT_LT(beam.back().Distance(end), 0.1f) << "to the path's end";
    }

    user.paths = {Path("game.ptc")};
    ChooseFromFileMenu(Command::SaveEasy,
                       [&](QDialog& dialog) { QTest::mouseClick(dialog.findChild<QWidget*>("1"), Qt::LeftButton); });
    ASSERT_TRUE(user.errors.isEmpty()) << ToUtf8(user.errors.join('\n'));
    const HostRun run = RunLibraryHost(folder.Path("game.ptc"), "Emitter", kStep, kSteps + 1);
    ASSERT_EQ(run.particles.size(), static_cast<std::size_t>(particles));
    ASSERT_EQ(run.vertices.size(), quads.size() * 6) << "a hundred quads a beam";
    // Of each quad's six corners, the host's indices name its four as 0, 1, 3 and 3, 1, 2.
    std::vector<std::array<VECTOR3, 4>> gameQuads;
    for (std::size_t first = 0; first + 6 <= run.vertices.size(); first += 6) {
        const auto at = [&](std::size_t i) { return run.vertices[first + i].position; };
        gameQuads.push_back({at(0), at(1), at(5), at(2)});
    }
    const std::vector<std::vector<VECTOR3>> played = BeamLinesOf(gameQuads, 100);
    for (const std::vector<VECTOR3>& beam : played) {
        ASSERT_EQ(beam.size(), shown.front().size());
        for (std::size_t i = 0; i < beam.size(); ++i)
            ASSERT_LT(beam[i].Distance(shown.front()[i]), 0.05f) << i << ": the game's beam is the editor's";
    }
}

}  // namespace
}  // namespace Zuverida
