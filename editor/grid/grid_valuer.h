#pragma once

#include "editor/grid/grid_element.h"
#include "editor/widgets/valuer.h"

#include <utility>

namespace Zuverida {

class CElementValuer;

/// The valuer of a grid cell. It groups the changes of one gesture into one change of the grid, and takes along the
/// same field of the other rows that the grid's `NextEditTarget` names.
///
/// It is never shown as a widget of its own: its cell paints its text and hands it the mouse.
class CValuerElement : public CValuer {
public:
    CValuerElement(const ValuerRange& range, ValueBinding binding);

    CElementValuer* GetElement() const { return element; }
    /// Whether the cell shows and takes the mouse; subclasses add their model's rules.
    virtual bool IsValuerVisible() const { return shownInCell; }
    virtual bool IsValuerEnabled() const { return isEnabled(); }
    bool shownInCell = true;

private:
    friend class CElementValuer;
    CElementValuer* element = nullptr;
};

/// A numeric value in a cell: dragged sideways, or typed after a click into the grid's in-place editor.
class CElementValuer : public ELEMENT {
public:
    explicit CElementValuer(std::unique_ptr<CValuerElement> valuer);
    ~CElementValuer() override;

    CValuerElement& GetValuer() const { return *valuer; }
    QColor textColour = CValuer::kTextColour;
    QColor captionColour = Qt::black;

    /// A label left of the value, in `font` or else the valuer's.
    void SetCaption(const QString& text, const QFont* font = nullptr);

    int GetType() const override { return kElementValuer; }
    void SetPosition(int newX, int newY) override;
    bool IsVisible() const override;
    bool IsEnabled() const override;
    GridRect GetScreenRect(const GridRect& rect) const override;
    void Paint(QPainter& painter, const GridRect& rect) override;
    void OnPress(int localX, int localY) override;
    void OnClick(int localX, int localY) override;
    void OnMouseMove(int keyFlags, int localX, int localY) override;

    const GridRect& GetPaintedRect() const { return paintedRect; }
    /// Opens the grid's typing field over the value, as a click does.
    void BeginTyping();

private:
    void LinkEditTargets();
    /// Where the typing field may begin and must end: within the value's column, and clear of the other values and
    /// elements there.
    std::pair<int, int> GetRoom() const;

    std::unique_ptr<CValuerElement> valuer;
    GridRect paintedRect;
    QString caption;
    QFont captionFont;
    int captionGap = 3;
    QSize captionSize;
    int digitHeight = 0;
    /// Where the value stands in the element, right of the caption.
    int valueX = 0, valueY = 0;
};

}  // namespace Zuverida
