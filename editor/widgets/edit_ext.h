#pragma once

#include <QLineEdit>

#include <optional>

namespace Zuverida {

class CParticlesDoc;
class CSpinButtonCtrlExt;

/// A field for one number within a range, with arrows at its right edge that are clicked or dragged up and down.
/// It takes typed expressions. Text that is out of range or no number turns red and never reaches the value; leaving
/// the field brings the last good value back.
class CEditExt : public QLineEdit {
    Q_OBJECT

public:
    static constexpr float kNoValue = -32761;

    /// For a click on an arrow, and for twenty pixels of a drag from one.
    double clickStep = 1;
    double dragStep = 1;

    /// From 0 to 100 with two decimals.
    explicit CEditExt(QWidget* parent = nullptr);

    /// Makes all that the user changes until the field is left one undo step of `document`.
    void RecordUndoIn(CParticlesDoc& document);

    void SetRange(float min, float max);
    /// The limit follows the other field's value, which keeps a from-to pair in order.
    void SetMinSource(const CEditExt* source) { minSource = source; }
    void SetMaxSource(const CEditExt* source) { maxSource = source; }
    float GetMin() const { return minSource ? minSource->value : minimum; }
    float GetMax() const { return maxSource ? maxSource->value : maximum; }
    /// With 0 the field shows, and takes, whole numbers.
    void SetDecimals(int count);

    /// The last good value; `kNoValue` before there is one.
    float GetValue() const { return value; }
    /// For the program, so it records no undo. Out of range, it marks the field and answers false.
    bool SetValue(float newValue, bool notify = false);
    /// Takes the value that a dialog starts with even when it is out of range, so that a field that the user leaves
    /// alone gives back what it got.
    void SetInitialValue(float newValue);
    /// As the user's arrows do: by whole hundredths, stopping at the limits.
    void StepValue(float delta);
    bool IsInvalid() const { return invalid; }

    /// The variable is loaded now and follows every change. It must outlive the field's use.
    void BindVariable(float& variable);
    void BindVariable(int& variable);

    QSize sizeHint() const override;

Q_SIGNALS:
    void ValueChanged(float value);

protected:
    virtual QString FormatNumber(float number) const;
    /// None for a text that is no number.
    virtual std::optional<float> ParseNumber(const QString& typed) const;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTyped();
    void TakeUserValue(float newValue);
    void Store(float newValue);
    void SetInvalid(bool isInvalid);
    bool IsInRange(float number) const { return number >= GetMin() && number <= GetMax(); }

    CSpinButtonCtrlExt* spin;
    CParticlesDoc* document = nullptr;
    std::function<void(float)> mirror;
    float value = kNoValue;
    float minimum = 0;
    float maximum = 100;
    const CEditExt* minSource = nullptr;
    const CEditExt* maxSource = nullptr;
    int decimals = 2;
    bool invalid = false;
};

/// Seconds as a time code with frames. It takes no expressions.
class CEditExtFrame : public CEditExt {
public:
    explicit CEditExtFrame(std::function<int()> getFps, QWidget* parent = nullptr)
        : CEditExt(parent), getFps(std::move(getFps))
    {
    }

protected:
    QString FormatNumber(float number) const override;
    std::optional<float> ParseNumber(const QString& typed) const override;

private:
    std::function<int()> getFps;
};

}  // namespace Zuverida
