#include "editor/grid/grid_list.h"
#include "editor/grid/grid_valuer.h"
#include "editor/grid/grid_window.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace Zuverida {
namespace {

/// A valuer cell over a plain number.
class NumberValuer : public CValuerElement {
public:
    explicit NumberValuer(double& value)
        : CValuerElement({ValueKind::OneDecimal, 0, 1000, 0.5}, BindField([&value]() -> double& { return value; }))
    {
    }
};

/// A grid of forty rows under a header, with a value cell, a check box and a button with a hot key.
class GridWindow : public testing::Test {
protected:
    class Window : public CGridPatternWnd {
    public:
        void SelectRowInRect(int topRow, GRID_ROW&) override { touched.push_back(topRow); }
        void OnCellClick(int column, int topRow, GRID_ROW*, int, int, int) override
        {
            clicks.push_back({column, topRow});
        }
        void OnCellRightClick(int, int, GRID_ROW*, int, int, int, int) override { ++rightClicks; }
        /// The element itself, then the elements of `linked`.
        ELEMENT* NextEditTarget(ELEMENT* element) override
        {
            ELEMENT* next = linkPosition == 0                    ? element
                            : linkPosition <= std::ssize(linked) ? linked[linkPosition - 1]
                                                                 : nullptr;
            linkPosition = next ? linkPosition + 1 : 0;
            return next;
        }
        void BeginChange() override { ++begun; }
        void EndChange() override { ++ended; }
        void OnElementChanged() override { update(); }
        int HeldArrow() const { return heldArrow; }
        int OnCellPress(int, int, GRID_ROW*, int, int, int, int) override { return dragPermission; }
        void RepaintRect(const GridRect& rect) override
        {
            if (rect.left == GetClientRect().left && rect.top == GetClientRect().top &&
                rect.right == GetClientRect().right && rect.bottom == GetClientRect().bottom)
                ++wholeRepaints;
            CGridPatternWnd::RepaintRect(rect);
        }

        int wholeRepaints = 0;

        int dragPermission = 1;
        std::vector<int> touched;
        std::vector<std::pair<int, int>> clicks;
        int rightClicks = 0;
        std::vector<ELEMENT*> linked;
        std::ptrdiff_t linkPosition = 0;
        int begun = 0, ended = 0;
    };

    class Counter : public CElementButton {
    public:
        using CElementButton::CElementButton;
        void OnClick(int, int) override { ++clicks; }
        int clicks = 0;
    };

    void SetUp() override
    {
        window.resize(400, 300);
        window.CreateGrid(nullptr, 2, 40, kHeaderBand | kColumnGaps | kVertScrollBar);
        for (int i = 0; i < 2; ++i) {
            window.GetColumn(i).width = 100;
            window.GetColumn(i).caption = QString("Column %1").arg(i);
        }
        auto cell = std::make_unique<CElementValuer>(std::make_unique<NumberValuer>(number));
        cell->SetPosition(250, 100);
        cell->modelBound = true;
        valuer = &static_cast<CElementValuer&>(window.InsertElement(std::move(cell)));
        check = &window.InsertElement(std::make_unique<CElementCheckBox>(2, 250, 150, 14, "On", window.font()));
        auto button = std::make_unique<Counter>(3, 250, 200, 16, 16, "Count", QIcon());
        button->hotKey = Qt::Key_K;
        counter = static_cast<Counter*>(&window.InsertElement(std::move(button)));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    /// A mouse event with the left button, `time` milliseconds into the test.
    void Send(QEvent::Type type, QPoint point, int time = 0, Qt::KeyboardModifiers keys = {})
    {
        QMouseEvent event(type, point, window.mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, keys);
        event.setTimestamp(time);
        QApplication::sendEvent(&window, &event);
    }

    /// Chooses entry `index` of the next popup menu, separators not counted.
    static void ChooseInNextMenu(int index)
    {
        auto* watch = new QTimer;
        QObject::connect(watch, &QTimer::timeout, [watch, index] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            watch->deleteLater();
            QList<QAction*> actions = menu->actions();
            actions.removeIf([](QAction* action) { return action->isSeparator(); });
            menu->setActiveAction(actions[index]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        watch->start(10);
    }

    QPoint ValuerPoint() const { return valuer->GetRect().ToQRect().center(); }
    QLineEdit* Editor() const { return window.findChild<QLineEdit*>("99"); }

    double number = 2;
    Window window;
    CElementValuer* valuer = nullptr;
    ELEMENT* check = nullptr;
    Counter* counter = nullptr;
};

TEST_F(GridWindow, TheWheelScrollsTwelvePixelsANotch)
{
    QTest::mouseMove(&window, {50, 100});
    QWheelEvent down({50, 100}, window.mapToGlobal(QPoint(50, 100)), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    QApplication::sendEvent(&window, &down);
    EXPECT_EQ(window.GetScrollY(), 12);
    QWheelEvent up({50, 100}, window.mapToGlobal(QPoint(50, 100)), {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase,
                   false);
    QApplication::sendEvent(&window, &up);
    EXPECT_EQ(window.GetScrollY(), 0);
}

// A wheel event that the grid does not accept goes on to the window around it.
TEST_F(GridWindow, AGridWithoutABarLeavesTheWheelToTheWindowAroundIt)
{
    for (const bool bar : {false, true}) {
        Window grid;
        grid.resize(300, 200);
        grid.CreateGrid(nullptr, 1, 40, kHeaderBand | (bar ? kVertScrollBar : 0));
        const QPoint point(50, 100);
        QWheelEvent down(point, grid.mapToGlobal(point), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid, &down);
        EXPECT_EQ(down.isAccepted(), bar) << bar;
    }
}

TEST_F(GridWindow, AClickOnAValueOpensTheEditorAndOnlyAChangedTextApplies)
{
    Send(QEvent::MouseButtonPress, ValuerPoint(), 0);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 50);
    QLineEdit* editor = Editor();
    ASSERT_TRUE(editor && editor->isVisible() && editor->hasFocus());
    EXPECT_EQ(editor->text(), "2.0");
    EXPECT_EQ(editor->selectedText(), "2.0");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(window.begun, 0) << "an unchanged text applies nothing";

    Send(QEvent::MouseButtonPress, ValuerPoint(), 1000);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 1050);
    QTest::keyClicks(editor, "7*3");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(number, 2);

    Send(QEvent::MouseButtonPress, ValuerPoint(), 2000);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 2050);
    QTest::keyClicks(editor, "7*3");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(number, 21);
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.ended, 1);
}

// The editor stays in the value's own room, which ends where the caption of the value after it begins.
TEST_F(GridWindow, TheEditorOfAValueCoversNothingOfTheValueAfterIt)
{
    double other = 5;
    auto cell = std::make_unique<CElementValuer>(std::make_unique<NumberValuer>(other));
    cell->anchor = valuer;
    cell->SetPosition(20, 0);
    cell->SetCaption("to:");
    const auto& next = static_cast<CElementValuer&>(window.InsertElement(std::move(cell)));
    window.repaint();

    Send(QEvent::MouseButtonPress, ValuerPoint(), 0);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 50);
    const QLineEdit* editor = Editor();
    ASSERT_TRUE(editor && editor->isVisible());
    const int caption = next.GetRect().left - 3 - QFontMetrics(next.GetValuer().font()).horizontalAdvance("to:");
    EXPECT_LT(QRect(editor->mapTo(&window, QPoint()), editor->size()).right(), caption);
    EXPECT_GE(editor->width(), valuer->GetRect().Width() + 12)
        << "what it may not take on the right it takes on the left";
}

TEST_F(GridWindow, AClickElsewhereClosesTheEditorAndDoesNothingMore)
{
    Send(QEvent::MouseButtonPress, ValuerPoint(), 0);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 50);
    QTest::keyClicks(Editor(), "9");
    QTest::mouseClick(&window, Qt::LeftButton, {}, {50, 50});
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(window.clicks.empty()) << "the press that closed the editor reached no cell";
}

// A right press while a value is typed in only closes the editor, and the next left click is a click again.
TEST_F(GridWindow, ARightPressOnlyClosesTheEditor)
{
    Send(QEvent::MouseButtonPress, ValuerPoint(), 0);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 50);
    ASSERT_TRUE(Editor()->isVisible());
    QTest::mouseClick(&window, Qt::RightButton, {}, {50, 50});
    EXPECT_FALSE(Editor()->isVisible());
    EXPECT_EQ(window.rightClicks, 0) << "the press that closed the editor reached no cell";
    QTest::mouseClick(&window, Qt::LeftButton, {}, {50, 50});
    EXPECT_EQ(window.clicks.size(), 1u);
    QTest::mouseClick(&window, Qt::RightButton, {}, {50, 50});
    EXPECT_EQ(window.rightClicks, 1);
}

// A value opened by Tab changes the fields that the grid names at that moment, as one opened by a press does.
TEST_F(GridWindow, AValueOpenedByTabLinksTheFieldsOfTheOtherRows)
{
    double other = 5, next = 7;
    auto* follower = &window.InsertElement(std::make_unique<CElementValuer>(std::make_unique<NumberValuer>(other)));
    follower->SetPosition(330, 100);
    auto* after = &static_cast<CElementValuer&>(
        window.InsertElement(std::make_unique<CElementValuer>(std::make_unique<NumberValuer>(next))));
    after->SetPosition(330, 150);
    window.repaint();
    const auto typeFromAfter = [&](const char* text) {
        QTest::mouseClick(&window, Qt::LeftButton, {}, after->GetRect().ToQRect().center());
        ASSERT_TRUE(Editor()->isVisible());
        // Back past the follower, the button and the check box to the first value.
        QTest::keyClick(Editor(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(Editor(), Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClicks(Editor(), text);
        QTest::keyClick(Editor(), Qt::Key_Return);
    };

    // Linked by a press, then no longer named: the typed value stays with its own field.
    window.linked = {follower};
    Send(QEvent::MouseButtonPress, ValuerPoint(), 0);
    Send(QEvent::MouseButtonRelease, ValuerPoint(), 50);
    QTest::keyClick(Editor(), Qt::Key_Escape);
    window.linked.clear();
    typeFromAfter("9");
    EXPECT_EQ(number, 9);
    EXPECT_EQ(other, 5);

    window.linked = {follower};
    typeFromAfter("4");
    EXPECT_EQ(number, 4);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(next, 7);
}

TEST_F(GridWindow, ADragChangesTheValueOnceItIsLateEnough)
{
    const QPoint start = ValuerPoint();
    Send(QEvent::MouseButtonPress, start, 0);
    Send(QEvent::MouseMove, start + QPoint(20, 0), 100);
    EXPECT_EQ(number, 2) << "too early to be a drag";
    Send(QEvent::MouseMove, start + QPoint(20, 0), 300);
    EXPECT_EQ(number, 12);
    Send(QEvent::MouseMove, start + QPoint(2, 0), 320, Qt::ShiftModifier);
    EXPECT_EQ(number, 12);
    Send(QEvent::MouseButtonRelease, start + QPoint(2, 0), 400);
    EXPECT_FALSE(Editor() && Editor()->isVisible());
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.ended, 1);
}

TEST_F(GridWindow, CheckBoxesToggleAndHotKeysPress)
{
    const QPoint box = check->GetRect().ToQRect().center();
    QTest::mouseClick(&window, Qt::LeftButton, {}, box);
    EXPECT_TRUE(check->pressed);
    QTest::mouseClick(&window, Qt::LeftButton, {}, box);
    EXPECT_FALSE(check->pressed);

    QTest::keyClick(&window, Qt::Key_K);
    EXPECT_EQ(counter->clicks, 1);
    QTest::mouseClick(&window, Qt::LeftButton, {}, counter->GetRect().ToQRect().center());
    EXPECT_EQ(counter->clicks, 2);
    QTest::mousePress(&window, Qt::LeftButton, {}, counter->GetRect().ToQRect().center());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(counter->clicks, 2) << "released elsewhere";
}

// A held button follows the mouse: dragged off it stops looking pressed. A check box keeps its tick.
TEST_F(GridWindow, AHeldButtonDraggedOffItLooksUp)
{
    const QPoint button = counter->GetRect().ToQRect().center();
    Send(QEvent::MouseButtonPress, button);
    ASSERT_TRUE(counter->pressed);
    Send(QEvent::MouseMove, button + QPoint(40, 0));
    EXPECT_FALSE(counter->pressed);
    EXPECT_FALSE(counter->hot);
    Send(QEvent::MouseButtonRelease, button + QPoint(40, 0));
    EXPECT_EQ(counter->clicks, 0);

    const QPoint box = check->GetRect().ToQRect().center();
    Send(QEvent::MouseButtonPress, box);
    Send(QEvent::MouseMove, box + QPoint(40, 0));
    EXPECT_TRUE(check->pressed) << "a tick is no held look";
    Send(QEvent::MouseButtonRelease, box + QPoint(40, 0));
}

// An arrow stays held while the mouse is over that arrow, and no farther.
TEST_F(GridWindow, AHeldArrowLetsGoWhereItsOwnRectangleEnds)
{
    Window grid;
    grid.resize(400, 200);
    grid.CreateGrid(nullptr, 2, 40, kHorzScrollBar | kVertScrollBar);
    grid.GetColumn(0).width = grid.GetColumn(1).width = 300;
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.RecalcLayout();
    const auto send = [&grid](QEvent::Type type, QPoint point) {
        QMouseEvent event(type, point, grid.mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(&grid, &event);
    };
    for (const bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "left arrow" : "up arrow");
        const GridRect arrow = horizontal ? grid.GetLayout().leftArrow : grid.GetLayout().upArrow;
        ASSERT_GT(arrow.Width(), 0);
        ASSERT_GT(arrow.Height(), 0);
        const QPoint first(arrow.left, arrow.top);
        send(QEvent::MouseButtonPress, first);
        const int kind = horizontal ? kHitLeftArrow : kHitUpArrow;
        EXPECT_EQ(grid.HeldArrow(), kind);
        send(QEvent::MouseMove, {arrow.right - 1, arrow.bottom - 1});
        EXPECT_EQ(grid.HeldArrow(), kind) << "its last pixel";
        send(QEvent::MouseMove, horizontal ? QPoint(arrow.right, arrow.top) : QPoint(arrow.left, arrow.bottom));
        EXPECT_EQ(grid.HeldArrow(), -1) << "just past it";
        send(QEvent::MouseMove, first);
        EXPECT_EQ(grid.HeldArrow(), kind) << "back over it";
        send(QEvent::MouseButtonRelease, first);
        EXPECT_EQ(grid.HeldArrow(), -1);
    }
}

// A value that stands free in the window, not in a cell, shows its drag over the whole window.
TEST_F(GridWindow, AFreeValueRepaintsTheWholeWindowWhileDragged)
{
    class Painted : public CGridPatternWnd {
    public:
        QRegion painted;
        void SelectRowInRect(int, GRID_ROW&) override {}

    protected:
        void paintEvent(QPaintEvent* event) override
        {
            painted += event->region();
            CGridPatternWnd::paintEvent(event);
        }
    };
    Painted grid;
    grid.resize(300, 200);
    grid.CreateGrid(nullptr, 1, 4, kHeaderBand);
    double value = 2;
    auto cell = std::make_unique<CElementValuer>(std::make_unique<NumberValuer>(value));
    cell->SetPosition(150, 150);
    auto& free = static_cast<CElementValuer&>(grid.InsertElement(std::move(cell)));
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    const QPoint start = free.GetRect().ToQRect().center();
    const auto send = [&grid](QEvent::Type type, QPoint point, int time) {
        QMouseEvent event(type, point, grid.mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        event.setTimestamp(time);
        QApplication::sendEvent(&grid, &event);
    };
    send(QEvent::MouseButtonPress, start, 0);
    QCoreApplication::processEvents();
    grid.painted = {};
    send(QEvent::MouseMove, start + QPoint(20, 0), 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(value, 12);
    EXPECT_TRUE(grid.painted.contains(grid.GetClientRect().ToQRect())) << grid.painted.boundingRect().width();
    send(QEvent::MouseButtonRelease, start + QPoint(20, 0), 400);
}

TEST_F(GridWindow, AHotKeyWithAModifierLetsGoWhenEitherKeyGoesUp)
{
    counter->hotKeyModifiers = ELEMENT::kNeedsShift;
    // Sent one by one: the release of a modifier still carries it in the event's modifiers.
    const auto key = [this](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(type, code, modifiers);
        QApplication::sendEvent(&window, &event);
    };
    key(QEvent::KeyPress, Qt::Key_K, {});
    EXPECT_FALSE(counter->pressed) << "Shift is not held";
    key(QEvent::KeyRelease, Qt::Key_K, {});

    for (const bool modifierFirst : {true, false}) {
        SCOPED_TRACE(modifierFirst ? "Shift goes up first" : "the key goes up first");
        const int before = counter->clicks;
        key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        key(QEvent::KeyPress, Qt::Key_K, Qt::ShiftModifier);
        EXPECT_TRUE(counter->pressed);
        key(QEvent::KeyRelease, Qt::Key_J, Qt::ShiftModifier);
        EXPECT_TRUE(counter->pressed) << "another key going up leaves it held";
        key(QEvent::KeyRelease, modifierFirst ? Qt::Key_Shift : Qt::Key_K, Qt::ShiftModifier);
        EXPECT_FALSE(counter->pressed);
        EXPECT_EQ(counter->clicks, before + 1);
        key(QEvent::KeyRelease, modifierFirst ? Qt::Key_K : Qt::Key_Shift,
            modifierFirst ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(counter->clicks, before + 1) << "one click for one press";
    }
}

TEST_F(GridWindow, TheHeaderBandEndsInTheTextColourAndAColumnMovesAfterAVerticalDrag)
{
    const GridRect header = window.GetLayout().header;
    const QImage still = window.grab().toImage();
    EXPECT_EQ(still.pixelColor(50, header.bottom - 1), QColor(Qt::black));
    EXPECT_EQ(still.pixelColor(50, header.top), QColor(243, 243, 243));

    // Three pixels straight down is a move: the moving header is framed where it is.
    Send(QEvent::MouseButtonPress, {30, 8});
    Send(QEvent::MouseMove, {30, 11});
    const QImage moving = window.grab().toImage();
    EXPECT_EQ(moving.pixelColor(50, header.top), QColor(Qt::black));
    // Its frame's right side stands on the first pixel after the column.
    const int right = header.left + window.GetColumn(0).width;
    EXPECT_EQ(moving.pixelColor(right, (header.top + header.bottom) / 2), QColor(Qt::black));
    Send(QEvent::MouseMove, {140, 11});
    Send(QEvent::MouseButtonRelease, {140, 11});
    EXPECT_EQ(window.GetColumn(0).caption, "Column 1");
}

// A hidden column lies where the next one begins, so a header dragged over it passes it.
TEST_F(GridWindow, AColumnMovesPastAHiddenOne)
{
    Window grid;
    grid.resize(400, 200);
    grid.CreateGrid(nullptr, 3, 4, kHeaderBand | kColumnGaps);
    for (int i = 0; i < 3; ++i) {
        grid.GetColumn(i).width = 100;
        grid.GetColumn(i).caption = QString("Column %1").arg(i);
    }
    grid.GetColumn(1).visible = false;
    grid.RecalcLayout();
    const auto send = [&grid](QEvent::Type type, QPoint point) {
        QMouseEvent event(type, point, grid.mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QApplication::sendEvent(&grid, &event);
    };
    send(QEvent::MouseButtonPress, {30, 8});
    for (const int x : {34, 140, 160})
        send(QEvent::MouseMove, {x, 8});
    send(QEvent::MouseButtonRelease, {160, 8});
    QStringList shown;
    for (int i = 0; i < 3; ++i)
        if (grid.GetColumn(i).visible)
            shown.push_back(grid.GetColumn(i).caption);
    EXPECT_EQ(shown.join(","), "Column 2,Column 0");
}

TEST_F(GridWindow, DraggingAGripResizesItsColumn)
{
    QTest::mousePress(&window, Qt::LeftButton, {}, {101, 10});
    QTest::mouseMove(&window, {141, 10});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {141, 10});
    EXPECT_EQ(window.GetColumn(0).width, 141) << "the right edge follows the mouse";
    EXPECT_EQ(window.GetColumn(1).x, 144);
}

TEST_F(GridWindow, ADragFromACellSelectsTheRowsItTouches)
{
    QTest::mousePress(&window, Qt::LeftButton, {}, {30, 30});
    EXPECT_EQ(window.GetCurrentRow(), 0);
    QTest::mouseMove(&window, {31, 31});
    EXPECT_EQ(window.GetDragMode(), kNoDrag) << "a move of 2 pixels starts nothing";
    QTest::mouseMove(&window, {60, 60});
    EXPECT_EQ(window.GetDragMode(), kRectSelection);
    QTest::mouseMove(&window, {60, 62});
    QTest::mouseRelease(&window, Qt::LeftButton, {}, {60, 62});
    EXPECT_EQ(window.GetDragMode(), kNoDrag);
    EXPECT_EQ(window.touched.back(), 2);
    EXPECT_TRUE(window.clicks.empty());

    QTest::mouseClick(&window, Qt::LeftButton, {}, {150, 45});
    ASSERT_EQ(window.clicks.size(), 1u);
    EXPECT_EQ(window.clicks[0], std::make_pair(1, 1));
}

TEST_F(GridWindow, ARowDragCarriesAFrameOfTheSelectedRowUntilItEnds)
{
    window.SetSelectedRow(1);
    const int top = window.GetTopRow(1)->y;
    QCursor::setPos(window.mapToGlobal(QPoint(30, top + 5)));
    ASSERT_TRUE(window.BeginDragImage(0));
    const QWidget* image = window.GetDragImage();
    ASSERT_TRUE(image && image->isVisible());
    EXPECT_EQ(image->size(), QSize(100, window.GetRowHeight()));
    const QImage picture = qobject_cast<const QLabel*>(image)->pixmap().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 160, 255));
    EXPECT_EQ(picture.pixelColor(99, window.GetRowHeight() - 1), QColor(0, 160, 255));
    EXPECT_EQ(picture.pixelColor(50, window.GetRowHeight() / 2).alpha(), 0) << "the inside lets the grid through";

    // It follows the mouse from the point where it was taken, and goes with the drag.
    Send(QEvent::MouseButtonPress, {30, top + 5});
    window.BeginDrag({30, top + 5, 30, top + 5});
    image = window.GetDragImage();
    ASSERT_TRUE(image && image->isVisible()) << "a row drag shows the picture of its rows";
    Send(QEvent::MouseMove, {60, top + 45});
    EXPECT_EQ(image->pos(), window.mapToGlobal(QPoint(30, top + 40)));
    Send(QEvent::MouseButtonRelease, {60, top + 45});
    EXPECT_FALSE(window.GetDragImage());

    window.SetSelectedRow(-1);
    EXPECT_FALSE(window.BeginDragImage(0)) << "no selected row in view";
}

TEST_F(GridWindow, ARowDragFromACellShowsThePictureOfItsRow)
{
    window.dragPermission = 2;
    const int top = window.GetTopRow(2)->y;
    QCursor::setPos(window.mapToGlobal(QPoint(30, top + 5)));
    Send(QEvent::MouseButtonPress, {30, top + 5});
    Send(QEvent::MouseMove, {30, top + 15});
    ASSERT_EQ(window.GetDragMode(), kRowDrag);
    const QWidget* image = window.GetDragImage();
    ASSERT_TRUE(image && image->isVisible());
    EXPECT_EQ(image->size(), QSize(100, window.GetRowHeight())) << "the pressed column's width";
    Send(QEvent::MouseButtonRelease, {30, top + 15});
    EXPECT_FALSE(window.GetDragImage());
}

// Another grid that a row drag may drop into shows where the row would go.
TEST_F(GridWindow, AnotherDropTargetShowsItsMarker)
{
    Window target;
    target.setParent(&window);
    target.setGeometry(0, 150, 200, 150);
    target.CreateGrid(nullptr, 1, 10, 0);
    target.GetColumn(0).width = 100;
    target.RecalcLayout();
    target.show();
    window.dragPermission = 2;
    const int top = window.GetTopRow(0)->y;
    Send(QEvent::MouseButtonPress, {30, top + 5});
    Send(QEvent::MouseMove, {30, top + 15});
    ASSERT_EQ(window.GetDragMode(), kRowDrag);
    window.dropTargets.insert(window.dropTargets.begin(), &target);
    const QPoint over = target.mapTo(&window, QPoint(30, target.GetTopRow(3)->y + 2));
    Send(QEvent::MouseMove, over);
    ASSERT_EQ(target.GetDropRow(), 3);
    QImage painted(target.size(), QImage::Format_ARGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        target.PaintDragMarker(painter);
    }
    EXPECT_EQ(painted.pixelColor(50, target.GetTopRow(3)->y + 2), QColor(Qt::black));
    Send(QEvent::MouseButtonRelease, over);
    EXPECT_EQ(target.GetDropRow(), -1);
}

TEST_F(GridWindow, TheColumnMenuHidesAndShowsColumns)
{
    ChooseInNextMenu(0);
    QTest::mouseClick(&window, Qt::RightButton, {}, {150, 10});
    EXPECT_FALSE(window.GetColumn(1).visible);
    EXPECT_EQ(window.HitTest(150, 30).kind, kHitRightMargin);
}

TEST_F(GridWindow, AListAppliesTheChosenItem)
{
    class Choice : public CElementList {
    public:
        using CElementList::CElementList;
    };
    auto* list = static_cast<CElementList*>(&window.InsertElement(std::make_unique<Choice>(4, 250, 240, 80, 16)));
    list->AddItem("First", 1);
    list->AddItem("Second", 2);
    list->modelBound = true;
    list->SetCurSel(0);
    ChooseInNextMenu(1);
    QTest::mouseClick(&window, Qt::LeftButton, {}, list->GetRect().ToQRect().center());
    EXPECT_EQ(list->GetCurValue(), 2);
    EXPECT_EQ(window.begun, 1);
    EXPECT_EQ(window.ended, 1);
}

}  // namespace
}  // namespace Zuverida

namespace Zuverida {
namespace {

QIcon Solid(QColor colour)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

/// The element painted alone over white, in a state.
template <typename Element>
QImage PaintedIn(Element& element, bool pressed, bool hot, bool enabled = true)
{
    element.pressed = pressed;
    element.hot = hot;
    element.enabled = enabled;
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    element.Paint(painter, {0, 0, 20, 20});
    return image;
}

TEST(GridButtons, ASevenPictureButtonShowsTheLookOfEachState)
{
    const QColor normal(255, 0, 0), hot(0, 255, 0), on(0, 0, 255), onHot(255, 255, 0);
    CElementButton7 button(1, 0, 0, 20, 20, {}, {Solid(normal), Solid(hot), Solid(on), Solid(onHot)}, Qt::white);
    const struct {
        bool on, pressed, hot;
        QColor shown;
        bool shifted;
    } cases[] = {
        {false, false, false, normal, false}, {false, false, true, hot, false}, {false, true, false, on, true},
        {false, true, true, on, true},        {true, false, false, on, false},  {true, false, true, onHot, false},
        {true, true, false, onHot, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << c.pressed << c.hot);
        button.on = c.on;
        const QImage image = PaintedIn(button, c.pressed, c.hot);
        EXPECT_EQ(image.pixelColor(10, 10), c.shown);
        // The picture fills the button, or lies one pixel down and right of it when pressed.
        EXPECT_EQ(image.pixelColor(0, 0) == c.shown, !c.shifted);
        EXPECT_EQ(image.pixelColor(19, 19), c.shown);
    }
    // A smaller picture stands at the top-left corner.
    QPixmap small(8, 8);
    small.fill(normal);
    CElementButton7 corner(2, 0, 0, 20, 20, {}, {QIcon(small), QIcon(small), QIcon(small), QIcon(small)}, Qt::white);
    const QImage cornered = PaintedIn(corner, false, false);
    EXPECT_EQ(cornered.pixelColor(0, 0), normal);
    EXPECT_EQ(cornered.pixelColor(7, 7), normal);
    EXPECT_EQ(cornered.pixelColor(10, 10), QColor(Qt::white));
    button.on = false;
    const QColor faded = PaintedIn(button, false, false, false).pixelColor(10, 10);
    EXPECT_EQ(faded.red(), 255);
    EXPECT_NEAR(faded.green(), 255 * 0.65, 2) << "the normal picture at 35 % over white";
}

class PictureChoice : public CElementPictureList {
public:
    PictureChoice() : CElementPictureList(1, 0, 0, 20, 20) {}
    bool UsesAlternatePictures() const override { return alternate; }
    bool alternate = true;
};

TEST(GridPictureLists, AOnePictureItemIsFramedInEveryLookButTheNormalOne)
{
    QPixmap small(10, 10);
    small.fill(Qt::red);
    PictureChoice list;
    list.InsertItem(std::make_unique<EITEM>(QIcon(small), QColor(Qt::white)));
    list.SetCurSel(0);
    const QColor white(Qt::white), green(224, 255, 224);
    const struct {
        const char* look;
        bool alternate, pressed, hot;
        bool framed;
        QColor around;
    } cases[] = {
        {"normal", false, false, false, false, white}, {"hot", false, false, true, true, green},
        {"pressed", false, true, false, true, white},  {"on", true, false, false, true, white},
        {"on-hot", true, false, true, true, green},    {"on-pressed", true, true, true, true, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.look);
        list.alternate = c.alternate;
        const QImage image = PaintedIn(list, c.pressed, c.hot);
        EXPECT_EQ(image.pixelColor(0, 0) == QColor(Qt::black), c.framed);
        EXPECT_EQ(image.pixelColor(19, 19) == QColor(Qt::black), c.framed);
        EXPECT_EQ(image.pixelColor(2, 2), c.around);
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red)) << "centred, and not moved when pressed";
    }
    const QImage disabled = PaintedIn(list, false, false, false);
    EXPECT_EQ(disabled.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_NEAR(disabled.pixelColor(10, 10).green(), 255 * 0.65, 2) << "the picture at 35 % over the background";
}

TEST(GridPictureLists, AFourPictureItemShowsEachOfItsOwnLooks)
{
    const QColor normal(255, 0, 0), hot(0, 255, 0), on(0, 0, 255), onHot(255, 255, 0);
    PictureChoice list;
    list.InsertItem(std::make_unique<EITEM>(Solid(normal), Solid(hot), Solid(on), Solid(onHot), QColor(Qt::white)));
    list.SetCurSel(0);
    const struct {
        bool alternate, pressed, hot;
        QColor shown;
        bool shifted;
    } cases[] = {
        {false, false, false, normal, false}, {false, false, true, hot, false},  {false, true, false, on, true},
        {true, false, false, on, false},      {true, false, true, onHot, false}, {true, true, false, onHot, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alternate << c.pressed << c.hot);
        list.alternate = c.alternate;
        const QImage image = PaintedIn(list, c.pressed, c.hot);
        EXPECT_EQ(image.pixelColor(10, 10), c.shown);
        EXPECT_EQ(image.pixelColor(0, 0) == c.shown, !c.shifted) << "no frame; pressed lies one pixel down";
    }
    list.alternate = false;
    EXPECT_NEAR(PaintedIn(list, false, false, false).pixelColor(10, 10).green(), 255 * 0.65, 2);
}

TEST(GridButtons, AHeldButtonUnderTheMouseLooksHotUnlessItHasADownPicture)
{
    CElementButtonFixed plain(1, 0, 0, 20, 20, {}, Solid(Qt::red));
    EXPECT_EQ(PaintedIn(plain, true, true), PaintedIn(plain, false, true));
    EXPECT_NE(PaintedIn(plain, true, false), PaintedIn(plain, false, false)) << "down and away from the mouse";

    CElementButtonFixed twoPictures(2, 0, 0, 20, 20, {}, Solid(Qt::red), Solid(Qt::blue));
    const QImage heldHot = PaintedIn(twoPictures, true, true);
    EXPECT_EQ(heldHot.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_NE(heldHot, PaintedIn(twoPictures, true, false)) << "the hot look of the down picture";
}

// Both strokes of a cross run from four pixels inside one corner to four pixels inside the opposite one, the far
// ends included: the same pixels upside down.
TEST(GridButtons, CrossesAreAlikeUpsideDown)
{
    const auto expectCross = [](const QImage& image, int left) {
        const QImage cross = image.copy(left + 4, 4, 13, 13);
        for (const QPoint corner : {QPoint(0, 0), QPoint(12, 0), QPoint(0, 12), QPoint(12, 12)})
            EXPECT_EQ(cross.pixelColor(corner), QColor(Qt::black)) << corner.x() << "," << corner.y();
        EXPECT_EQ(cross.pixelColor(6, 0), cross.pixelColor(6, 3)) << "nothing between the ends";
        EXPECT_EQ(cross, cross.mirrored(false, true));
        EXPECT_EQ(cross, cross.mirrored(true, false));
    };
    CElementCheckBox box(1, 0, 0, 20, "", QFont());
    expectCross(PaintedIn(box, true, false), 0);

    class Picker : public CElementSelector {
    public:
        using CElementSelector::CElementSelector;
        int Choose() override { return 0; }
        void SetChoice(int) override {}
    };
    Picker picker(2, false, 0, 0, 80, 20);
    QImage painted(80, 20, QImage::Format_ARGB32);
    painted.fill(Qt::white);
    {
        QPainter painter(&painted);
        picker.Paint(painter, {0, 0, 80, 20});
    }
    // The clear button is the square at the right end.
    expectCross(painted, 60);
}

// An underlined link that does not fit is as large as the part of it that shows.
TEST(GridLinks, AnUnderlinedLinkTakesTheSizeOfWhatShows)
{
    CElementLink link(1, 0, 0, "A rather long link text", QFont());
    const int whole = link.cx;
    QImage image(200, 40, QImage::Format_ARGB32);
    QPainter painter(&image);
    link.Paint(painter, {0, 0, 40, 30});
    EXPECT_EQ(link.cx, 40);
    EXPECT_EQ(link.cy, QFontMetrics(QFont()).height());
    link.Paint(painter, {0, 0, 200, 30});
    EXPECT_EQ(link.cx, whole);
}

TEST_F(GridWindow, APictureListRepaintsTheWholeGridAroundItsMenu)
{
    auto* list = static_cast<CElementPictureList*>(
        &window.InsertElement(std::make_unique<CElementPictureList>(5, 250, 240, 16, 16)));
    for (const QColor colour : {Qt::red, Qt::blue})
        list->InsertItem(std::make_unique<EITEM>(Solid(colour), QColor(Qt::white)));
    list->CElementPictureList::SetCurSel(0);
    int repaintsAtMenu = -1;
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [&, watch] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        watch->deleteLater();
        repaintsAtMenu = window.wholeRepaints;
        menu->setActiveAction(menu->actions()[1]);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    watch->start(10);
    QTest::mouseClick(&window, Qt::LeftButton, {}, list->GetRect().ToQRect().center());
    EXPECT_EQ(list->GetCurSel(), 1);
    EXPECT_FALSE(list->hot || list->pressed);
    EXPECT_EQ(repaintsAtMenu, 1) << "the cell's hot and pressed looks go before the menu shows";
    EXPECT_EQ(window.wholeRepaints, 2) << "and the choice shows after it";
}

}  // namespace
}  // namespace Zuverida
