#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/timeline/diagram_groups.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/emitter_definition.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/tracks/resource_store.h"
#include "engine/tracks/track_kinds.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// What the pane was asked, in order.
struct RecordingPane final : DiagramPane {
    void ShowEmitter(CParticleSystemLib& emitter) override { calls.push_back("emitter " + emitter.name); }
    void ShowParticles(CParticlesLib& type) override { calls.push_back("type " + type.name); }
    void OpenCurve(const CParamLib& curve) override
    {
        calls.emplace_back("open");
        opened = &curve;
    }
    void CloseCurve() override
    {
        calls.emplace_back("close");
        opened = nullptr;
    }

    std::vector<std::string> calls;
    const CParamLib* opened = nullptr;
};

/// A track window with an image track and an emitter track whose resource plays "Fire": its types Flame and Smoke
/// start from the emitter, and Spark starts from Flame.
class DiagramGroups : public testing::Test {
protected:
    void SetUp() override
    {
        SetDiagramPane(&pane);
        timeline.store = &store;
        timeline.SetDuration(4);
        auto resource = CResource::Create(ResourceKind::Emitter);
        auto definition = std::make_unique<EmitterResourceDefinition>();
        emitter = definition->emitter.get();
        emitter->name = "Fire";
        for (const char* name : {"Flame", "Spark", "Smoke"}) {
            CParticlesLib& type = *emitter->InsertParticlesType();
            type.name = name;
            type.key = name[0];
        }
        Type(1).parentKey = 'F';
        static_cast<CResourceEmitter&>(*resource).definition = std::move(definition);
        const int id = store.AddResource(std::move(resource)).id;

        images = timeline.CreateTrack(TrackType::Images);
        images->name = "Logo";
        timeline.AddTrack(*images);
        track = std::make_unique<CTrackEmitter>(timeline, id);
        track->name = "Sparks";
        timeline.AddTrack(*track);

        window.resize(900, 420);
        Show();
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        SetCurrentPossibility(nullptr);
        SetDiagramPane(nullptr);
    }

    CParticlesLib& Type(int index) const { return *emitter->GetParticlesType(index); }

    /// Builds the rows again, every one open.
    void Show()
    {
        window.SetTimeline(nullptr);
        window.SetTimeline(&timeline);
        for (GRID_ROW* row = window.GetTopRow(1); row; row = GRID_ROW::Next(row, window.GetTopRow(1), false))
            row->SetExpanded(true);
        window.resize(window.width(), window.height() + 1);
        QCoreApplication::processEvents();
        window.repaint();
    }

    /// The row of a group, by its name.
    GRID_ROW& Row(const std::string& name) const
    {
        for (GRID_ROW* row = window.GetTopRow(1); row; row = GRID_ROW::Next(row, window.GetTopRow(1), false))
            if (row->kind == kGroupRow && static_cast<CPossibility*>(row->data)->name == name)
                return *row;
        throw std::logic_error("no group " + name);
    }
    CPossibilityDiagram& Group(const std::string& name) const
    {
        return dynamic_cast<CPossibilityDiagram&>(*static_cast<CPossibility*>(Row(name).data));
    }

    void Click(QPoint at)
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    static QPoint Centre(const GridRect& rect) { return rect.ToQRect().center(); }

    /// Opens the group's menu, lets `act` look at it and choose, and answers the entries it offered.
    int WorkMenu(CPossibilityDiagram& group, const std::function<void(QMenu&)>& act)
    {
        int count = -1;
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
            auto& menu = *qobject_cast<QMenu*>(QApplication::activePopupWidget());
            count = static_cast<int>(menu.actions().size());
            act(menu);
            if (menu.isVisible())
                menu.close();
        });
        Click(Centre(group.selectorRect));
        return count;
    }
    static void Choose(QMenu& menu, int index)
    {
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions()[index]).center());
    }

    QImage Render(double scale)
    {
        QImage image(window.size() * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        window.render(&image);
        return image;
    }

    RecordingPane pane;
    CStore store;
    CParticleSystemLib* emitter = nullptr;
    CTimeline timeline;
    std::unique_ptr<CTrack> images;
    std::unique_ptr<CTrackEmitter> track;
    CParticlesDoc document;
    CTrackWnd window{document};
};

TEST_F(DiagramGroups, NestAsTheTypesEmitOneAnotherAndOfferTheirCurves)
{
    // Rows in order below the emitter track, with their depth below the special effects.
    std::vector<std::pair<std::string, int>> rows;
    GRID_ROW& effects = Row("NSpecialEffect");
    for (GRID_ROW* row = GRID_ROW::Next(&effects, &effects, false); row; row = GRID_ROW::Next(row, &effects, false)) {
        int depth = 0;
        for (GRID_ROW* up = row->parent; up != &effects; up = up->parent)
            ++depth;
        rows.emplace_back(static_cast<CPossibility*>(row->data)->name, depth);
    }
    const std::vector<std::pair<std::string, int>> expected{{"Fire", 0}, {"Flame", 1}, {"Spark", 2}, {"Smoke", 1}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(Row("NSpecialEffect").GetChildCount(), 1);

    // The emitter's 14 curves; a type offers the three by which it emits children only while it has some.
    EXPECT_EQ(Group("Fire").GetDiagramCount(), 14);
    EXPECT_EQ(Group("Flame").GetDiagramCount(), 19);
    EXPECT_EQ(Group("Spark").GetDiagramCount(), 16);
    EXPECT_EQ(Group("Fire").GetDiagramInfo(13).name, "Visibility, %");
    EXPECT_EQ(Group("Flame").GetDiagramInfo(18).parameter, static_cast<int>(ParticleParam::Angle));
    EXPECT_EQ(Group("Flame").GetDiagramInfo(0).curve, Type(0).GetParam(static_cast<int>(ParticleParam::Life)));

    // The groups are never stored: a track read back has its special effects, and the window fills them again.
    EXPECT_EQ(WorkMenu(Group("Spark"), [](QMenu&) {}), 16);
    CParticlesLib& ember = *emitter->InsertParticlesType();
    ember.name = "Ember";
    ember.key = 'E';
    ember.parentKey = 'S';
    Show();
    EXPECT_EQ(WorkMenu(Group("Spark"), [](QMenu&) {}), 19);
    EXPECT_NO_THROW(Row("Ember"));
}

TEST_F(DiagramGroups, ClickingANameMakesItsGroupCurrentAndOpensItsCurve)
{
    CPossibilityDiagram& fire = Group("Fire");
    Click(Centre(fire.highlightRect));
    EXPECT_EQ(GetCurrentPossibility(), &fire);
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"emitter Fire", "open"}));
    EXPECT_EQ(pane.opened, emitter->GetParamOrShape(0));

    // The current group's name stands on its highlight.
    window.repaint();
    const QImage image = Render(1);
    const QPoint corner(fire.highlightRect.left + 1, fire.highlightRect.top + 1);
    EXPECT_EQ(image.pixelColor(corner), QColor(0xFF, 0xD7, 0xD7));

    // Another group takes its place; clicking the current one's name again leaves none, and no curve open.
    pane.calls.clear();
    Click(Centre(Group("Spark").highlightRect));
    EXPECT_EQ(GetCurrentPossibility(), &Group("Spark"));
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"close", "type Spark", "open"}));
    Click(Centre(Group("Spark").highlightRect));
    EXPECT_EQ(GetCurrentPossibility(), nullptr);
    EXPECT_EQ(pane.opened, nullptr);
    EXPECT_NE(Render(1).pixelColor(corner), QColor(0xFF, 0xD7, 0xD7)) << "the highlight is gone";

    // The rows open and close by their expander still.
    GRID_ROW& flame = Row("Flame");
    ASSERT_TRUE(flame.expanded);
    Click({Group("Flame").highlightRect.left - 8, flame.y + window.GetRowHeight() / 2});
    EXPECT_FALSE(flame.expanded);
    EXPECT_EQ(GetCurrentPossibility(), nullptr);

    // Groups that go take the current group with them.
    Click(Centre(Group("Smoke").highlightRect));
    ASSERT_NE(GetCurrentPossibility(), nullptr);
    pane.calls.clear();
    emitter->DeleteParticlesTypeAt(2);
    Show();
    EXPECT_EQ(GetCurrentPossibility(), nullptr);
    EXPECT_EQ(pane.calls, std::vector<std::string>{"close"});
}

TEST_F(DiagramGroups, LockingATrackLeavesNoneOfItsGroupsCurrent)
{
    const auto lock = [&](int trackIndex) {
        const GRID_COLUMN& switches = *window.FindColumnById(kColumnAV);
        const GridRect cell = window.GetCellRect(window.FindColumnIndexById(kColumnAV), *window.GetRow(trackIndex));
        Click(window.GetCellItemRect(switches.items[2], cell).ToQRect().center());
    };
    Click(Centre(Group("Flame").highlightRect));
    ASSERT_EQ(GetCurrentPossibility(), &Group("Flame"));
    lock(0);
    ASSERT_TRUE(images->locked);
    EXPECT_EQ(GetCurrentPossibility(), &Group("Flame")) << "another track's lock leaves it";
    lock(0);
    lock(1);
    ASSERT_TRUE(track->locked);
    EXPECT_EQ(GetCurrentPossibility(), nullptr);
    EXPECT_EQ(pane.opened, nullptr);
}

TEST_F(DiagramGroups, TheMenuChoosesTheCurveThatTheGroupShows)
{
    CPossibilityDiagram& flame = Group("Flame");
    const int velocity = 3;
    QImage shot;
    QRect checked;
    const int offered = WorkMenu(flame, [&](QMenu& menu) {
        // Opening the menu already made the group current.
        EXPECT_EQ(GetCurrentPossibility(), &flame);
        EXPECT_TRUE(menu.actions()[0]->isChecked());
        QTest::mouseMove(&menu, menu.actionGeometry(menu.actions()[velocity]).center());
        menu.repaint();
        shot = menu.grab().toImage();
        shot.save(QDir::temp().filePath("diagram_menu.png"));
        checked = menu.actionGeometry(menu.actions()[0]);
        Choose(menu, velocity);
    });
    EXPECT_EQ(offered, 19);
    EXPECT_EQ(flame.selectedDiagram, velocity);
    EXPECT_EQ(GetCurrentPossibility(), &flame);
    EXPECT_EQ(pane.opened, Type(0).GetParam(static_cast<int>(ParticleParam::Velocity)));

    // The chosen entry carries a black square, not a check glyph; the rest of the menu is its grey.
    const double ratio = shot.devicePixelRatio();
    const auto at = [&](int x, int y) { return shot.pixelColor(QPointF(x * ratio, y * ratio).toPoint()); };
    const int middle = checked.top() + checked.height() / 2;
    EXPECT_EQ(at(checked.left() + 6, middle), Qt::black);
    EXPECT_EQ(at(checked.left() + 2, middle), QColor(0xF0, 0xF0, 0xF0));

    // The row now shows the chosen curve's name in its field.
    window.repaint();
    EXPECT_GT(flame.selectorRect.Width(), QFontMetrics(window.font()).horizontalAdvance("Velocity of particle"));

    // Choosing the entry already chosen changes nothing.
    pane.calls.clear();
    WorkMenu(flame, [&](QMenu& menu) { Choose(menu, velocity); });
    EXPECT_EQ(flame.selectedDiagram, velocity);
    EXPECT_EQ(pane.calls, (std::vector<std::string>{"close", "type Flame", "open"})) << "only the press's own";
}

// At both scales every diagram group's field lies after its name and its picture, within the cells before the time
// column, and a row's text stays within its row.
TEST_F(DiagramGroups, RowsFitAtEitherScale)
{
    // A long name deep down, with the longest curve name chosen.
    const std::string longName = "Spark of the second generation";
    Type(1).name = longName;
    Show();
    Group("Flame").selectedDiagram = 18;
    Click(Centre(Group("Smoke").highlightRect));
    for (const double scale : {1.0, 2.0}) {
        const QImage image = Render(scale);
        image.save(QDir::temp().filePath(QString("diagram_groups_%1.png").arg(scale)));
        for (const std::string& name : {std::string("Fire"), std::string("Flame"), longName, std::string("Smoke")}) {
            const CPossibilityDiagram& group = Group(name);
            const GRID_ROW& row = Row(name);
            EXPECT_GE(group.selectorRect.left, group.highlightRect.right + 30) << name;
            EXPECT_LE(group.selectorRect.right, window.GetColumn(kColumnTime).x) << name;
            EXPECT_GE(group.selectorRect.top, row.y) << name;
            EXPECT_LE(group.selectorRect.bottom, row.y + window.GetRowHeight()) << name;
            // The field runs from a pixel below the name's top to the name's bottom.
            EXPECT_EQ(group.selectorRect.top, group.highlightRect.top + 1) << name;
            EXPECT_EQ(group.selectorRect.bottom, group.highlightRect.bottom - 1) << name;
            EXPECT_GE(group.highlightRect.Width(), QFontMetrics(window.font()).horizontalAdvance(ToQt(name)) + 6)
                << name << " is shown whole";
        }
    }
}

}  // namespace
}  // namespace Zuverida
