#pragma once

#include "editor/widgets/value_binding.h"
#include "engine/base/text.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;

namespace Zuverida {

class CParticlesDoc;

/// How a valuer shows its number and how far it lets it go.
struct ValuerRange {
    ValueKind kind = ValueKind::Integer;
    double min = 0;
    /// Wins when it is below `min`.
    double max = 100;
    /// Per pixel of a drag.
    double step = 1;
};

/// One number shown as text. The user drags it sideways, ten times as fast with Shift, or clicks it and types a value
/// or a short expression.
///
/// It is exactly as large as its text. A layout can place it; a window that draws itself makes it a child and calls
/// `PlaceAt`. It shows what it last read, so its owner calls `Refresh` when the value changes behind its back.
class CValuer : public QWidget {
    Q_OBJECT

public:
    static constexpr QRgb kTextColour = qRgb(0, 0, 160);
    /// How far right of the valuer's left edge its typing field reaches at least: a layout leaves that much room
    /// before the next control, so that the field covers none.
    static int GetTypingReach();

    /// The frame rate of time codes; none means 30.
    std::function<int()> getFps;
    /// Added to a stored value for display, and subtracted from a typed one (`fromText`).
    std::function<double(double value, bool fromText)> getDisplayDelta;

    /// How typed text is read, where that may be finer than what is shown.
    std::optional<ValueKind> typedKind;
    /// Runs for a click in place of opening the typing field, for an owner that has a field of its own.
    std::function<void()> onClick;
    /// When set, a dotted line of this colour, one pixel in three, runs under the text.
    std::optional<QColor> dottedUnderline;

    /// Does not read the value yet.
    CValuer(const ValuerRange& range, ValueBinding binding, QWidget* parent = nullptr);

    /// Makes each gesture one undo step of `document`, and drops a gesture when the model is replaced under it.
    void RecordUndoIn(CParticlesDoc& document);
    /// `follower` moves by the same amount during a drag, and takes the same value otherwise.
    void Link(CValuer& follower) { followers.emplace_back(&follower); }

    const ValuerRange& GetRange() const { return range; }
    void SetRange(const ValuerRange& newRange);
    void SetTextColour(const QColor& colour);
    /// For all but the last of several numbers in a row.
    void SetTrailingComma();
    bool HasTrailingComma() const { return trailingComma; }
    /// In a layout: makes the valuer as wide as the widest number of its range within the frame of its typing field,
    /// so that the field fits in the valuer's own cell, and nothing beside it moves as the number grows.
    void KeepRoomForTyping();
    /// Outside a layout: puts the point `corner` of the text at `anchor`, where it stays as the text changes.
    void PlaceAt(QPoint anchor, Qt::Alignment corner = Qt::AlignLeft | Qt::AlignTop);

    double GetValue() const { return binding.get(); }
    /// Changes the value as the user would: clamped, passed to followers and, outside a drag, one undo step.
    /// Answers the clamped value.
    double SetValue(double value);
    /// Shows the bound value. This and `SetDisplayValue` store nothing, and repaint only when the text changes.
    void Refresh() { SetDisplayValue(GetValue()); }
    void SetDisplayValue(double value);

    const QString& GetText() const { return text; }
    /// Evaluates typed text and sets the value. Text that is no number leaves it as it was.
    void SetText(const QString& typed);

    /// All calls of `SetValue` between these two are one gesture. `pressTime` is that of the mouse event, in ms.
    void BeginDrag(int x = 0, quint64 pressTime = 0);
    void EndDrag();
    bool IsDragging() const { return drag.has_value(); }
    /// A step of the drag to `x`, for an owner that hands on the mouse itself; `fast` is ten times as fast.
    void DragTo(int x, bool fast, quint64 time);
    /// Whether the gesture so far has moved nothing.
    bool IsClick() const { return !drag || drag->isClick; }
    void Unlink() { followers.clear(); }

    /// Opens the typing field, a child of the window named "99".
    void BeginTyping();
    /// Closes the typing field without a change and ends a drag where it is.
    void CancelGesture();

    QSize sizeHint() const override;

Q_SIGNALS:
    /// One pair for each gesture that changes the value.
    void ChangeBegan();
    void ChangeEnded();
    /// After every change, not after `Refresh`.
    void ValueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Drag {
        int pressX = 0;
        double startValue = 0;
        quint64 pressTime = 0;
        bool isClick = true;
    };
    struct Placement {
        QPoint anchor;
        Qt::Alignment corner;
    };

    /// Of the window's width, what the controls beside the valuer leave free in the rows of `band`.
    QRect GetCell(const QRect& band) const;
    double Store(double value);
    void EndChange();
    void EndTyping(bool accept);
    void FitToText();
    /// Of `shown` as drawn, with the trailing comma.
    int MeasureText(const QString& shown) const;
    int GetFps() const { return getFps ? getFps() : 0; }

    ValuerRange range;
    ValueBinding binding;
    CParticlesDoc* document = nullptr;
    std::vector<QPointer<CValuer>> followers;

    double shownValue = 0;
    QString text;
    QColor textColour = kTextColour;
    bool trailingComma = false;
    bool keepsRoomForTyping = false;
    std::optional<Placement> placement;

    std::optional<Drag> drag;
    bool changeAnnounced = false;
    QPointer<QLineEdit> typingField;
};

/// A valuer that holds its own value, for a dialog that applies it later. It records no undo.
class CValuerDialog : public CValuer {
public:
    explicit CValuerDialog(const ValuerRange& range, double value = 0, QWidget* parent = nullptr);

    /// Without clamping or signals.
    void SetStoredValue(double newValue);

private:
    double value = 0;
};

}  // namespace Zuverida
