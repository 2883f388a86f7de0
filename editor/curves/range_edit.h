#pragma once

#include "editor/widgets/edit_ext.h"

namespace Zuverida {

class CurveGraph;

/// The field that opens over a clicked range label of a graph: the number follows the typing and the arrows at once,
/// Enter or leaving the field keeps it as one undo step, and Escape puts the start value back.
class CEditMinMax : public CEditExt {
public:
    static constexpr int kId = 3713;

    /// `onEdited` runs after every change that the field makes to the curve.
    CEditMinMax(CurveGraph& graph, QWidget& window, std::function<void()> onEdited);

    /// Edits the lower or the upper end of the range of `entry`'s curve, over `label`.
    void Open(int entry, bool upper, const QRect& label);
    void Commit();
    void Cancel();
    /// Closes the field without touching the curve, which may no longer be the document's.
    void Abandon();
    bool IsOpen() const { return !done; }
    int GetEntry() const { return entry; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetEnd(float value);
    void Close();

    CurveGraph& graph;
    std::function<void()> onEdited;
    int entry = 0;
    bool upper = false;
    float startValue = 0;
    bool done = true;
};

}  // namespace Zuverida
