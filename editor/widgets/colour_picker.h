#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>

namespace Zuverida {

QColor HsvToQColor(std::uint32_t hsv);

/// Shows a colour, held as an HSV word; only grey while it is disabled.
class ColourView : public QWidget {
public:
    using QWidget::QWidget;

    std::uint32_t GetColor() const { return colour; }
    void SetColor(std::uint32_t hsv);

protected:
    virtual void Draw(QPainter& painter) const = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t colour = 0;
};

/// A plain swatch; with `SetOnClick`, a left click on it (while it is enabled) runs that.
class CInfoColorWnd : public ColourView {
public:
    using ColourView::ColourView;
    QSize sizeHint() const override { return {40, 24}; }
    void SetOnClick(std::function<void()> run);

protected:
    void Draw(QPainter& painter) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick;
};

/// Picks a part of its colour by a press or a drag.
class ColourPicker : public ColourView {
    Q_OBJECT

public:
    explicit ColourPicker(QWidget* parent = nullptr);

Q_SIGNALS:
    /// Only for a colour that differs from the one shown. To edit the document, call `BeginUndo` before each change.
    void ColorPicked(std::uint32_t hsv);

protected:
    virtual std::uint32_t GetColorAt(QPoint position) const = 0;
    void mousePressEvent(QMouseEvent* event) override { mouseMoveEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
};

/// Hue from left to right, saturation from bottom to top.
class CPaletteWnd : public ColourPicker {
public:
    using ColourPicker::ColourPicker;
    QSize sizeHint() const override { return {180, 80}; }

protected:
    void Draw(QPainter& painter) const override;
    std::uint32_t GetColorAt(QPoint position) const override;
};

/// Brightness from bottom to top.
class CIntensiveWnd : public ColourPicker {
public:
    using ColourPicker::ColourPicker;
    QSize sizeHint() const override { return {16, 80}; }

protected:
    void Draw(QPainter& painter) const override;
    std::uint32_t GetColorAt(QPoint position) const override;
};

}  // namespace Zuverida
