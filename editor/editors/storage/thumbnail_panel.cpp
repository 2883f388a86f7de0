#include "editor/editors/storage/thumbnail_panel.h"

#include "editor/editors/storage/storage_groups.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace Zuverida {
namespace {

// A blue frame round a cell that is not selected, a green one round a selected cell.
constexpr QColor kNormalColour{0, 128, 255};
constexpr QColor kSelectedColour{64, 192, 64};
constexpr int kAutoScrollStep = 24;
constexpr int kDragDistance = 2;

}  // namespace

// Sections

QRect ABlankSection::GetCellRect(int index) const
{
    const int column = index % columns;
    const int row = index / columns;
    return {QPoint(column * (cellSize.width() + ATreeBlank::kGap) + ATreeBlank::kMargin - scrollX,
                   row * (cellSize.height() + ATreeBlank::kGap) + ATreeBlank::kMargin - scrollY),
            cellSize};
}

int ABlankSection::HitTest(QPoint point) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (GetCellRect(index).contains(point))
            return index;
    return -1;
}

std::vector<int> ABlankSection::CellsInRect(const QRect& area) const
{
    std::vector<int> touched;
    for (int index = 0; index < GetCount(); ++index)
        if (GetCellRect(index).intersects(area))
            touched.push_back(index);
    return touched;
}

int ABlankSection::FindInsertPosition(QPoint point) const
{
    int nearest = -1;
    double best = 1e9;
    for (int index = 0; index < GetCount(); ++index) {
        const QRect cell = GetCellRect(index);
        const QPoint centre = cell.topLeft() + QPoint(cell.width() / 2, cell.height() / 2);
        const double dx = centre.x() - point.x();
        const double dy = centre.y() - point.y();
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = index;
        }
    }
    if (nearest < 0)
        return -1;
    const QRect cell = GetCellRect(nearest);
    if (cell.left() + cell.width() / 2 < point.x())
        ++nearest;
    return nearest == GetCount() ? -1 : nearest;
}

int ABlankSection::GetSelectedCount() const
{
    return static_cast<int>(std::ranges::count(cells, true, &Cell::selected));
}

int ABlankSection::GetSelected(int k) const
{
    for (int index = 0; index < GetCount(); ++index)
        if (cells[index].selected && k-- == 0)
            return index;
    return -1;
}

void ABlankSection::FitColumns(int viewWidth)
{
    const int available = viewWidth - 2 * ATreeBlank::kMargin;
    const int step = cellSize.width() + ATreeBlank::kGap;
    columns = available / step;
    if (available % step >= cellSize.width() || columns == 0)
        ++columns;
}

int ABlankSection::GetContentWidth() const
{
    return columns * (cellSize.width() + ATreeBlank::kGap) + 2 * ATreeBlank::kMargin - ATreeBlank::kGap;
}

int ABlankSection::GetContentHeight() const
{
    const int rows = (GetCount() + columns - 1) / columns;
    return rows * (cellSize.height() + ATreeBlank::kGap) + 2 * ATreeBlank::kMargin - ATreeBlank::kGap;
}

// The panel

ATreeBlank::ATreeBlank(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(1);
}

int ATreeBlank::AddSection(Group& group, QSize cellSize)
{
    sections.push_back(std::make_unique<ABlankSection>(group, cellSize));
    return GetSectionCount() - 1;
}

ABlankSection* ATreeBlank::GetSection(int index) const
{
    return index >= 0 && index < GetSectionCount() ? sections[index].get() : nullptr;
}

Group* ATreeBlank::GetCurrentGroup() const
{
    ABlankSection* section = GetCurrentSection();
    return section ? &section->GetGroup() : nullptr;
}

int ATreeBlank::GetCurrentCell() const
{
    ABlankSection* section = GetCurrentSection();
    return section ? section->GetFirstSelected() : -1;
}

bool ATreeBlank::ShowSection(int index)
{
    ABlankSection* section = GetSection(index);
    if (!section) {
        current = -1;
        viewport()->update();
        return false;
    }
    current = index;
    if (!section->filled) {
        section->filled = true;
        for (int entry = 0; entry < section->GetGroup().GetCount(); ++entry)
            AddCell(entry);
    }
    Layout();
    viewport()->update();
    return true;
}

void ATreeBlank::Layout()
{
    ABlankSection* section = GetCurrentSection();
    if (!section) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    section->FitColumns(viewport()->width());
    const int limit = std::max(0, section->GetContentHeight() - viewport()->height());
    verticalScrollBar()->setRange(0, limit);
    verticalScrollBar()->setPageStep(viewport()->height());
    section->scrollY = std::min(section->scrollY, limit);
    verticalScrollBar()->setValue(section->scrollY);
    // The bar may have taken some of the width.
    section->FitColumns(viewport()->width());
    // A view narrower than one cell scrolls sideways to the rest of it.
    const int across = std::max(0, section->GetContentWidth() - viewport()->width());
    horizontalScrollBar()->setRange(0, across);
    horizontalScrollBar()->setPageStep(viewport()->width());
    section->scrollX = std::min(section->scrollX, across);
    horizontalScrollBar()->setValue(section->scrollX);
}

void ATreeBlank::AddCell(int index)
{
    ABlankSection* section = GetCurrentSection();
    Group& group = section->GetGroup();
    if (index < 0)
        index = group.GetCount() - 1;
    GroupObject* entry = group.GetAt(index);
    const QSize room = section->GetCellSize() - QSize(2 * kPadding, 2 * kPadding);
    ABlankSection::Cell cell{entry->RenderPreview(0, room, devicePixelRatioF())};
    cell.picture.decoration.borderWidth = kPadding;
    cell.picture.decoration.borderColour = kNormalColour;
    cell.picture.decoration.font = font();
    section->cells.insert(section->cells.begin() + std::min(index, section->GetCount()), std::move(cell));
    Layout();
    viewport()->update();
}

bool ATreeBlank::RefreshCell(int index, int frame, bool onlySelected)
{
    ABlankSection* section = GetCurrentSection();
    ABlankSection::Cell* cell = section ? section->GetAt(index) : nullptr;
    GroupObject* entry = section ? section->GetGroup().GetAt(index) : nullptr;
    if (!cell || !entry || !entry->IsValid() || entry->GetFrameCount() == 0 || (onlySelected && !cell->selected))
        return false;
    const QSize room = section->GetCellSize() - QSize(2 * kPadding, 2 * kPadding);
    ABitmap picture = entry->RenderPreview(frame % entry->GetFrameCount(), room, devicePixelRatioF());
    picture.decoration.borderWidth = cell->picture.decoration.borderWidth;
    picture.decoration.borderColour = cell->picture.decoration.borderColour;
    picture.decoration.font = cell->picture.decoration.font;
    cell->picture = std::move(picture);
    viewport()->update(section->GetCellRect(index));
    return true;
}

void ATreeBlank::SetLabel(int index, const QString& text)
{
    ABlankSection* section = GetCurrentSection();
    if (ABlankSection::Cell* cell = section ? section->GetAt(index) : nullptr) {
        cell->picture.decoration.labels.clear();
        cell->picture.decoration.AddLabel({.text = text, .y = 80, .centred = true, .colour = Qt::white});
        viewport()->update(section->GetCellRect(index));
    }
}

void ATreeBlank::RemoveCell(int index)
{
    ABlankSection* section = GetCurrentSection();
    if (!section || !section->GetAt(index))
        return;
    section->cells.erase(section->cells.begin() + index);
    Layout();
    viewport()->update();
}

void ATreeBlank::SetSelected(int index, bool on)
{
    ABlankSection* section = GetCurrentSection();
    ABlankSection::Cell* cell = section ? section->GetAt(index) : nullptr;
    if (!cell || cell->selected == on)
        return;
    cell->selected = on;
    cell->picture.decoration.borderColour = on ? kSelectedColour : kNormalColour;
    viewport()->update(section->GetCellRect(index));
}

void ATreeBlank::SelectAll(bool on)
{
    if (ABlankSection* section = GetCurrentSection()) {
        for (int index = 0; index < section->GetCount(); ++index)
            SetSelected(index, on);
        Q_EMIT SelectionChanged();
    }
}

void ATreeBlank::OnTick()
{
    ABlankSection* section = GetCurrentSection();
    if (!section)
        return;
    if (banding) {
        const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
        QScrollBar& bar = *verticalScrollBar();
        if (cursor.y() < 0 && bar.value() > 0)
            bar.setValue(std::max(0, bar.value() - kAutoScrollStep));
        else if (cursor.y() >= viewport()->height() && bar.value() < bar.maximum())
            bar.setValue(std::min(bar.maximum(), bar.value() + kAutoScrollStep));
        else
            return;
        currentPoint = cursor + QPoint(section->scrollX, section->scrollY);
        viewport()->update();
        return;
    }
    if (dragging || !animate)
        return;
    bool changed = false;
    for (int index = 0; index < section->GetCount(); ++index) {
        const GroupObject* entry = section->GetGroup().GetAt(index);
        if (entry && entry->GetFrameCount() > 1)
            changed |= RefreshCell(index, animationFrame + 1, true);
    }
    if (changed)
        ++animationFrame;
}

void ATreeBlank::OnDropOnCell(int, bool) {}

void ATreeBlank::SetEmptyText(QString text)
{
    emptyText = std::move(text);
    viewport()->update();
}

void ATreeBlank::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    ABlankSection* section = GetCurrentSection();
    if (!section) {
        painter.fillRect(viewport()->rect(), Qt::white);
        return;
    }
    painter.fillRect(viewport()->rect(), Qt::black);
    if (section->GetCount() == 0 && !emptyText.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(viewport()->rect().adjusted(kMargin * 4, kMargin, -kMargin * 4, -kMargin),
                         Qt::AlignCenter | Qt::TextWordWrap, emptyText);
    }
    for (int index = 0; index < section->GetCount(); ++index) {
        const QRect cell = section->GetCellRect(index);
        if (cell.intersects(viewport()->rect()))
            section->cells[index].picture.Draw(painter, cell.topLeft());
    }
    if (banding) {
        const QPoint offset(section->scrollX, section->scrollY);
        painter.setPen(QColor(255, 0, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(pressPoint - offset, currentPoint - offset).normalized());
    }
}

QImage ATreeBlank::MakeDragImage(int state) const
{
    const ABitmap& source = GetCurrentSection()->cells[dragSource].picture;
    QImage image = source.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const QRect area(QPoint(0, 0), source.GetSize());
    if (const int count = GetCurrentSection()->GetSelectedCount(); count > 1) {
        painter.setPen(Qt::white);
        painter.drawText(area.topLeft() + QPoint(2, 2 + painter.fontMetrics().ascent()), QString::number(count));
    }
    if (state == kOutside) {
        painter.setPen(QPen(QColor(255, 0, 0), 2));
        painter.drawLine(area.topLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomLeft());
        return image;
    }
    const auto box = [&](int left) {
        const QRect mark(area.left() + left, area.bottom() - 11, 11, 11);
        painter.fillRect(mark, Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(mark);
        return mark;
    };
    const auto plus = [&](int left) {
        const QRect mark = box(left);
        painter.drawLine(mark.center() - QPoint(3, 0), mark.center() + QPoint(3, 0));
        painter.drawLine(mark.center() - QPoint(0, 3), mark.center() + QPoint(0, 3));
    };
    // Onto a cell: an arrow, and a plus beside it for a copy. Into another panel: the plain picture for a move, and
    // a plus further along for a copy.
    if (state == kOverCell || state == kCopyOverCell) {
        const QRect arrow = box(0);
        painter.drawLine(arrow.topLeft() + QPoint(3, 3), arrow.bottomRight() - QPoint(3, 3));
        painter.drawLine(arrow.bottomRight() - QPoint(3, 3), arrow.bottomRight() - QPoint(3, 6));
        painter.drawLine(arrow.bottomRight() - QPoint(3, 3), arrow.bottomRight() - QPoint(6, 3));
        if (state == kCopyOverCell)
            plus(15);
    } else if (state == kCopyThere) {
        plus(30);
    }
    return image;
}

void ATreeBlank::ShowDragImage()
{
    if (!dragImage) {
        dragImage = std::make_unique<QLabel>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint |
                                                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
        dragImage->setObjectName("DragImage");
        dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        dragImage->setAttribute(Qt::WA_ShowWithoutActivating);
        dragImage->setWindowOpacity(0.6);
        dragImageState = -1;
    }
    if (const int state = GetDragState(dragPoint, dragCopies); state != dragImageState) {
        dragImageState = state;
        const QImage image = MakeDragImage(state);
        static_cast<QLabel&>(*dragImage).setPixmap(QPixmap::fromImage(image));
        dragImage->setFixedSize(image.deviceIndependentSize().toSize());
    }
    dragImage->move(viewport()->mapToGlobal(dragPoint - dragHotSpot));
    dragImage->show();
}

int ATreeBlank::GetDragState(QPoint point, bool copy) const
{
    if (!viewport()->rect().contains(point))
        return kOutside;
    const int cell = GetCurrentSection()->HitTest(point);
    if (cell < 0 || cell == dragSource)
        return kOverNothing;
    return copy ? kCopyOverCell : kOverCell;
}

void ATreeBlank::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    Layout();
}

void ATreeBlank::scrollContentsBy(int, int)
{
    if (ABlankSection* section = GetCurrentSection()) {
        section->scrollX = horizontalScrollBar()->value();
        section->scrollY = verticalScrollBar()->value();
    }
    viewport()->update();
}

void ATreeBlank::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // Another button pressed while the left one bands or drags belongs to that gesture, which the left release ends.
    if (IsLeftGestureRunning(*event))
        return;
    // A gesture whose release never came, as when another window took the mouse, ends here without a drop.
    if (dragging)
        FinishDrag();
    banding = false;
    if (event->button() == Qt::RightButton)
        setFocus();
    ABlankSection* section = GetCurrentSection();
    if (!section)
        return;
    buttonDown = event->button() == Qt::LeftButton;
    const QPoint point = event->position().toPoint();
    pressPoint = currentPoint = point + QPoint(section->scrollX, section->scrollY);
    banding = false;
    pressedOnSelected = false;
    if (selectOnPress) {
        const int cell = section->HitTest(point);
        if (ABlankSection::Cell* hit = section->GetAt(cell))
            pressedOnSelected = hit->selected;
    }
}

void ATreeBlank::mouseMoveEvent(QMouseEvent* event)
{
    ABlankSection* section = GetCurrentSection();
    if (!section)
        return;
    const QPoint point = event->position().toPoint();
    if (dragging) {
        dragPoint = point;
        dragCopies = event->modifiers() & Qt::ControlModifier;
        const int state = GetDragState(point, dragCopies);
        viewport()->setCursor(state == kOutside     ? Qt::ForbiddenCursor
                              : state == kCopyThere ? Qt::DragCopyCursor
                              : state == kMoveThere ? Qt::DragMoveCursor
                                                    : Qt::ArrowCursor);
        ShowDragImage();
        return;
    }
    if (!buttonDown) {
        UpdateCaption(point);
        return;
    }
    currentPoint = point + QPoint(section->scrollX, section->scrollY);
    const QPoint moved = currentPoint - pressPoint;
    if (!banding && std::max(std::abs(moved.x()), std::abs(moved.y())) > kDragDistance) {
        const QPoint pressInView = pressPoint - QPoint(section->scrollX, section->scrollY);
        const int cell = section->HitTest(pressInView);
        if (pressedOnSelected && cell >= 0) {
            if (CanDrag() && section->GetGroup().CanDrag()) {
                dragging = true;
                dragSource = cell;
                dragHotSpot = pressInView - section->GetCellRect(cell).topLeft();
                dragPoint = point;
                dragCopies = event->modifiers() & Qt::ControlModifier;
                pressedOnSelected = false;
                ShowDragImage();
            }
        } else {
            banding = true;
        }
    }
    // A band drawn over the cells names the one under the pointer too.
    if (!dragging)
        UpdateCaption(point);
    if (banding || dragging)
        viewport()->update();
}

void ATreeBlank::mouseReleaseEvent(QMouseEvent* event)
{
    ABlankSection* section = GetCurrentSection();
    if (event->button() != Qt::LeftButton || !section || !buttonDown)
        return;
    buttonDown = false;
    const QPoint point = event->position().toPoint();
    if (dragging) {
        OnDragEnd(point, event->modifiers() & Qt::ControlModifier);
        return;
    }
    const QPoint pressInView = pressPoint - QPoint(section->scrollX, section->scrollY);
    const QRect touched = banding ? QRect(pressInView, point).normalized() : QRect(pressInView, QSize(1, 1));
    SelectTouched(touched, event->modifiers());
    banding = false;
    pressPoint = currentPoint = {};
    viewport()->update();
    Q_EMIT SelectionChanged();
}

bool ATreeBlank::IsLeftGestureRunning(const QMouseEvent& press) const
{
    return buttonDown && press.button() != Qt::LeftButton && (press.buttons() & Qt::LeftButton);
}

int ATreeBlank::FinishDrag()
{
    dragging = false;
    pressedOnSelected = false;
    dragImage.reset();
    viewport()->unsetCursor();
    viewport()->update();
    return std::exchange(dragSource, -1);
}

void ATreeBlank::OnDragEnd(QPoint point, bool copy)
{
    const int source = FinishDrag();
    const int target = viewport()->rect().contains(point) ? GetCurrentSection()->HitTest(point) : -1;
    if (target != source) {
        const QPointer<ATreeBlank> alive(this);
        OnDropOnCell(target, copy);
        if (alive)
            Q_EMIT SelectionChanged();
    }
}

void ATreeBlank::SelectTouched(const QRect& area, Qt::KeyboardModifiers modifiers)
{
    ABlankSection& section = *GetCurrentSection();
    const std::vector<int> touched = section.CellsInRect(area);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if (shift) {
        // From the outermost of the touched and the selected cells, so that a click beside the cells fills the gaps
        // between the selected ones.
        std::vector<int> ends = touched;
        if (const int count = section.GetSelectedCount(); count > 0) {
            ends.push_back(section.GetSelected(0));
            ends.push_back(section.GetSelected(count - 1));
        }
        if (ends.empty())
            return;
        const auto [first, last] = std::ranges::minmax(ends);
        for (int index = first; index <= last; ++index)
            SetSelected(index, control ? !section.cells[index].selected : true);
    } else if (control) {
        for (const int index : touched)
            SetSelected(index, !section.cells[index].selected);
    } else {
        for (int index = 0; index < section.GetCount(); ++index)
            SetSelected(index, std::ranges::find(touched, index) != touched.end());
    }
}

void ATreeBlank::UpdateCaption(QPoint point)
{
    ABlankSection* section = GetCurrentSection();
    if (!captionWindow || !section)
        return;
    GroupObject* entry = section->GetGroup().GetAt(section->HitTest(point));
    const QString text = entry ? entry->GetCaption() : QString();
    if (captionWindow->text() != text)
        captionWindow->setText(text);
}

void ATreeBlank::wheelEvent(QWheelEvent* event)
{
    QScrollBar& bar = *verticalScrollBar();
    bar.setValue(std::clamp(bar.value() - event->angleDelta().y() / 2, 0, bar.maximum()));
    event->accept();
}

void ATreeBlank::keyPressEvent(QKeyEvent* event)
{
    if (dragging && event->key() == Qt::Key_Control) {
        dragCopies = true;
        ShowDragImage();
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ATreeBlank::keyReleaseEvent(QKeyEvent* event)
{
    if (dragging && event->key() == Qt::Key_Control) {
        dragCopies = false;
        ShowDragImage();
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

}  // namespace Zuverida
