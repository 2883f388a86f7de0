#pragma once

#include "editor/curves/model/curve_graph.h"

namespace Zuverida {

class CEditMinMax;
class CValuer;
struct ValuerRange;

/// The numbers that are dragged or typed on a graph itself: the ends of an output range on the value axis, the life
/// factor at the end of the time axis and, in a collapsed window, the values of the lines. They are children of the
/// window.
class GraphValuers {
public:
    /// Their object names are these numbers plus that of the entry, or for a first point that of the line.
    static constexpr int kLowerId = 110, kUpperId = 120, kLifeFactorId = 130, kFirstPointId = 140;

    /// `onEdited` runs after every change.
    GraphValuers(QWidget& window, CurveGraph& graph, std::function<void()> onEdited);

    /// Shows those that the graph has now, in their places and with their values.
    void LayOut();
    void CancelGestures();
    /// Opens the field over a range label, as a click on the label does.
    void EditRangeEnd(int entry, bool upper);

private:
    struct AxisValuers {
        CValuer* lower;
        CValuer* upper;
        CValuer* lifeFactor;
    };
    using Getter = std::function<double(const CParamLib&)>;
    using Setter = std::function<void(CParamLib&, float)>;

    /// `entry` is -1 for the current one.
    CValuer* Add(int id, int entry, Getter get, Setter set);
    void LayOutRange(int entry);
    void LayOutLifeFactor(int entry);
    void LayOutFirstPoint(int line);

    QWidget& window;
    CurveGraph& graph;
    std::function<void()> onEdited;
    std::vector<AxisValuers> axes;
    std::vector<CValuer*> firstPoints;
    CEditMinMax* rangeEdit;
};

}  // namespace Zuverida
