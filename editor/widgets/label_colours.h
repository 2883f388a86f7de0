#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace Zuverida {

/// The named colours with which tracks are labelled.
class CColorFixed {
public:
    static constexpr int kCount = 8;

    static CColorFixed& GetInstance();

    /// A stored index outside the list gives the colour of "None".
    QColor GetColor(int index) const;
    const QString& GetName(int index) const { return names[index]; }
    /// The list as a menu at the cursor, with `current` checked. Answers the label chosen, or `current`.
    int ShowMenu(int current, QWidget* owner);

private:
    CColorFixed();

    QString names[kCount];
    int current = 0;
};

}  // namespace Zuverida
