#include "editor/curves/range_edit.h"

#include "editor/curves/model/curve_graph.h"
#include "editor/document/document.h"
#include "editor/widgets/spin_button.h"

#include <QKeyEvent>

namespace Zuverida {
namespace {

/// Room beside the number, as the label has none.
constexpr int kExtraWidth = 16;
constexpr int kOverlap = 2;
/// The frame and the margins of the field.
constexpr int kTextRoom = 8;

}  // namespace

CEditMinMax::CEditMinMax(CurveGraph& graph, QWidget& window, std::function<void()> onEdited)
    : CEditExt(&window), graph(graph), onEdited(std::move(onEdited))
{
    setObjectName(QString::number(kId));
    setContextMenuPolicy(Qt::NoContextMenu);
    RecordUndoIn(graph.GetDocument());
    hide();
    // Typing and the arrows show in the graph and the scene at once; the undo step opens with the first change.
    connect(this, &CEditExt::ValueChanged, this, [this](float value) {
        if (!done)
            SetEnd(value);
    });
}

void CEditMinMax::Open(int newEntry, bool isUpper, const QRect& label)
{
    const CParamLib* curve = graph.GetParam(newEntry);
    if (!curve)
        return;
    entry = newEntry;
    upper = isUpper;
    startValue = upper ? curve->GetUpperValue() : curve->GetLowerValue();
    if (upper)
        SetRange(curve->GetLowerValue(), curve->GetUpperLimit());
    else
        SetRange(curve->GetLowerLimit(), curve->GetUpperValue());
    SetInitialValue(startValue);
    done = false;

    const int fieldHeight = std::max(sizeHint().height(), label.height() + 2 * kOverlap);
    // Wide enough for the number with its decimals and a digit more, which the label may not show.
    const int textWidth = fontMetrics().horizontalAdvance(text() + '0') + kTextRoom;
    const int fieldWidth = std::max(label.width() + kExtraWidth, textWidth) + CSpinButtonCtrlExt::kWidth + 2 * kOverlap;
    const QWidget& window = *parentWidget();
    QRect area(std::max(label.left() - kOverlap, kOverlap), label.center().y() - fieldHeight / 2, fieldWidth,
               fieldHeight);
    area.moveRight(std::min(area.right(), window.width() - 1));
    area.moveTop(std::max(area.top(), 0));
    setGeometry(area);
    show();
    raise();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void CEditMinMax::SetEnd(float value)
{
    CParamLib* curve = graph.GetParam(entry);
    if (!curve)
        return;
    if (upper)
        curve->SetOutputRange(curve->GetLowerValue(), value);
    else
        curve->SetOutputRange(value, curve->GetUpperValue());
    onEdited();
}

void CEditMinMax::Commit()
{
    if (done)
        return;
    Close();
    graph.GetDocument().CommitUndo();
}

void CEditMinMax::Cancel()
{
    if (done)
        return;
    done = true;
    SetEnd(startValue);
    // Back where it started, the record opened by the first change holds nothing and leaves no step.
    graph.GetDocument().CommitUndo();
    Close();
}

void CEditMinMax::Abandon()
{
    if (!done)
        Close();
}

void CEditMinMax::Close()
{
    done = true;
    if (hasFocus())
        parentWidget()->setFocus(Qt::OtherFocusReason);
    hide();
}

void CEditMinMax::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Commit();
    else if (event->key() == Qt::Key_Escape)
        Cancel();
    else
        CEditExt::keyPressEvent(event);
}

void CEditMinMax::focusOutEvent(QFocusEvent* event)
{
    CEditExt::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Commit();
}

}  // namespace Zuverida
