#include "editor/grid/grid_window.h"

#include "editor/base/qt_text.h"
#include "editor/grid/grid_valuer.h"
#include "engine/base/file_names.h"

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace Zuverida {
namespace {

constexpr int kSlowPeriod = 300;
constexpr int kFastPeriod = 100;
constexpr int kSelectionScrollStep = 30;

bool IsArrow(int kind)
{
    return kind == kHitLeftArrow || kind == kHitRightArrow || kind == kHitUpArrow || kind == kHitDownArrow;
}

}  // namespace

CGridPatternWnd::CGridPatternWnd(QWidget* parent)
    : QWidget(parent),
      editor(std::make_unique<CEditGrid>(this, [this](int column, int row, bool accepted, const QString& text) {
          OnEditResult(column, row, accepted, text);
      }))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    editor->onTab = [this](bool forward) { TypeIntoNextValue(forward); };
    connect(&repeatTimer, &QTimer::timeout, this, [this] { OnRepeatTimer(); });
}

// The editor goes before the grid, whose valuer it may still name.
CGridPatternWnd::~CGridPatternWnd()
{
    editor.reset();
}

void CGridPatternWnd::CreateGrid(const GridRect* rect, int columnCount, int rowCount, int gridStyle)
{
    movingColumn = movingX = -1;
    Init(rect ? *rect : GridRect{0, 0, width(), height()}, columnCount, rowCount, gridStyle);
}

int CGridPatternWnd::GetKeyFlags(const QMouseEvent& event)
{
    int flags = 0;
    if (event.buttons() & Qt::LeftButton)
        flags |= kLeftButton;
    if (event.buttons() & Qt::RightButton)
        flags |= kRightButton;
    if (event.modifiers() & Qt::ShiftModifier)
        flags |= kShift;
    if (event.modifiers() & Qt::ControlModifier)
        flags |= kCtrl;
    return flags;
}

// Painting and size.

void CGridPatternWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void CGridPatternWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SetClientRect({0, 0, width(), height()});
}

void CGridPatternWnd::RecalcLayout()
{
    CGridPattern::RecalcLayout();
    if (movingColumn >= 0)
        update(GetLayout().header.ToQRect());
    else
        update();
}

// Elements and rows.

ELEMENT& CGridPatternWnd::InsertElement(std::unique_ptr<ELEMENT> element, int position)
{
    ELEMENT& inserted = CGridPattern::InsertElement(std::move(element), position);
    // A valuer without a font of its own takes the grid's.
    if (auto* valuer = dynamic_cast<CElementValuer*>(&inserted);
        valuer && !valuer->GetValuer().testAttribute(Qt::WA_SetFont))
        valuer->GetValuer().setFont(font());
    return inserted;
}

void CGridPatternWnd::SetSelectedRow(int index)
{
    if (index == GetCurrentRow())
        return;
    CGridPattern::SetSelectedRow(index);
    update();
}

void CGridPatternWnd::ElementPress(int index, int localX, int localY)
{
    GetElement(index)->OnPress(localX, localY);
}

void CGridPatternWnd::ElementClick(int index, int localX, int localY)
{
    GetElement(index)->OnClick(localX, localY);
}

void CGridPatternWnd::SetGridCursor(int kind)
{
    setCursor(kind == 3 ? Qt::SplitHCursor : kind == 2 ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

int CGridPatternWnd::PopUpMenu(const std::vector<MenuEntry>& entries, int x, int y)
{
    QMenu menu(this);
    std::vector<QAction*> actions;
    for (const MenuEntry& entry : entries) {
        QAction* action = menu.addAction(entry.icon, entry.text);
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setEnabled(entry.enabled);
        actions.push_back(action);
        if (entry.separatorAfter)
            menu.addSeparator();
    }
    QAction* chosen = menu.exec(mapToGlobal(QPoint(x, y)));
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i] == chosen)
            return static_cast<int>(i);
    return -1;
}

// Scrolling.

bool CGridPatternWnd::ScrollHorz(int delta)
{
    if (!CGridPattern::ScrollHorz(delta))
        return false;
    update();
    return true;
}

bool CGridPatternWnd::ScrollVert(int delta)
{
    if (!CGridPattern::ScrollVert(delta))
        return false;
    update();
    return true;
}

void CGridPatternWnd::wheelEvent(QWheelEvent* event)
{
    // A grid without its own bar leaves the wheel to the window around it. One with a bar keeps it, so that a
    // scrolling window around it does not move as well.
    if (!(GetStyle() & kVertScrollBar)) {
        event->ignore();
        return;
    }
    ScrollVert(-static_cast<int>(event->angleDelta().y() * 0.1));
    event->accept();
}

void CGridPatternWnd::StartRepeatTimer(bool fast, int period)
{
    StopRepeatTimer();
    firstPeriod = true;
    if (period == 0) {
        period = fast ? kFastPeriod : kSlowPeriod;
        firstPeriod = !fast;
    }
    repeatTimer.start(period);
}

void CGridPatternWnd::StopRepeatTimer()
{
    repeatTimer.stop();
    firstPeriod = false;
}

void CGridPatternWnd::OnRepeatTimer()
{
    if (firstPeriod) {
        repeatTimer.start(kFastPeriod);
        firstPeriod = false;
    }
    const int part = GetPressedPart();
    if (IsArrow(part)) {
        const Layout& layout = GetLayout();
        const GridRect& arrow = part == kHitLeftArrow    ? layout.leftArrow
                                : part == kHitRightArrow ? layout.rightArrow
                                : part == kHitUpArrow    ? layout.upArrow
                                                         : layout.downArrow;
        if (arrow.Contains(lastMouse.x(), lastMouse.y())) {
            if (part == kHitLeftArrow || part == kHitRightArrow)
                ScrollHorz(part == kHitLeftArrow ? -GetHorzScrollStep() : GetHorzScrollStep());
            else
                ScrollVert(part == kHitUpArrow ? -GetVertScrollStep() : GetVertScrollStep());
        }
        return;
    }
    if (GetDragMode() == kRectSelection) {
        const QPoint cursor = mapFromGlobal(QCursor::pos());
        const GridRect& data = GetLayout().dataArea;
        if (cursor.x() < data.left)
            ScrollHorz(-kSelectionScrollStep);
        else if (cursor.x() >= data.right)
            ScrollHorz(kSelectionScrollStep);
        if (cursor.y() < data.top)
            ScrollVert(-kSelectionScrollStep);
        else if (cursor.y() >= data.bottom)
            ScrollVert(kSelectionScrollStep);
    }
}

// Hot keys.

void CGridPatternWnd::keyPressEvent(QKeyEvent* event)
{
    HandleHotKey(*event, true);
    QWidget::keyPressEvent(event);
}

void CGridPatternWnd::keyReleaseEvent(QKeyEvent* event)
{
    HandleHotKey(*event, false);
    QWidget::keyReleaseEvent(event);
}

void CGridPatternWnd::HandleHotKey(QKeyEvent& event, bool down)
{
    if (event.isAutoRepeat())
        return;
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    const auto modifiersHeld = [&](const ELEMENT& element) {
        return (!(element.hotKeyModifiers & ELEMENT::kNeedsShift) || shift) &&
               (!(element.hotKeyModifiers & ELEMENT::kNeedsCtrl) || ctrl);
    };
    // The modifiers of a key event may still show the modifier whose own key goes up.
    const auto modifierUp = [&](const ELEMENT& element) {
        return (((element.hotKeyModifiers & ELEMENT::kNeedsShift) && event.key() == Qt::Key_Shift) ||
                ((element.hotKeyModifiers & ELEMENT::kNeedsCtrl) && event.key() == Qt::Key_Control));
    };
    for (int i = 0; i < GetElementCount(); ++i) {
        ELEMENT& element = *GetElement(i);
        if (element.hotKey == 0 || i == GetPressedElement() || !element.IsVisibleAndEnabled())
            continue;
        if (down && element.hotKey == event.key() && modifiersHeld(element)) {
            ElementPress(i, 0, 0);
            const bool before = element.pressed;
            element.pressed = element.checkBehaviour ? !element.pressed : true;
            if (before != element.pressed)
                RepaintRect(element.GetRect());
        } else if (!down && (element.hotKey == event.key() || modifierUp(element) || !modifiersHeld(element)) &&
                   !element.checkBehaviour && element.pressed) {
            element.pressed = false;
            RepaintRect(element.GetRect());
            ElementClick(i, 0, 0);
        }
    }
}

// In-place editing.

bool CGridPatternWnd::IsEditing() const
{
    return editor && editor->IsOpen();
}

void CGridPatternWnd::BeginEdit(int column, int topRow, const QString& text, const GridRect* rect, const QFont* font)
{
    GridRect area;
    if (column != -1 && topRow >= 0 && topRow < GetRowCount()) {
        const GRID_COLUMN& c = GetColumn(column);
        const int gap = (GetStyle() & kColumnGaps) && !(GetStyle() & kGripsInHeaderOnly) ? GetColumnGap() : 0;
        const int top = GetTopRow(topRow)->y;
        area = {c.x, top, c.x + c.width + gap, top + GetRowHeight()};
    }
    if (rect)
        area = *rect;
    editor->Open(column, topRow, text, area.ToQRect(), font ? *font : GetGridFont());
}

void CGridPatternWnd::TypeIntoNextValue(bool forward)
{
    const CValuer* edited = GetEditedValuer();
    editor->CommitChanged();
    int at = -1;
    for (int i = 0; i < GetElementCount() && at < 0; ++i)
        if (auto* cell = dynamic_cast<CElementValuer*>(GetElement(i)); cell && &cell->GetValuer() == edited)
            at = i;
    if (at < 0)
        return;
    // The next value that shows and takes typing, in the order of the elements: the next component of the same row
    // comes first.
    const int step = forward ? 1 : -1;
    for (int i = at + step; i >= 0 && i < GetElementCount(); i += step) {
        auto* cell = dynamic_cast<CElementValuer*>(GetElement(i));
        if (cell && cell->IsVisibleAndEnabled() && !cell->GetValuer().onClick && !cell->GetPaintedRect().IsEmpty()) {
            cell->BeginTyping();
            return;
        }
    }
}

void CGridPatternWnd::OnEditResult(int, int, bool accepted, const QString& text)
{
    CValuer* valuer = GetEditedValuer();
    SetEditedValuer(nullptr);
    if (valuer && accepted) {
        BeforeEditValue();
        valuer->SetText(text);
        AfterEditValue();
        OnElementChanged();
        update();
    }
}

// Dropped files.

void CGridPatternWnd::AcceptDroppedFiles(const QStringList& extensions)
{
    acceptedKinds = extensions;
    setAcceptDrops(!extensions.isEmpty());
}

QStringList CGridPatternWnd::FilterDroppedFiles(const QStringList& paths) const
{
    std::vector<std::string> kept;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isFile() && info.isReadable() && acceptedKinds.contains(info.suffix().toLower()))
            kept.push_back(ToUtf8(path));
    }
    SortFileNames(kept);
    QStringList sorted;
    for (const std::string& path : kept)
        sorted << ToQt(path);
    return sorted;
}

void CGridPatternWnd::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

QStringList CGridPatternWnd::DroppedFiles(QDropEvent& event) const
{
    QStringList paths;
    for (const QUrl& url : event.mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event.acceptProposedAction();
    return FilterDroppedFiles(paths);
}

void CGridPatternWnd::dropEvent(QDropEvent* event)
{
    const QStringList files = DroppedFiles(*event);
    if (files.isEmpty())
        return;
    const QPoint point = event->position().toPoint();
    const GRID_HIT hit = HitTest(point.x(), point.y());
    if (hit.kind != kHitNothing)
        OnDropFiles(hit, files);
}

}  // namespace Zuverida
