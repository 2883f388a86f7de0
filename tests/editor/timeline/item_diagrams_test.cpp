#include "editor/properties/view_properties.h"
#include "editor/timeline/diagram_groups.h"
#include "editor/timeline/track_window.h"
#include "engine/model/emitter/particle_type.h"
#include "engine/model/items/physics_items.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/editor_window.h"

#include <QMenu>
#include <QScrollArea>

namespace Zuverida {
namespace {

/// The main window on an emitter "Fire" with the types Flame, and Spark, which Flame emits.
class ItemDiagrams : public EditorWindowTest {
protected:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        const auto emitter = MakeEmitter("Fire");
        CParticlesLib& flame = TypeBuilder(*emitter, "Flame");
        TypeBuilder(flame, "Spark");
        {
            const UndoScope step(document);
            document.GetRootFolder().InsertChild(emitter);
        }
        document.Select({emitter.get()});
        frame.resize(1400, 900);
        QCoreApplication::processEvents();
    }
    void TearDown() override { SetCurrentPossibility(nullptr); }

    CTrackWnd& Window() const { return *frame.findChild<CTrackWnd*>(); }
    CViewProperties& Properties() const
    {
        return dynamic_cast<CViewProperties&>(*frame.findChild<QWidget*>("properties"));
    }
    CParticleSystemLib& Fire() const { return *document.GetSelectedEmitter(); }
    CParticlesLib& Type(int index) const { return *Fire().GetParticlesType(index); }

    /// The row of a group of the shown track, by its name; null when there is none.
    GRID_ROW* Row(const std::string& name) const
    {
        GRID_ROW* top = Window().GetTopRow(0);
        for (GRID_ROW* row = top; row; row = GRID_ROW::Next(row, top, false))
            if (row->kind == kGroupRow && static_cast<CPossibility*>(row->data)->name == name)
                return row;
        return nullptr;
    }
    CPossibilityDiagram& Group(const std::string& name) const
    {
        return dynamic_cast<CPossibilityDiagram&>(*static_cast<CPossibility*>(Row(name)->data));
    }

    void Click(QPoint at)
    {
        Window().repaint();
        QTest::mouseClick(&Window(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        Window().repaint();
    }
    /// Opens a group row by a click on its name.
    void Open(const std::string& name)
    {
        GRID_ROW& row = *Row(name);
        ASSERT_FALSE(row.expanded);
        // The rows move while the window and the pane beside it settle after the last group opened, which takes
        // longer on a loaded machine: the click goes where the row lies once they have.
        Settle();
        // On the expander, which a diagram group has before its name.
        const GridRect cell = Window().GetCellRect(kColumnName, row);
        Click({cell.left + GetDiagramIndent(row) + 8, (cell.top + cell.bottom) / 2});
        ASSERT_TRUE(row.expanded) << name;
    }
    /// Lets the window system's answers about sizes arrive and be handled.
    void Settle()
    {
        for (int round = 0; round < 5; ++round) {
            QTest::qWait(10);
            Window().repaint();
            QCoreApplication::processEvents();
        }
    }
    /// The pane follows once the click has been handled.
    void ClickName(const std::string& name)
    {
        Click(Group(name).highlightRect.ToQRect().center());
        QTest::qWait(1);
        QCoreApplication::processEvents();
    }

    /// Whether the graph window lies open in the visible part of the properties pane.
    static bool IsOpenInView(const GraphWindow& window)
    {
        const QScrollArea* area = nullptr;
        for (const QWidget* up = window.parentWidget(); up && !area; up = up->parentWidget())
            area = qobject_cast<const QScrollArea*>(up);
        if (!area || window.GetSizeState() == SizeState::Collapsed)
            return false;
        const QRect shown(window.mapTo(area->viewport(), QPoint()), window.size());
        return area->viewport()->rect().intersects(shown);
    }
};

TEST_F(ItemDiagrams, AnEmittersTrackListsItsCurvesAndOpensThemInTheProperties)
{
    // Below the emitter's own track, its curves, with its types nested as they emit one another.
    ASSERT_NE(Row("NSpecialEffect"), nullptr);
    Open("NSpecialEffect");
    Open("Fire");
    Open("Flame");
    ASSERT_NE(Row("Spark"), nullptr);
    EXPECT_EQ(Row("Spark")->parent, Row("Flame"));
    EXPECT_TRUE(Window().visibleRegion().boundingRect().contains(Group("Spark").selectorRect.ToQRect()))
        << "the pane makes room for the rows";

    // The emitter's curve: the properties pane shows its graph, opened when it was collapsed, and collapsed again
    // when the group is left.
    const int changes = document.GetChangeCount();
    const CParamLib& direction = *Fire().GetParamOrShape(1);
    GraphWindow& directionGraph = *Properties().ScrollToWindow(direction);
    Properties().SetWindowState(directionGraph, SizeState::Collapsed);
    Group("Fire").selectedDiagram = 1;
    ClickName("Fire");
    EXPECT_EQ(GetCurrentPossibility(), &Group("Fire"));
    EXPECT_EQ(directionGraph.GetSizeState(), SizeState::Normal);
    EXPECT_TRUE(IsOpenInView(directionGraph));
    ClickName("Fire");
    EXPECT_EQ(GetCurrentPossibility(), nullptr);
    EXPECT_EQ(directionGraph.GetSizeState(), SizeState::Collapsed);

    // A type's curve: the type is selected, as from the project tree, and its graph comes into view. The rows stay.
    ClickName("Spark");
    EXPECT_EQ(document.GetSelectedParticles(), &Type(1));
    EXPECT_EQ(document.GetSelectedObject(), &Fire());
    ASSERT_NE(Row("Spark"), nullptr);
    EXPECT_EQ(GetCurrentPossibility(), &Group("Spark"));
    const CParamLib& life = *Type(1).GetParam(static_cast<int>(ParticleParam::Life));
    EXPECT_TRUE(IsOpenInView(*Properties().ScrollToWindow(life)));

    // A type renamed behind the rows' back: the selection that a click makes builds the groups anew, which takes the
    // clicked group away once its click is done.
    Type(0).name = "Blaze";
    ClickName("Flame");
    EXPECT_EQ(document.GetSelectedParticles(), &Type(0));
    EXPECT_NE(Row("Blaze"), nullptr);
    EXPECT_EQ(Row("Flame"), nullptr);
    EXPECT_EQ(GetCurrentPossibility(), nullptr);

    // Choosing a curve is no edit: nothing to undo, nothing to save.
    EXPECT_EQ(document.GetChangeCount(), changes);

    // A new type shows at once; an undo, which replaces the model, leaves no group current and the rows whole.
    {
        const UndoScope step(document);
        TypeBuilder(Type(1), "Ember");
        document.UpdateViews();
    }
    QCoreApplication::processEvents();
    ASSERT_NE(Row("Ember"), nullptr);
    EXPECT_EQ(GetCurrentPossibility(), nullptr);
    document.Undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(Row("Ember"), nullptr);
    EXPECT_NE(Row("NSpecialEffect"), nullptr);

    // Another kind of item lists none.
    CObstacle* obstacle = nullptr;
    {
        const UndoScope step(document);
        obstacle = &static_cast<CObstacle&>(document.GetRootFolder().InsertChild(std::make_shared<CObstacle>()));
    }
    document.Select({obstacle});
    QCoreApplication::processEvents();
    ASSERT_GT(Window().GetRowCount(), 0);
    EXPECT_EQ(Row("NSpecialEffect"), nullptr);
}

}  // namespace
}  // namespace Zuverida
