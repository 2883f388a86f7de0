#pragma once

#include <QLabel>
#include <QToolButton>

namespace Zuverida {

/// The toolbars' and dialogs' lists write their text in this grey.
inline constexpr QRgb kListTextColour = qRgb(80, 80, 80);
/// Writes a list's text, and that of its choices, in one colour.
void SetListTextColour(QWidget& list, QRgb colour = kListTextColour);

/// A picture button that lights up under the mouse and leaves the keyboard focus where it is.
class CRolOver : public QToolButton {
public:
    /// `icon` is a name for `GetIcon`.
    CRolOver(int id, const QString& icon, const QString& tip, QWidget* parent = nullptr);
};

/// A label that opens a file or an address when it is clicked. Without a target it is a plain label.
class CLink : public QLabel {
public:
    using QLabel::QLabel;

    void SetTarget(const QString& newTarget);

protected:
    bool event(QEvent* event) override;

private:
    void SetTextColour(QRgb colour);

    QString target;
};

/// A progress strip, filled from the left.
class CAmpula : public QWidget {
public:
    using QWidget::QWidget;

    /// From 0 to 1.
    void SetFraction(double newFraction);
    QSize sizeHint() const override { return {200, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction = 0;
};

/// Shows a picture in its middle, shrunk when it is too large, or a box of one colour in its place.
class BitmapView : public QWidget {
public:
    using QWidget::QWidget;

    void SetBitmap(const QImage& image);
    void SetPlaceholder(const QColor& colour, QSize size);
    void Clear() { SetPlaceholder(Qt::black, {0, 0}); }
    const QImage& GetBitmap() const { return bitmap; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage bitmap;
    QColor placeholderColour;
    QSize contentSize{0, 0};
};

}  // namespace Zuverida
