#pragma once

#include "editor/grid/grid_element.h"

namespace Zuverida {

/// An entry of a list cell.
struct EITEM {
    EITEM() = default;
    EITEM(QString text, double value, QString secondText = {})
        : text(std::move(text)), secondText(std::move(secondText)), value(value)
    {
    }
    /// An item of one picture: every look but the normal one shows it in a black frame.
    EITEM(QIcon picture, QColor background)
        : picture(picture), onPicture(std::move(picture)), framed(true), background(background)
    {
    }
    /// An item of four pictures, shown unframed; the pressed looks are the on pictures moved one pixel.
    EITEM(QIcon normal, QIcon hot, QIcon on, QIcon onHot, QColor background)
        : picture(std::move(normal)), hotPicture(std::move(hot)), onPicture(std::move(on)),
          onHotPicture(std::move(onHot)), background(background)
    {
    }
    virtual ~EITEM() = default;

    QString text;
    /// Follows the text in the menu; when not empty it becomes the cell's hint on choosing.
    QString secondText;
    double value = 0;
    bool selected = false;
    bool enabled = true;
    /// Shown by a picture list, and in its menu over `background`. An empty hot, on or on-hot picture stands for
    /// the normal, normal or on one.
    QIcon picture;
    QIcon hotPicture;
    QIcon onPicture;
    QIcon onHotPicture;
    /// Made from one picture: centred, and framed in every look but the normal one.
    bool framed = false;
    QColor background = Qt::white;
};

/// A drop-down field whose click opens a menu of its items. Subclasses fill the items and react to a choice.
class CElementList : public ELEMENT {
public:
    CElementList(int id, int x, int y, int cx, int cy, const QString& hint = {});

    QColor textColour = Qt::black;
    /// Puts a separator after the first menu entry.
    bool separatorAfterFirst = true;

    int GetType() const override { return kElementList; }
    void Paint(QPainter& painter, const GridRect& rect) override;
    void OnClick(int localX, int localY) override;

    /// -1 appends. The list owns the item.
    void InsertItem(std::unique_ptr<EITEM> item, int position = -1);
    EITEM& AddItem(const QString& text, double value, const QString& secondText = {});
    /// Ignores a bad index.
    void DeleteItem(int index);
    int GetItemCount() const { return static_cast<int>(items.size()); }
    EITEM& GetItem(int index) const { return *items[index]; }
    /// The first index at or after `start` whose value is exactly `value`; -1 when none.
    int FindItemByValue(double value, int start = 0) const;
    /// Chooses an item. An index outside the list shows no choice, and changes no item.
    virtual void SetCurSel(int index);
    int GetCurSel() const { return current; }
    const QString& GetCurText() const { return currentText; }
    double GetCurValue() const { return currentValue; }

    /// A drop-down field in the look of `state`.
    static void DrawListCell(QPainter& painter, const GridRect& rect, const QString& text, CellState state,
                             const QColor& textColour, const QFont& font);

protected:
    /// The menu of the items at the element, and the chosen index applied to every edit target.
    void OpenMenu(bool withPictures);

    std::vector<std::unique_ptr<EITEM>> items;
    QString currentText;
    double currentValue = 0;
    int current = -1;
};

/// A list that shows the picture of its choice, and opens a menu of pictures.
class CElementPictureList : public CElementList {
public:
    CElementPictureList(int id, int x, int y, int cx, int cy, const QString& hint = {});

    /// Whether the on pictures show.
    virtual bool UsesAlternatePictures() const { return true; }
    void SetCurSel(int index) override;
    void Paint(QPainter& painter, const GridRect& rect) override;
    void OnClick(int localX, int localY) override;
};

}  // namespace Zuverida
