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
    /// The ground of a selected row, and of a selected array's place without keys.
    static inline const QColor kSelectionFill{188, 195, 223};

    KeyArrayRow(CTrackWnd& window, CTrack& track, CProperty& property, CKeyArray& keys);

    CTrack& GetTrack() const { return track; }
    CProperty& GetProperty() const { return property; }
    CKeyArray& GetKeys() const { return keys; }

    /// Makes the value editors, cells of the grid in the value column.
    void CreateEditors();
    const std::vector<CElementValuer*>& GetEditors() const { return editors; }

    /// The previous, at-frame and next buttons of the first column.
    void GetNavigationRects(const GridRect& cell, GridRect rects[3]) const;
    /// The language key of what a press at the point does, for its tooltip; null where a press does nothing special.
    const char* GetTipKey(int px, int py, int columnId, const GridRect& cell) const;
    /// The key toggle in the number column.
    static GridRect GetToggleRect(const GridRect& cell);
    /// In the name column: the path button of a position row, and the first switch of an emitter's scale row.
    GridRect GetIconRect(const GridRect& cell) const;
    /// The second switch of an emitter's scale row, left of the first.
    GridRect GetSecondIconRect(const GridRect& cell) const;
    /// The proportion lock in front of the editors of a scale, and the link of a feather's two.
    GridRect GetLockRect(const GridRect& cell) const;
    /// The label of a mask's shape row in the value column, which a press opens the mask dialog from.
    GridRect GetMaskLabelRect(const GridRect& cell) const;
    bool HasProportionLock() const;
    bool HasEmitterSwitches() const;
    bool HasPathButton() const;

    /// How the row looks: 0 its keys give the value, 1 they do not now (a neutral mode, or a time past the loop),
    /// 2 the array's own value is a speed. Found anew at every drawing of the strip.
    int GetDrawState() const;
    /// The x of the end of the loop in the strip of `row`.
    int GetLoopEndX(const GridRect& row) const;

    void Draw(QPainter& painter, int columnId, const GridRect& cell);
    /// The course of the keyed values over the row's band of the time column, each component that the keys change
    /// as a line of its own, all on one scale. Nothing with fewer than two keys, or in another mode.
    void DrawCurve(QPainter& painter, const GridRect& row) const;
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
    bool OnPress(int x, int y, int columnId, const GridRect& cell, int keyFlags, bool& handled, bool& noDrag);
    /// A press on the row's own pictures of the name and value columns; false when it hit none.
    bool PressIcon(int px, int py, int columnId, const GridRect& cell);

    /// One step: gives a change to this array and, with `spread`, to the array of its kind of every other selected
    /// track, or only to those that have a selection.
    template <typename Change>
    void ChangeSelected(bool spread, bool selectedArraysOnly, Change change);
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
