#pragma once

#include "editor/curves/model/curve_hit_test.h"

#include <functional>
#include <string>
#include <vector>

namespace Zuverida {

class CParticlesDoc;
class CParticleSystemLib;
struct EmissionSource;

/// The selected particle type, or the emitter of the selection; null when there is none.
EmissionSource* FindEmissionSource(const CParticlesDoc& document, GraphOwner owner);

/// One of the curves of a graph window.
struct GRAPH_CURVE {
    int parameter = -1;
    /// The view as it is shown. The curve gets it when the user changes it or edits the curve, so that merely looking
    /// at an effect leaves it as it was.
    CurveView view;
    /// Of the curve that the view was taken from.
    const CurveDescriptor* descriptor = nullptr;
    /// The view as the curve last had it: what a replaced model is given, since a view that was only shown is no edit.
    CurveView stored;
    /// Shown only while the shape that particles are born from is a 3D one.
    bool conditional = false;
    /// Of a particle type: that shape is the type's own, from which its child types are born, not its parent's.
    bool usesOwnEmitter = false;
};

/// What a graph window shows, without the window: its curves, the strip of each, and how they are scrolled and zoomed.
///
/// It names its curves by number and looks them up in the document's selection every time, so undo cannot leave it
/// pointing at a replaced one. Operations on an entry that has no curve do nothing.
class CurveGraph {
public:
    static constexpr int kGapSideBySide = 36;
    static constexpr int kGapStacked = 40;

    CurveGraph(CParticlesDoc& document, GraphOwner owner, const std::vector<int>& parameters);

    CParticlesDoc& GetDocument() const { return document; }
    GraphOwner GetOwner() const { return owner; }
    /// Where the curves are found by their numbers instead of the selection, as for curves that a variable holds.
    /// Null restores the selection.
    void SetCurveSource(std::function<CParamLib*(int parameter)> source);
    /// Titles in place of the curves' own, by entry, as for the curves of a variable; an empty one keeps the curve's.
    void SetTitles(std::vector<std::string> newTitles) { titles = std::move(newTitles); }
    /// Empty when the curve keeps its own.
    std::string GetTitle(int entry) const
    {
        return entry >= 0 && entry < static_cast<int>(titles.size()) ? titles[entry] : std::string();
    }

    // ---- Curves

    int GetCurveCount() const { return static_cast<int>(entries.size()); }
    int GetParameter(int entry) const { return entries[entry].parameter; }
    CParamLib* GetParam(int entry) const { return Find(GetParameter(entry)); }
    CParamLib* GetParam() const { return GetParam(current); }
    /// The number of a curve's lines that are drawn.
    int GetLineCount(const CParamLib& curve) const;
    /// The emitter whose interval markers the curve's strip shows, if any.
    CParticleSystemLib* GetMarkedEmitter(const CParamLib& curve) const;

    int GetCurrentCurve() const { return current; }
    /// Also shows it.
    void SetCurrentCurve(int entry);
    /// Makes an entry one that is shown only while its shape is a 3D one.
    void SetConditional(int entry, bool usesOwnEmitter = false);
    /// False for a conditional entry whose shape is flat, or which has none.
    bool IsCurveAvailable(int entry) const;
    /// A collapsed or maximised window shows its current curve alone.
    bool IsCurveVisible(int entry) const;
    std::vector<int> GetVisibleCurves() const;
    /// How many strips lie above each other in the normal state.
    int GetRowCount() const;
    /// Hides a visible curve, unless it is the only one, or shows a hidden one.
    void ToggleCurve(int entry);

    /// Takes the views of the curves after `DropViews`, or when one is of another kind now. Answers whether it did.
    bool FollowDocument();
    void DropViews() { outdated = true; }
    /// For when the model was replaced: looking around is no edit, so undo and redo do not take it back.
    void HandOverViews();
    /// Gives the curves their views; no edit.
    void StoreViews();

    // ---- Layout

    SizeState GetSizeState() const { return state; }
    void SetSizeState(SizeState newState) { state = newState; }

    const QRect& GetGraphRect() const { return area; }
    void SetGraphRect(const QRect& rect) { area = rect; }
    bool IsStacked() const { return entries[current].view.locked; }
    void SetStacked(bool stacked);
    /// Empty for a curve that is not visible.
    QRect GetStripRect(int entry) const;
    /// The gap in front of a strip; empty for the first one.
    QRect GetSeparatorRect(int entry) const;
    /// Moves the gap's left or top edge to a pixel. Only the two strips beside it change.
    void SetSeparatorPosition(int entry, int pixel);

    /// The entry must have a curve.
    GraphMapping GetMapping(int entry) const;
    GraphMapping GetMapping() const { return GetMapping(current); }
    GraphHit HitTestGraph(QPoint pixel) const;

    // ---- The view of the current curve

    void ScrollValues(int pixels);
    /// Scrolls the values of every visible curve.
    void ScrollVisibleValues(int pixels);
    void ZoomValues(float factor);
    void FitView();
    /// Scrolls to a position unless it is in sight.
    void Reveal(VECTOR2 position);
    /// Scrolls every visible curve of which no point is in sight.
    void BringCurvesIntoView();

private:
    CParamLib* Find(int parameter) const;
    std::string NameSelection() const;
    void WriteViews();
    int GetSplitGap() const { return IsStacked() ? kGapStacked : kGapSideBySide; }
    std::vector<int> GetStripLengths(const std::vector<int>& visible) const;
    HitKind HitTestMarkers(int entry, QPoint pixel) const;
    void ChangeView(const std::function<CurveView(const GraphMapping&)>& change);

    CParticlesDoc& document;
    GraphOwner owner;
    std::function<CParamLib*(int parameter)> source;
    std::vector<std::string> titles;
    /// Names the emitter or particle type that the views are from.
    std::string viewedObject;
    bool outdated = true;
    std::vector<GRAPH_CURVE> entries;
    int current = 0;
    SizeState state = SizeState::Normal;
    QRect area{0, 0, 400, GraphMapping::kBaseHeight};
};

}  // namespace Zuverida
