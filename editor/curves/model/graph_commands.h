#pragma once

#include "editor/curves/model/curve_graph.h"
#include "editor/curves/model/random_param.h"

#include <map>

namespace Zuverida {

/// What the buttons and the menu of a graph window ask for. The number is the object name of the menu's action.
enum class GraphCommand {
    Collapse = 1,
    Restore = 2,
    Maximise = 3,
    Help = 4,
    SwitchOnOff = 5,
    GoToPartner = 6,
    ChooseLines = 7,
    ZoomFit = 8,
    ZoomIn = 9,
    ZoomOut = 10,
    /// Open the range field over the lower or the upper label, as a click on the label does.
    EditLowerValue = 11,
    EditUpperValue = 12,
    Curved = 13,
    Connected = 14,
    ResetHandles = 15,
    PreviousPoint = 16,
    NextPoint = 17,
    RandomSettings = 18,
    RandomCurve = 19,
    SideBySide = 20,
    Stacked = 21,
    NextSignMode = 23,
};

/// The commands of a graph that need no window. They work on its current curve; each that changes the curve is one
/// undo step.
class GraphCommands {
public:
    explicit GraphCommands(CurveGraph& graph) : graph(graph) {}

    /// Ignores those that are about the window. `line` is the one to switch on or off where three are drawn.
    void Execute(GraphCommand command, int line = 0);

    QByteArray Copy() const;
    /// Data that are not sound change nothing.
    void Paste(const QByteArray& data, bool merge);
    void DeleteSelected();
    void PlacePoint(PointRef point, VECTOR2 position);
    void SelectAll(bool select);

    /// With the values of the current shape, where that matters. Null for a curve that has no settings.
    CRandomParam* GetRandomSettings();
    /// After they were changed.
    void SaveRandomSettings();

private:
    void Edit(const std::function<void(CParamLib&)>& change);
    void ChooseLines(CParamLib& curve, int line) const;
    void StepSelection(bool forwards);
    void GenerateRandomCurve();
    int GetSettingsNumber() const;
    const CEmiterLib* GetShapes() const;

    CurveGraph& graph;
    /// By entry; read on first use.
    std::map<int, CRandomParam> randomSettings;
};

}  // namespace Zuverida
