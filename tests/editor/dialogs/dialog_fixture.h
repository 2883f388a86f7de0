#pragma once

#include "editor/grid/grid_list.h"
#include "editor/grid/grid_window.h"
#include "editor/widgets/valuer.h"
#include "engine/base/random.h"
#include "tests/editor/curves/graph_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>

namespace Zuverida {

/// A user who works in the editor's dialogs: in their grids, their menus and the dialogs that they open in turn.
class DialogTest : public GraphTest {
protected:
    /// Has `work` done in the next modal dialog that opens above the one open now, if any.
    static void InNextDialog(std::function<void(QDialog&)> work)
    {
        QWidget* below = QApplication::activeModalWidget();
        auto* watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [watch, below, work = std::move(work)] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == below || !dialog->isVisible())
                return;
            watch->stop();
            watch->deleteLater();
            work(*dialog);
        });
        watch->start(10);
    }

    /// Chooses entry `index` of the next popup menu, separators not counted.
    static void ChooseInNextMenu(int index)
    {
        auto* watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [watch, index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            watch->stop();
            watch->deleteLater();
            QList<QAction*> actions = menu->actions();
            actions.removeIf([](QAction* action) { return action->isSeparator(); });
            menu->setActiveAction(actions[index]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        watch->start(10);
    }

    static void ClickButton(const QWidget& dialog, int id)
    {
        auto* button = dialog.findChild<QAbstractButton*>(QString::number(id));
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << id;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }

    /// Types `text` into a dialog's valuer through its typing field, which has the focus once the window is active, and
    /// accepts it with Return.
    static void Enter(QWidget& dialog, int id, const char* text)
    {
        auto* valuer = dialog.findChild<CValuer*>(QString::number(id));
        ASSERT_TRUE(valuer && valuer->isVisible() && valuer->isEnabled()) << id;
        QTest::mouseClick(valuer, Qt::LeftButton, {}, {2, valuer->height() / 2});
        QCoreApplication::processEvents();
        auto* field = dialog.findChild<QLineEdit*>("99");
        ASSERT_TRUE(field) << id;
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    /// The elements of one cell, in the order in which they were made.
    static std::vector<ELEMENT*> CellElements(const CGridPatternWnd& grid, int column, int row)
    {
        std::vector<ELEMENT*> found;
        for (int i = 0; i < grid.GetElementCount(); ++i) {
            ELEMENT* element = grid.GetElement(i);
            if (element->column == &grid.GetColumn(column) && element->row == grid.GetTopRow(row))
                found.push_back(element);
        }
        return found;
    }
    template <typename Element>
    static Element* FindCell(const CGridPatternWnd& grid, int column, int row, int nth = 0)
    {
        for (ELEMENT* element : CellElements(grid, column, row))
            if (auto* wanted = dynamic_cast<Element*>(element); wanted && nth-- == 0)
                return wanted;
        return nullptr;
    }

    static void ClickElement(CGridPatternWnd& grid, const ELEMENT& element, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&grid, button, {}, element.GetRect().ToQRect().center());
        QCoreApplication::processEvents();
    }
    /// Opens a list cell and chooses its entry `index`.
    static void Choose(CGridPatternWnd& grid, const CElementList& list, int index)
    {
        ChooseInNextMenu(index);
        ClickElement(grid, list);
    }
    /// Selects a row by a click on its cell.
    static void ClickRow(CGridPatternWnd& grid, int column, int row)
    {
        const QRect cell = grid.GetCellRect(column, row).ToQRect();
        QTest::mouseClick(&grid, Qt::LeftButton, {}, {cell.right() - 3, cell.center().y()});
        QCoreApplication::processEvents();
    }

    /// A picture of a window, as the user sees it, kept beside the test's files.
    static void Capture(QWidget& window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("ZUVERIDA_SCREENSHOTS");
        if (!folder.isEmpty())
            window.grab().save(folder + "/" + name + ".png");
    }
};

}  // namespace Zuverida
