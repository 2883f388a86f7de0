#pragma once

#include <QIcon>
#include <QWidget>

namespace Zuverida {

/// What a drop would do now.
struct DragMarks {
    bool copy = false;
    bool inside = false;
    bool refused = false;

    bool operator==(const DragMarks&) const = default;
};

/// The picture and the name that follow the cursor during a drag, with a mark in a corner for each of `DragMarks`.
class DragBadge : public QWidget {
public:
    DragBadge(QIcon icon, QString name, QWidget& window);

    void Follow(QPoint globalCursor, DragMarks newMarks);
    DragMarks GetMarks() const { return marks; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon icon;
    QString name;
    DragMarks marks;
};

}  // namespace Zuverida
