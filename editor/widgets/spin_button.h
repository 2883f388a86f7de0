#pragma once

#include <QBasicTimer>
#include <QWidget>

#include <optional>

namespace Zuverida {

class CEditExt;

/// The two arrows of a number field. A click steps the value; so does a drag that leaves the arrows upwards or
/// downwards, ten times as far with Shift.
class CSpinButtonCtrlExt : public QWidget {
public:
    static constexpr int kWidth = 16;

    /// It becomes a child of `field`.
    explicit CSpinButtonCtrlExt(CEditExt& field);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Step();
    void ReleaseArrow();

    CEditExt& field;
    /// 1 while the upper arrow is held, -1 while the lower one is.
    int heldArrow = 0;
    QBasicTimer repeat;
    /// Where the last step of a drag was taken.
    std::optional<int> dragY;
};

}  // namespace Zuverida
