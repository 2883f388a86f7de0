#include "editor/curves/model/graph_commands.h"

#include "editor/base/options.h"
#include "editor/base/qt_text.h"
#include "editor/curves/model/graph_clip.h"
#include "editor/document/document.h"
#include "engine/base/archive.h"
#include "engine/base/random.h"
#include "engine/model/emitter/emitter_definition.h"

namespace Zuverida {
namespace {

constexpr float kZoomStep = 2;
constexpr unsigned kBothLines = 0b11;

/// Plus, minus, then either sign.
int GetNextSignMode(int mode)
{
    return mode == 0 ? 1 : mode == 1 ? 2 : 0;
}

}  // namespace

void GraphCommands::Execute(GraphCommand command, int line)
{
    const float handleScale = GetEditorOptions().curveCoefficient;
    switch (command) {
    case GraphCommand::SwitchOnOff:
        return Edit([](CParamLib& curve) { curve.SetEnabled(!curve.IsEnabled()); });
    case GraphCommand::ChooseLines:
        return Edit([&](CParamLib& curve) { ChooseLines(curve, line); });
    case GraphCommand::NextSignMode:
        return Edit([](CParamLib& curve) {
            curve.setting10 = GetNextSignMode(curve.setting10);
            curve.MarkChanged();
        });
    case GraphCommand::Curved:
        return Edit([&](CParamLib& curve) { ToggleCurved(curve, handleScale); });
    case GraphCommand::Connected:
        return Edit(ToggleConnected);
    case GraphCommand::ResetHandles:
        return Edit([&](CParamLib& curve) { ResetHandles(curve, handleScale); });
    case GraphCommand::RandomCurve:
        return GenerateRandomCurve();
    case GraphCommand::ZoomFit:
        return graph.FitView();
    case GraphCommand::ZoomIn:
        return graph.ZoomValues(kZoomStep);
    case GraphCommand::ZoomOut:
        return graph.ZoomValues(1 / kZoomStep);
    case GraphCommand::PreviousPoint:
    case GraphCommand::NextPoint:
        return StepSelection(command == GraphCommand::NextPoint);
    case GraphCommand::SideBySide:
    case GraphCommand::Stacked:
        return graph.SetStacked(command == GraphCommand::Stacked);
    default:
        return;
    }
}

void GraphCommands::Edit(const std::function<void(CParamLib&)>& change)
{
    CParamLib* curve = graph.GetParam();
    if (!curve)
        return;
    graph.StoreViews();
    const UndoScope step(graph.GetDocument());
    change(*curve);
}

void GraphCommands::ChooseLines(CParamLib& curve, int line) const
{
    const unsigned mask = curve.GetEditableCurves();
    const unsigned chosen = graph.GetLineCount(curve) > 2 ? mask ^ (1u << line) : (mask & kBothLines) % kBothLines + 1;
    if (chosen != 0)
        curve.SetEditableCurves(chosen);
}

void GraphCommands::StepSelection(bool forwards)
{
    if (CParamLib* curve = graph.GetParam())
        if (const CPset* point = forwards ? curve->SelectNext() : curve->SelectPrevious())
            graph.Reveal(point->position);
}

void GraphCommands::GenerateRandomCurve()
{
    const CRandomParam* settings = GetRandomSettings();
    if (!settings)
        return;
    Edit([&](CParamLib& curve) {
        // The preview keeps putting the generator back to the effect's seed, which would repeat the same curve.
        const ScopedRandomSeed seed(NextSeed());
        settings->Generate(curve);
    });
    graph.BringCurvesIntoView();
    graph.GetDocument().RestartAnimation();
}

QByteArray GraphCommands::Copy() const
{
    const CParamLib* curve = graph.GetParam();
    if (!curve)
        return {};
    GRAPH_CLIP clip =
        GRAPH_CLIP::FromSelection(*curve, graph.GetLineCount(*curve), graph.GetParameter(graph.GetCurrentCurve()));
    return ToByteArray(SaveToBytes(clip));
}

void GraphCommands::Paste(const QByteArray& data, bool merge)
{
    const std::optional<GRAPH_CLIP> clip = GRAPH_CLIP::FromBytes(ViewOf(data));
    if (!clip)
        return;
    Edit([&](CParamLib& curve) {
        clip->PasteInto(curve, graph.GetLineCount(curve), graph.GetParameter(graph.GetCurrentCurve()), merge);
    });
    graph.BringCurvesIntoView();
}

void GraphCommands::DeleteSelected()
{
    Edit(DeleteSelectedPoints);
}

void GraphCommands::PlacePoint(PointRef point, VECTOR2 position)
{
    Edit([&](CParamLib& curve) { Zuverida::PlacePoint(curve, point, position); });
    graph.Reveal(position);
}

void GraphCommands::SelectAll(bool select)
{
    CParamLib* curve = graph.GetParam();
    if (curve && select)
        SelectAllPoints(*curve, graph.GetLineCount(*curve));
    else if (curve)
        curve->DeselectAll();
}

CRandomParam* GraphCommands::GetRandomSettings()
{
    const CParamLib* curve = graph.GetParam();
    if (!curve || curve->GetRandomKind() == RandomKind::None)
        return nullptr;
    const CEmiterLib* shapes = GetShapes();
    const auto [found, isNew] = randomSettings.try_emplace(graph.GetCurrentCurve(), *curve, shapes);
    CRandomParam& settings = found->second;
    if (isNew)
        settings.Load(GetSettingsNumber());
    if (shapes)
        settings.LoadShapeRange(static_cast<int>(shapes->GetCurrentKind()));
    return &settings;
}

void GraphCommands::SaveRandomSettings()
{
    CRandomParam& settings = randomSettings.at(graph.GetCurrentCurve());
    if (const CEmiterLib* shapes = GetShapes())
        settings.StoreShapeRange(static_cast<int>(shapes->GetCurrentKind()));
    settings.Save(GetSettingsNumber());
}

int GraphCommands::GetSettingsNumber() const
{
    const int first = graph.GetOwner() == GraphOwner::Emitter ? 0 : CParticleSystemLib::kParamCount;
    return first + graph.GetParameter(graph.GetCurrentCurve());
}

// Null unless the current curve is a shape's size.
const CEmiterLib* GraphCommands::GetShapes() const
{
    const EmissionSource* source = FindEmissionSource(graph.GetDocument(), graph.GetOwner());
    return source && graph.GetParam() == &source->shapes.GetCurrent().sizeCurve ? &source->shapes : nullptr;
}

}  // namespace Zuverida
