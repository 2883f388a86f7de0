#include "editor/widgets/label_colours.h"

#include "editor/base/language.h"

#include <QCursor>
#include <QMenu>

namespace Zuverida {
namespace {

struct Label {
    const char* key;
    QRgb colour;
};

constexpr Label kLabels[CColorFixed::kCount] = {
    {"Color_None", qRgb(127, 127, 127)},  {"Color_Sunset", qRgb(232, 162, 150)},
    {"Color_Gold", qRgb(229, 192, 102)},  {"Color_Aqua", qRgb(154, 193, 188)},
    {"Color_Pink", qRgb(223, 176, 191)},  {"Color_Lavender", qRgb(154, 154, 192)},
    {"Color_Peach", qRgb(226, 181, 142)}, {"Color_SeaFoam", qRgb(166, 188, 165)},
};

}  // namespace

CColorFixed& CColorFixed::GetInstance()
{
    static CColorFixed instance;
    return instance;
}

CColorFixed::CColorFixed()
{
    for (int i = 0; i < kCount; ++i)
        names[i] = Text(kLabels[i].key);
}

QColor CColorFixed::GetColor(int index) const
{
    return QColor::fromRgb(kLabels[index >= 0 && index < kCount ? index : 0].colour);
}

int CColorFixed::ShowMenu(int shown, QWidget* owner)
{
    current = shown;
    QMenu menu(owner);
    QAction* actions[kCount] = {};
    for (int i = 0; i < kCount; ++i) {
        actions[i] = menu.addAction(names[i]);
        actions[i]->setCheckable(true);
        actions[i]->setChecked(i == shown);
        if (i == 0)
            menu.addSeparator();
    }
    if (QAction* chosen = menu.exec(QCursor::pos()))
        for (int i = 0; i < kCount; ++i)
            if (actions[i] == chosen)
                current = i;
    return current;
}

}  // namespace Zuverida
