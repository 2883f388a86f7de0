#pragma once

#include "editor/grid/grid_pattern.h"

namespace Zuverida {

class CElementValuer;
class CKey;
class CKeyArray;
class CProperty;
class CTrack;
class CTrackWnd;

/// The row of one key array in the track window: the key buttons, the key toggle, the caption, the value editors and
/// the strip in which the keys stand at their times. It paints and takes the mouse for its array, which knows
/// nothing of windows.
class KeyArrayRow : public GRID_ROW {
public:
    /// The key's mark is this wide.
    static constexpr int kKeyWidth = 9;

    KeyArrayRow(CTrackWnd& window, CTrack& track, CProperty& property, CKeyArray& keys);

    CTrack& GetTrack() const { return track; }
    CProperty& GetProperty() const { return property; }
    CKeyArray& GetKeys() const { return keys; }

    /// Makes the value editors, cells of the grid in the value column.
    void CreateEditors();
    const std::vector<CElementValuer*>& GetEditors() const { return editors; }

    /// The previous, at-frame and next buttons of the first column.
    void GetNavigationRects(const GridRect& cell, GridRect rects[3]) const;
    /// The key toggle in the number column.
    static GridRect GetToggleRect(const GridRect& cell);

    void Draw(QPainter& painter, int columnId, const GridRect& cell);
    /// The keys, in the row's band of the time column.
    void DrawKeyIcons(QPainter& painter, const GridRect& row);
    /// The mark of the current time for an array without keys.
    void DrawStripOverlay(QPainter& painter, const GridRect& row);
    /// With `firstOnly` the first key whose mark meets `rect`; otherwise selects the keys that it meets, and answers
    /// none. Nothing while the property is locked.
    CKey* HitTestKey(const GridRect* rect, bool test, bool firstOnly, const GridRect& row);
    /// A press in a cell of the row, at a point of the cell. Answers whether something changed; `handled` says
    /// whether the press was taken, `noDrag` whether no rectangle may start from it.
    bool OnMouse(int x, int y, int columnId, const GridRect& cell, int keyFlags, bool& handled, bool& noDrag);

private:
    int KeyX(const CKey& key, const GridRect& row) const;
    GridRect KeyBox(int x, const GridRect& row) const;
    bool ToggleKeys();
    /// Asks for a box and a kind of outline and fits the mask's outline at the current frame into it.
    bool OpenMaskDialog();

    CTrackWnd& window;
    CTrack& track;
    CProperty& property;
    CKeyArray& keys;
    std::vector<CElementValuer*> editors;
};

}  // namespace Zuverida
