#include "editor/curves/dialogs/coordinates_dialog.h"

#include "editor/base/language.h"
#include "editor/curves/model/graph_grid.h"
#include "editor/widgets/edit_ext.h"

namespace Zuverida {
namespace {

constexpr int kTimeField = 1227, kValueField = 1228;
constexpr int kStepsPerRange = 25;

}  // namespace

CDialogCoordinates::CDialogCoordinates(const CParamLib& curve, VECTOR2 position, QWidget* parent)
    : CDialogExt(Text("InputCoordinates"), parent), stored(position), shown(ToShownUnits(curve, position))
{
    const GraphGrid grid(curve);
    const VECTOR2 low = ToShownUnits(curve, {0, 0});
    const VECTOR2 high = ToShownUnits(curve, grid.GetExtent());
    timeField = AddField(kTimeField, Text("Coordinate X"), shown.x, low.x, high.x);
    // A value reads in the curve's output range where it has one, and else over the grid's value span from its
    // offset; it steps by a 25th of the grid's span either way.
    const float span = grid.GetExtent().y;
    const bool ranged = curve.HasOutputRange();
    valueField = AddField(kValueField, Text("Coordinate Y"), shown.y,
                          ranged ? curve.GetLowerValue() : static_cast<float>(grid.valueOffset),
                          ranged ? curve.GetUpperValue() : grid.valueOffset + span);
    timeField->clickStep = timeField->dragStep = (high.x - low.x) / kStepsPerRange;
    valueField->clickStep = valueField->dragStep = span / kStepsPerRange;
}

VECTOR2 CDialogCoordinates::GetPosition(const CParamLib& curve) const
{
    const VECTOR2 typed{timeField->GetValue(), valueField->GetValue()};
    const VECTOR2 converted = ToStoredUnits(curve, typed);
    return {typed.x == shown.x ? stored.x : converted.x, typed.y == shown.y ? stored.y : converted.y};
}

}  // namespace Zuverida
