#pragma once

#include "editor/grid/grid_pattern.h"

#include <QFont>
#include <QIcon>
#include <QLineEdit>

#include <functional>

namespace Zuverida {

/// The states in which cells draw their box.
enum class CellState { Normal, Pressed, Disabled, Hot };
QColor GetCellStateColour(CellState state);
/// A picture button's face for a state, `size` large, with `source` in its middle. Normal: the picture on nothing.
/// Pressed: on light grey, in a half-dark frame with cut corners. Disabled: the picture's light pixels gone and the
/// others dim grey at a third of their alpha. Hot: the picture in the frame of the pressed face. Premultiplied.
QImage ComposeButtonImage(const QImage& source, QSize size, CellState state);

/// Element kinds, as `GetType` answers them.
enum ElementType {
    kElementButton = 1,
    kElementButton7 = 2,
    kElementList = 3,
    kElementSelector = 4,
    kElementValuer = 5,
    kElementCheckBox = 6,
    kElementLink = 7,
    kElementButtonText = 8,
};

/// A small control of a grid, free in the window or bound to a cell, with which it then moves. The grid owns it from
/// `InsertElement` on, and delivers presses, clicks, moves, hover and hot keys to it.
class ELEMENT {
public:
    /// Centres the element in the vertical strip (for x) or the horizontal strip (for y).
    static constexpr int kCentred = -100000;
    /// The modifiers of a hot key.
    static constexpr int kNeedsShift = 4;
    static constexpr int kNeedsCtrl = 8;

    explicit ELEMENT(int id = -1) : id(id) {}
    ELEMENT(const ELEMENT&) = delete;
    ELEMENT& operator=(const ELEMENT&) = delete;
    virtual ~ELEMENT() = default;

    int id = -1;
    /// A Qt key that presses the element; 0 none.
    int hotKey = 0;
    int hotKeyModifiers = 0;
    int x = kCentred, y = kCentred;
    int cx = 14, cy = 14;
    /// The tooltip while the element is hot.
    QString hint;
    CGridPattern* owner = nullptr;
    GRID_COLUMN* column = nullptr;
    GRID_ROW* row = nullptr;
    /// Another element that this one is placed after.
    ELEMENT* anchor = nullptr;
    /// Changes made through it open a change of the grid.
    bool modelBound = false;
    bool shown = true;
    bool hot = false;
    /// Ticked, for elements in check behaviour.
    bool pressed = false;
    bool enabled = true;
    /// A press toggles `pressed` instead of setting it for the press.
    bool checkBehaviour = false;
    /// What the window's cursor becomes over it: 1 an arrow, 2 a sideways drag.
    int cursorKind = 1;

    virtual int GetType() const = 0;
    virtual void SetPosition(int newX, int newY)
    {
        x = newX;
        y = newY;
    }
    virtual bool IsVisible() const;
    virtual void Show(bool on);
    virtual bool IsEnabled() const;
    virtual void Enable(bool on);
    virtual bool IsPressed() const { return pressed; }
    virtual void SetPressed(bool on);
    virtual bool IsHot() const { return hot; }
    virtual void SetHot(bool on);
    /// Whether the look changed.
    virtual bool OnHover(int /*localX*/, int /*localY*/) { return false; }
    virtual void SetChecked(bool on);
    virtual GridRect GetScreenRect(const GridRect& rect) const;
    virtual void Paint(QPainter& painter, const GridRect& rect) = 0;
    virtual void OnPress(int /*localX*/, int /*localY*/) {}
    virtual void OnClick(int /*localX*/, int /*localY*/) {}
    /// Key flags: 1 left button, 2 right, 4 Shift, 8 Ctrl.
    virtual void OnMouseMove(int /*keyFlags*/, int /*localX*/, int /*localY*/) {}

    /// In client pixels.
    GridRect GetRect() const;
    void SetCell(GRID_COLUMN* newColumn, GRID_ROW* newRow)
    {
        column = newColumn;
        row = newRow;
    }
    bool IsInCell() const { return column || row; }
    bool IsVisibleAndEnabled() const { return IsVisible() && IsEnabled(); }

protected:
    void NotifyChanged() const
    {
        if (owner)
            owner->OnElementChanged();
    }
    void Repaint() const
    {
        if (owner)
            owner->RepaintRect(GetRect());
    }
    CellState GetBoxState() const;
};

/// A picture button in four looks: normal, pressed, disabled and hot.
class CElementButton : public ELEMENT {
public:
    CElementButton(int id, int x, int y, int cx, int cy, const QString& hint, const QIcon& picture);

    int GetType() const override { return kElementButton; }
    void Paint(QPainter& painter, const GridRect& rect) override;

protected:
    /// Draws a picture in the look of a state.
    void PaintPicture(QPainter& painter, const GridRect& rect, const QIcon& icon, CellState state) const;

    QIcon picture;
};

/// A button that stays down: each press toggles it. It may show a second picture while down.
class CElementButtonFixed : public CElementButton {
public:
    CElementButtonFixed(int id, int x, int y, int cx, int cy, const QString& hint, const QIcon& picture,
                        const QIcon& pressedPicture = {});

    void Paint(QPainter& painter, const GridRect& rect) override;

protected:
    QIcon pressedPicture;
};

/// A button with an off and an on picture, each with one of its own for when the mouse is over it. The seven looks
/// are made from these four: disabled is the normal picture faded, and pressed is the on picture (off) or the on-hot
/// picture (on), one pixel down and right.
class CElementButton7 : public ELEMENT {
public:
    struct Pictures {
        QIcon normal, hot, on, onHot;
    };

    CElementButton7(int id, int x, int y, int cx, int cy, const QString& hint, const Pictures& pictures,
                    const QColor& background);

    bool on = false;

    int GetType() const override { return kElementButton7; }
    /// Whether the on pictures show; subclasses answer their model's state.
    virtual bool IsAlternate() const { return on; }
    void Paint(QPainter& painter, const GridRect& rect) override;

private:
    Pictures pictures;
    QColor background;
};

/// A button with a centred text.
class CElementButtonText : public ELEMENT {
public:
    CElementButtonText(int id, int x, int y, int cx, int cy, const QString& text, const QFont& font,
                       const QString& hint = {});

    QFont font;
    QString text;
    QColor textColour = Qt::black;

    int GetType() const override { return kElementButtonText; }
    void Paint(QPainter& painter, const GridRect& rect) override;
};

/// A check box with a label right of it. Each click toggles it.
class CElementCheckBox : public ELEMENT {
public:
    CElementCheckBox(int id, int x, int y, int side, const QString& label, const QFont& font, const QString& hint = {});

    QFont font;
    QString label;

    int GetType() const override { return kElementCheckBox; }
    void Paint(QPainter& painter, const GridRect& rect) override;
};

/// Underlined text that can be clicked. It is as large as its text.
class CElementLink : public ELEMENT {
public:
    CElementLink(int id, int x, int y, const QString& text, const QFont& font, const QString& hint = {});

    bool underline = true;
    bool clickable = true;
    QColor colour{0, 0, 160};

    void SetText(const QString& newText);
    const QString& GetText() const { return text; }

    int GetType() const override { return kElementLink; }
    bool IsEnabled() const override { return ELEMENT::IsEnabled() && clickable; }
    GridRect GetScreenRect(const GridRect& rect) const override;
    void Paint(QPainter& painter, const GridRect& rect) override;

private:
    QFont font;
    QString text;
    int textWidth = 0;
};

/// A text field with a choose button and a clear button. Subclasses say what choosing and clearing do.
class CElementSelector : public ELEMENT {
public:
    CElementSelector(int id, bool textChooses, int x, int y, int cx, int cy, const QString& hint = {});

    QString text;
    QString secondText;
    double value = 0;

    int GetType() const override { return kElementSelector; }
    void SetHot(bool on) override;
    bool OnHover(int localX, int localY) override;
    void Paint(QPainter& painter, const GridRect& rect) override;
    void OnClick(int localX, int localY) override;

    virtual void Reset();
    /// Asks the user for a text; false for none.
    virtual bool AskText(QString& /*answer*/) { return false; }
    virtual void SetText(const QString& newText);
    virtual bool TextDiffers(const QString& other) const { return other != text; }
    /// Lets the user choose; 0 for no choice.
    virtual int Choose() = 0;
    virtual void SetChoice(int choice) = 0;
    virtual bool ChoiceDiffers(int /*choice*/) const { return true; }
    virtual bool CanClear() const { return true; }
    virtual void Clear() { Reset(); }
    virtual bool HasText() const { return !text.isEmpty(); }

private:
    enum Part { kTextPart, kChooseButton, kClearButton, kPartCount };
    GridRect GetPart(int part) const;

    bool hotParts[kPartCount] = {};
    bool textChooses;
};

/// Runs the change of one edit on every target that `NextEditTarget` gives for `element`: `needs(target)` says
/// whether a target takes it, `apply(target)` makes it. The change of the grid is begun at the first model-bound
/// target that takes it, and ended after the last.
template <typename Element, typename Needs, typename Apply>
void ApplyToEditTargets(Element& element, Needs needs, Apply apply)
{
    CGridPattern* grid = element.owner;
    bool begun = false;
    for (ELEMENT* next = grid ? grid->NextEditTarget(&element) : &element; next;
         next = grid ? grid->NextEditTarget(&element) : nullptr) {
        auto* target = dynamic_cast<Element*>(next);
        if (!target || !needs(*target))
            continue;
        if (target->modelBound && !begun && grid) {
            grid->BeginChange();
            begun = true;
        }
        apply(*target);
    }
    if (begun)
        grid->EndChange();
}

/// The in-place editor of a grid window: Enter applies a changed text, Escape nothing; a click elsewhere or the loss
/// of the focus applies a changed text too.
class CEditGrid : public QLineEdit {
public:
    /// How an edit ended: `accepted` only when the text was changed and not dropped.
    using Result = std::function<void(int column, int row, bool accepted, const QString& text)>;

    CEditGrid(QWidget* parent, Result result);
    ~CEditGrid() override;

    void Open(int column, int row, const QString& text, const QRect& rect, const QFont& font);
    bool IsOpen() const { return open; }
    /// Reports the edit, once.
    void Commit(bool accepted);
    /// As a loss of the focus does.
    void CommitChanged() { Commit(text() != textBefore); }
    /// Whether the last edit ended because a click moved the focus away, once.
    bool TakeClosedByClick() { return std::exchange(closedByClick, false); }
    /// Tab and Shift+Tab while the field is open, instead of moving the focus: the grid applies the text, and may open
    /// the field over another value.
    std::function<void(bool forward)> onTab;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Result result;
    QString textBefore;
    int editColumn = -1, editRow = -1;
    bool open = false;
    bool closedByClick = false;
};

}  // namespace Zuverida
