#pragma once

#include <QPlainTextEdit>

namespace Zuverida {

/// A text editor whose head and tail, shown on a light ground, can be read and copied but not changed.
/// The head should end with a line break; the tail may begin within the middle's last line.
class CEditMiddle : public QPlainTextEdit {
public:
    explicit CEditMiddle(QWidget* parent = nullptr);

    void SetTexts(const QString& head, const QString& middle, const QString& tail);
    QString GetMiddleText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int GetMiddleEnd() const;
    void ShadeTail();
    /// Cuts the selection back to the middle; false when it lies outside.
    bool ConfineSelection();

    int headLength = 0;
    int tailLength = 0;
};

}  // namespace Zuverida
