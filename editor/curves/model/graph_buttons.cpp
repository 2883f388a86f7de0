#include "editor/curves/model/graph_buttons.h"

#include "editor/base/options.h"

namespace Zuverida {
namespace {

using enum GraphCommand;

constexpr int kButtonSize = 14;
constexpr int kBoxSize = 11;
constexpr int kSignSize = 13;
constexpr int kTabWidth = 50;
constexpr int kHeaderHeight = 16;

QRect GetSizeButton(int width)
{
    return {width - 17, 4, kButtonSize, kButtonSize};
}

void AddWindowButtons(std::vector<GraphButton>& buttons, const CurveGraph& graph, int width)
{
    const SizeState state = graph.GetSizeState();
    const auto add = [&](GraphCommand command, int dx, int dy) {
        buttons.push_back({command, GetSizeButton(width).translated(dx, dy), graph.GetCurrentCurve()});
    };
    add(state == SizeState::Maximised ? Restore : Maximise, 0, 0);
    if (state == SizeState::Collapsed)
        return add(Restore, -20, 0);

    add(Collapse, 0, 20);
    add(NextPoint, 0, 46);
    add(PreviousPoint, 0, 66);
    if (graph.GetParam()->GetRandomKind() != RandomKind::None)
        add(RandomCurve, 0, 90);
    if (state == SizeState::Maximised) {
        add(ZoomOut, -26, 0);
        add(ZoomIn, -46, 0);
        add(ZoomFit, -66, 0);
    }
}

QRect GetSwatchRect(const CurveGraph& graph, int entry, int width)
{
    const int lineCount = graph.GetLineCount(*graph.GetParam(entry));
    const int size = lineCount > 2 ? 15 : 9;
    if (graph.GetSizeState() == SizeState::Collapsed) {
        // Its bottom two pixels above the tab's; the larger one reaches 2 further down.
        const QRect tab = GetFirstPointTab(width, 0, lineCount);
        return {tab.x() - 6 - size, BottomOf(tab) - 2 - size + (lineCount > 2 ? 2 : 0), size, size};
    }
    const QRect strip = graph.GetStripRect(entry);
    return {strip.x() - 3 - size, BottomOf(strip) + (lineCount > 2 ? 5 : 7), size, size};
}

void AddCurveButtons(std::vector<GraphButton>& buttons, const CurveGraph& graph, int entry, int width)
{
    const CParamLib& curve = *graph.GetParam(entry);
    const SizeState state = graph.GetSizeState();
    const QRect strip = graph.GetStripRect(entry);
    const bool collapsed = state == SizeState::Collapsed;

    // Where the curve has no on/off box, its place is an empty one, and the partner button keeps its gap from that.
    QPoint corner(strip.x() - 20, strip.y() - 17);
    const auto addBox = [&](GraphCommand command) {
        buttons.push_back({command, {corner, QSize(kBoxSize, kBoxSize)}, entry});
        corner.rx() += kBoxSize + 4;
    };
    if (curve.GetDescriptor().family.switchable)
        addBox(SwitchOnOff);
    else
        corner.rx() += 4;
    if (curve.GetLinkedCurve() && (state != SizeState::Normal || !GetEditorOptions().uniteDiagrams))
        addBox(GoToPartner);

    const QRect swatch = GetSwatchRect(graph, entry, width);
    const QRect sign(swatch.x() - 18, swatch.y() + (swatch.height() - kSignSize) / 2, kSignSize, kSignSize);
    if (curve.IsInterval())
        buttons.push_back({ChooseLines, swatch, entry});
    if (curve.AllowsNegative())
        buttons.push_back({NextSignMode, sign, entry});

    const int right = collapsed                       ? (curve.AllowsNegative() ? sign : swatch).x() - 4
                      : state == SizeState::Maximised ? GetSizeButton(width).x() - 70
                                                      : RightOf(strip) + 9;
    buttons.push_back({Help, {corner.x(), corner.y() - 3, std::max(right - corner.x(), 0), kHeaderHeight}, entry});
}

}  // namespace

std::vector<GraphButton> LayOutButtons(const CurveGraph& graph, int width)
{
    std::vector<GraphButton> buttons;
    if (graph.GetParam())
        AddWindowButtons(buttons, graph, width);
    for (const int entry : graph.GetVisibleCurves())
        AddCurveButtons(buttons, graph, entry, width);
    return buttons;
}

QRect GetFirstPointTab(int width, int line, int lineCount)
{
    return {width - 41 - (lineCount - line) * kTabWidth, 4, kTabWidth, kButtonSize};
}

}  // namespace Zuverida
