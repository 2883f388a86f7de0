#include "editor/widgets/edit_ext.h"

#include "editor/base/qt_text.h"
#include "editor/document/document.h"
#include "editor/widgets/number_text.h"
#include "editor/widgets/spin_button.h"
#include "engine/base/numbers.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace Zuverida {
namespace {

/// Keeps a value such as 0.7, which a float holds as 0.69999, from being cut to "0.69".
constexpr float kDisplayNudge = 0.00001f;

}  // namespace

CEditExt::CEditExt(QWidget* parent) : QLineEdit(parent), spin(new CSpinButtonCtrlExt(*this))
{
    setTextMargins(0, 0, CSpinButtonCtrlExt::kWidth, 0);
    connect(this, &QLineEdit::textEdited, this, &CEditExt::OnTyped);
}

void CEditExt::RecordUndoIn(CParticlesDoc& target)
{
    document = &target;
}

void CEditExt::SetRange(float min, float max)
{
    minimum = min;
    maximum = max;
}

void CEditExt::SetDecimals(int count)
{
    decimals = count;
    if (!text().isEmpty())
        setText(FormatNumber(value));
}

bool CEditExt::SetValue(float newValue, bool notify)
{
    if (!IsInRange(newValue)) {
        SetInvalid(true);
        return false;
    }
    SetInitialValue(newValue);
    if (notify)
        Q_EMIT ValueChanged(value);
    return true;
}

void CEditExt::SetInitialValue(float newValue)
{
    Store(newValue);
    setText(FormatNumber(value));
}

void CEditExt::StepValue(float delta)
{
    const float stepped = value + std::trunc(delta * 100) / 100;
    const float newValue = std::min(std::max(stepped, GetMin()), GetMax());
    if (newValue == value)
        return;
    setText(FormatNumber(newValue));
    TakeUserValue(newValue);
}

void CEditExt::BindVariable(float& variable)
{
    mirror = nullptr;
    SetInitialValue(variable);
    mirror = [&variable](float number) { variable = number; };
}

void CEditExt::BindVariable(int& variable)
{
    mirror = nullptr;
    decimals = 0;
    SetInitialValue(static_cast<float>(variable));
    mirror = [&variable](float number) { variable = TruncateToInt(number); };
}

void CEditExt::OnTyped()
{
    if (const std::optional<float> typed = ParseNumber(text()); typed && IsInRange(*typed))
        TakeUserValue(*typed);
    else
        SetInvalid(true);
}

void CEditExt::TakeUserValue(float newValue)
{
    if (document && newValue != value)
        document->BeginUndo();
    Store(newValue);
    Q_EMIT ValueChanged(value);
}

void CEditExt::Store(float newValue)
{
    value = newValue;
    if (mirror)
        mirror(value);
    SetInvalid(false);
}

void CEditExt::SetInvalid(bool isInvalid)
{
    if (std::exchange(invalid, isInvalid) == isInvalid)
        return;
    QPalette colours;
    if (invalid)
        colours.setColor(QPalette::Text, Qt::red);
    setPalette(colours);
}

QString CEditExt::FormatNumber(float number) const
{
    if (number != 0)
        number += std::copysign(kDisplayNudge, number);
    return decimals > 0 ? ToQt(FloatToText(number, decimals)) : QString::number(TruncateToInt(number));
}

std::optional<float> CEditExt::ParseNumber(const QString& typed) const
{
    if (decimals <= 0) {
        // A field of whole numbers reads the whole number that its text begins with; it evaluates nothing, so
        // "3*4" is 3 and "1,5" is 1.
        static const QRegularExpression leadingInteger(R"(^\s*[-+]?\d+)");
        const QRegularExpressionMatch match = leadingInteger.match(typed);
        bool isNumber = false;
        const double number = match.hasMatch() ? match.captured().trimmed().toDouble(&isNumber) : 0;
        return isNumber ? std::optional(static_cast<float>(number)) : std::nullopt;
    }
    const std::optional<double> number = EvaluateExpression(ToUtf8(typed));
    return number ? std::optional(static_cast<float>(*number)) : std::nullopt;
}

QSize CEditExt::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(" -00000.00 ") + CSpinButtonCtrlExt::kWidth,
            QLineEdit::sizeHint().height()};
}

bool CEditExt::event(QEvent* event)
{
    // The changes are the document's, so its Undo and Redo apply instead of those of the text.
    if (document && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
            return false;
    }
    return QLineEdit::event(event);
}

void CEditExt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        StepValue(static_cast<float>(event->key() == Qt::Key_Up ? clickStep : -clickStep));
    else
        QLineEdit::keyPressEvent(event);
}

void CEditExt::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    if (invalid) {
        SetInvalid(false);
        setText(FormatNumber(value));
    }
    if (document)
        document->CommitUndo();
}

void CEditExt::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    spin->setGeometry(width() - CSpinButtonCtrlExt::kWidth - 2, 2, CSpinButtonCtrlExt::kWidth, height() - 4);
}

QString CEditExtFrame::FormatNumber(float number) const
{
    return ToQt(FormatValue(number, ValueKind::TimeFrames, getFps()));
}

std::optional<float> CEditExtFrame::ParseNumber(const QString& typed) const
{
    const std::optional<double> seconds = ReadValue(ToUtf8(typed), ValueKind::TimeFrames, getFps());
    return seconds ? std::optional(static_cast<float>(*seconds)) : std::nullopt;
}

}  // namespace Zuverida

#include "moc_edit_ext.cpp"
