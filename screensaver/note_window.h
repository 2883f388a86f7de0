#pragma once

#include <QRasterWindow>

#include <functional>

namespace Zuverida {

/// A small box with a title, a text and an OK button, drawn without widgets: the About box and the messages of
/// fatal errors. Enter, Escape, Space, the button and closing the window all end it.
class NoteWindow : public QRasterWindow {
public:
    NoteWindow(QString title, QString text);

    /// Shows the box in the middle of the screen and waits until it is closed, or until `stopRequested` answers
    /// true, which is asked ten times a second.
    static void Show(const QString& title, const QString& text, const std::function<bool()>& stopRequested);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect GetButton() const;

    QString heading;
    QString text;
};

}  // namespace Zuverida
