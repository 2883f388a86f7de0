#pragma once

// What the parts of the export dialog share: the longest start a user may enter, the screen that bounds the size
// presets, and setting a field without running its own rule again.

#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>
#include <QSize>
#include <QSpinBox>

namespace Zuverida::export_dialog {

inline constexpr double kMaxStartTime = 65535;

inline void SetSilently(QSpinBox* spin, int value)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

inline void SetSilently(QDoubleSpinBox* spin, double value)
{
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

inline QSize GetDesktopSize()
{
    // In the display's own pixels: at a scale factor above 1 the screen's size in the layout's units is smaller.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() * screen->devicePixelRatio() : QSize(1600, 1000);
}

}  // namespace Zuverida::export_dialog
