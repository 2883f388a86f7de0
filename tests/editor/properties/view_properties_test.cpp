#include "editor/properties/view_properties.h"

#include "editor/base/commands.h"
#include "editor/properties/diagram_switch.h"
#include "editor/properties/property_page.h"
#include "editor/properties/tree_diagram.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// Shows nothing, and notes what it is told.
struct PlainGraph : GraphWindow {
    PlainGraph(const GraphContext& context, int parameter) : context(context), parameter(parameter) {}

    void Refresh() override { shown = FindCurve(context.document, context.owner, parameter); }
    void DropModel() override { shown = nullptr; }
    bool RevealCurve(const CParamLib& curve) override { return &curve == shown; }
    int GetBaseHeight() const override { return 130; }

    void SetState(SizeState state) { context.host->SetWindowState(*this, state); }
    bool IsWhollyInView() const { return visibleRegion().boundingRect() == rect(); }

    GraphContext context;
    int parameter;
    const CParamLib* shown = nullptr;
};

struct SwitchPage : PropertyPage {
    explicit SwitchPage(CParticlesDoc& document) : PropertyPage(document)
    {
        (new QHBoxLayout(this))
            ->addWidget(controls.AddCheckBox(7, "On", controls.TypeField(&ParticleSettings::enabled)));
    }
};

/// Takes the pictures dropped on the graphs.
struct DropPage : SwitchPage {
    explicit DropPage(CParticlesDoc& document) : SwitchPage(document) { made = this; }

    bool TakesFiles(const QStringList& paths) const override { return !paths.filter(".png").isEmpty(); }
    void TakeFiles(const QStringList& paths) override { dropped += paths; }

    QStringList dropped;
    static inline DropPage* made = nullptr;
};

/// An emitter with the types "Smoke" and "Rocket", the second of which emits "Spark".
class PropertiesPane : public testing::Test {
protected:
    void SetUp() override
    {
        const auto emitter = MakeEmitter();
        TypeBuilder(*emitter, "Smoke");
        TypeBuilder(TypeBuilder(*emitter, "Rocket").Get(), "Spark");
        document.GetRootFolder().InsertChild(emitter);

        const PageRow page{"OK", [](const CParticlesDoc& shown) { return shown.GetSelectedParticles() != nullptr; },
                           [](CParticlesDoc& shown, Commands&) { return new SwitchPage(shown); }};
        const PageRow dropPage{"OK", page.isShown, [](CParticlesDoc& shown, Commands&) { return new DropPage(shown); },
                               true};
        pane =
            new CViewProperties(document, commands, {{page, dropPage}, [](const GraphContext& context, int parameter) {
                                                         return new PlainGraph(context, parameter);
                                                     }});
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(new DiagramSwitch(document, commands, new QWidget, *pane));
        layout->addWidget(pane);
        list = static_cast<CTreeDiagram*>(window.findChild<QTreeWidget*>("diagrams"));
        window.resize(800, 600);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void Select(int type = -1)
    {
        document.Select(document.FindNode({{0}, type}));
        commands.Refresh();
        QApplication::processEvents();
    }

    PlainGraph& Graph(int id) { return *static_cast<PlainGraph*>(window.findChild<QWidget*>(QString::number(id))); }

    void Click(QTreeWidgetItem* line, Qt::KeyboardModifiers keys = {})
    {
        list->scrollToItem(line);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, keys, list->visualItemRect(line).topLeft() + QPoint(8, 8));
    }

    CParticlesDoc document;
    QWidget window;
    Commands commands{window};
    CViewProperties* pane = nullptr;
    CTreeDiagram* list = nullptr;
};

TEST_F(PropertiesPane, ShowsTheSelectionWithoutModifyingIt)
{
    Select();
    EXPECT_TRUE(Graph(1000).isVisible() && Graph(1013).isVisible());
    EXPECT_FALSE(pane->findChild<QTabWidget*>()->isVisible());

    Select(0);
    EXPECT_FALSE(Graph(1000).isVisible());
    EXPECT_EQ(Graph(1000).shown, nullptr);
    EXPECT_EQ(Graph(2002).shown, &document.GetSelectedParticles()->Curve(ParticleParam::Life));
    EXPECT_FALSE(Graph(2018).isVisible()) << "only for a type that emits";
    EXPECT_TRUE(pane->findChild<QCheckBox*>("7")->isChecked());

    pane->findChild<QTabWidget*>()->setCurrentIndex(1);
    Select();
    Select(1);
    EXPECT_TRUE(Graph(2018).isVisible());
    EXPECT_EQ(pane->findChild<QTabWidget*>()->currentIndex(), 1);

    document.Select({});
    EXPECT_FALSE(Graph(2002).isVisible());
    EXPECT_FALSE(document.IsModified() || document.CanUndo());
}

// Files dropped on a particle type's graph go to the page that takes them, even while another page is in front; an
// emitter's graphs take none.
TEST_F(PropertiesPane, FilesDroppedOnAGraphGoToTheirPage)
{
    QMimeData files;
    const auto drop = [&](QWidget& target, const char* path = "/pictures/a.png") {
        files.setUrls({QUrl::fromLocalFile(path)});
        const QPointF point = target.rect().center();
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &enter);
        QDropEvent dropped(point, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &dropped);
        return enter.isAccepted();
    };
    DropPage::made = nullptr;
    Select();
    EXPECT_FALSE(drop(Graph(1000)));

    Select(0);
    ASSERT_EQ(pane->findChild<QTabWidget*>()->currentIndex(), 0);
    EXPECT_FALSE(drop(Graph(2002), "/notes/a.txt"));
    EXPECT_TRUE(drop(Graph(2002)));
    const DropPage* page = std::exchange(DropPage::made, nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->dropped.join(";").toStdString(), "/pictures/a.png");
    EXPECT_FALSE(document.IsModified());
}

TEST_F(PropertiesPane, WindowStatesStayWithTheirObjectAndOutlastUndo)
{
    Select(0);
    auto* box = pane->findChild<QCheckBox*>("7");
    QTest::mouseClick(box, Qt::LeftButton, {}, {5, box->height() / 2});
    Graph(2002).SetState(SizeState::Collapsed);
    Graph(2003).context.host->SetExpandedHeight(Graph(2003), 200, false);

    document.Undo();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(Graph(2002).shown, &document.GetSelectedParticles()->Curve(ParticleParam::Life));
    Select(1);
    EXPECT_EQ(Graph(2002).height(), 130);
    Select(0);
    EXPECT_EQ(Graph(2002).height(), 26);
    EXPECT_EQ(Graph(2003).height(), 200);
    EXPECT_GT(Graph(2004).y(), Graph(2003).geometry().bottom());
    EXPECT_FALSE(document.IsModified());
}

TEST_F(PropertiesPane, AMaximisedWindowHasThePaneToItself)
{
    Select(1);
    Graph(2012).SetState(SizeState::Maximised);
    EXPECT_GE(Graph(2012).height(), pane->height() - 5);
    EXPECT_FALSE(Graph(2002).isVisible());

    EXPECT_EQ(pane->ScrollToWindow(document.GetSelectedParticles()->Curve(ParticleParam::Angle)), &Graph(2020));
    EXPECT_EQ(Graph(2020).GetSizeState(), SizeState::Maximised);
    EXPECT_FALSE(Graph(2012).isVisible());
    Graph(2020).SetState(SizeState::Normal);
    EXPECT_TRUE(Graph(2020).IsWhollyInView());

    Graph(2020).SetState(SizeState::Maximised);
    Select(0);
    EXPECT_TRUE(Graph(2002).isVisible()) << "this type has no such graph";
}

TEST_F(PropertiesPane, TheDiagramListSelectsAndJumps)
{
    Select();
    QTest::keyClick(window.windowHandle(), Qt::Key_F8);
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->topLevelItemCount(), 14 + 2);
    EXPECT_EQ(list->topLevelItem(14)->childCount(), 16);
    QTreeWidgetItem* rocket = list->topLevelItem(15);
    ASSERT_EQ(rocket->childCount(), 16 + 3 + 1);

    Click(rocket->child(19)->child(12));
    EXPECT_EQ(document.GetSelectedParticles()->name, "Spark");
    EXPECT_TRUE(Graph(2014).IsWhollyInView());
    Click(list->topLevelItem(9));
    EXPECT_EQ(document.GetSelectedParticles(), nullptr);
    EXPECT_TRUE(Graph(1009).IsWhollyInView());

    Click(rocket, Qt::ControlModifier);
    EXPECT_FALSE(document.GetSelectedEmitter()->GetParticlesType(1)->enabled);
    EXPECT_NE(rocket->child(0)->foreground(0), rocket->child(19)->child(0)->foreground(0));

    QTest::mouseClick(list->viewport(), Qt::RightButton);
    EXPECT_FALSE(list->isVisible());
}

}  // namespace
}  // namespace Zuverida
