#include "editor/widgets/edit_middle.h"

#include <QPainter>

namespace Zuverida {
namespace {

constexpr QRgb kProtectedColour = qRgb(240, 240, 255);

/// The keys that delete without a selection, and how far they reach.
constexpr std::pair<QKeySequence::StandardKey, QTextCursor::MoveOperation> kDeletingKeys[] = {
    {QKeySequence::Delete, QTextCursor::NextCharacter},
    {QKeySequence::DeleteEndOfWord, QTextCursor::NextWord},
    {QKeySequence::DeleteStartOfWord, QTextCursor::PreviousWord},
    {QKeySequence::DeleteEndOfLine, QTextCursor::EndOfBlock},
    {QKeySequence::DeleteCompleteLine, QTextCursor::StartOfBlock},
};

std::optional<QTextCursor::MoveOperation> FindDeletion(const QKeyEvent& key)
{
    for (const auto& [sequence, reach] : kDeletingKeys)
        if (key.matches(sequence))
            return reach;
    return key.key() == Qt::Key_Backspace ? std::optional(QTextCursor::PreviousCharacter) : std::nullopt;
}

bool IsLineBreak(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

bool ReplacesSelection(const QKeyEvent& key)
{
    if (IsLineBreak(key) || key.matches(QKeySequence::Cut))
        return true;
    return key.key() == Qt::Key_Tab || (!key.text().isEmpty() && key.text().front().category() != QChar::Other_Control);
}

bool LeavesHeadAndTail(const QKeyEvent& key)
{
    for (const auto sequence : {QKeySequence::Copy, QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(sequence))
            return true;
    return !ReplacesSelection(key);
}

}  // namespace

CEditMiddle::CEditMiddle(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(NoWrap);
    // The menu's commands and dragged text would get past the checks.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    connect(this, &QPlainTextEdit::textChanged, this, &CEditMiddle::ShadeTail);
}

void CEditMiddle::SetTexts(const QString& head, const QString& middle, const QString& tail)
{
    // Measured by the document, which counts a line break of two characters as one.
    const auto measure = [this](const QString& text) {
        setPlainText(text);
        return document()->characterCount() - 1;
    };
    headLength = measure(head);
    tailLength = measure(tail);
    setPlainText(head + middle + tail);

    QTextCursor cursor = textCursor();
    cursor.setPosition(headLength);
    setTextCursor(cursor);
}

void CEditMiddle::ShadeTail()
{
    // The tail may start within the middle's last line: its characters there get the ground of their own, and the
    // lines below are filled when painted.
    QList<QTextEdit::ExtraSelection> shades;
    const int end = document()->characterCount() - 1;
    if (tailLength > 0 && GetMiddleEnd() >= 0 && GetMiddleEnd() < end) {
        QTextEdit::ExtraSelection shade;
        shade.cursor = QTextCursor(document());
        shade.cursor.setPosition(GetMiddleEnd());
        shade.cursor.setPosition(end, QTextCursor::KeepAnchor);
        shade.format.setBackground(QColor(kProtectedColour));
        shades.append(shade);
    }
    setExtraSelections(shades);
}

QString CEditMiddle::GetMiddleText() const
{
    return toPlainText().mid(headLength, GetMiddleEnd() - headLength);
}

int CEditMiddle::GetMiddleEnd() const
{
    return document()->characterCount() - 1 - tailLength;
}

bool CEditMiddle::ConfineSelection()
{
    QTextCursor cursor = textCursor();
    const int start = std::max(cursor.selectionStart(), headLength);
    const int end = std::min(cursor.selectionEnd(), GetMiddleEnd());
    if (start > end)
        return false;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return true;
}

void CEditMiddle::keyPressEvent(QKeyEvent* event)
{
    if (const auto reach = FindDeletion(*event)) {
        const QTextCursor before = textCursor();
        if (!before.hasSelection())
            moveCursor(*reach, QTextCursor::KeepAnchor);
        if (ConfineSelection())
            textCursor().removeSelectedText();
        else
            setTextCursor(before);
    } else if (IsLineBreak(*event) && !textCursor().hasSelection() && GetMiddleEnd() == headLength) {
        // Into an empty middle a line break goes from anywhere, so that there is room to write.
        QTextCursor cursor = textCursor();
        cursor.setPosition(headLength);
        setTextCursor(cursor);
        QPlainTextEdit::keyPressEvent(event);
    } else if (LeavesHeadAndTail(*event) || ConfineSelection()) {
        QPlainTextEdit::keyPressEvent(event);
    }
}

void CEditMiddle::inputMethodEvent(QInputMethodEvent* event)
{
    if (ConfineSelection())
        QPlainTextEdit::inputMethodEvent(event);
}

void CEditMiddle::insertFromMimeData(const QMimeData* source)
{
    if (ConfineSelection())
        QPlainTextEdit::insertFromMimeData(source);
}

void CEditMiddle::paintEvent(QPaintEvent* event)
{
    const auto lineAt = [this](int position) {
        QTextCursor cursor(document());
        cursor.setPosition(position);
        return cursorRect(cursor);
    };
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    if (headLength > 0)
        painter.fillRect(0, 0, area.width(), std::max(lineAt(headLength).top(), 0), kProtectedColour);
    if (tailLength > 0)
        painter.fillRect(area.adjusted(0, std::min(lineAt(GetMiddleEnd()).bottom() + 1, area.height()), 0, 0),
                         kProtectedColour);
    painter.end();
    QPlainTextEdit::paintEvent(event);
}

}  // namespace Zuverida
