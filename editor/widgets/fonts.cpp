#include "editor/widgets/fonts.h"

#include <QFontDatabase>

namespace Zuverida {

Fonts::Fonts() : names(QFontDatabase::families())
{
    Sort(names);
}

void Fonts::Sort(QStringList& families)
{
    QList<QByteArray> keys;
    keys.reserve(families.size());
    for (const QString& family : families)
        keys.append(family.toUpper().toUtf8());
    for (qsizetype i = 0; i < families.size(); ++i) {
        qsizetype smallest = i;
        for (qsizetype j = i + 1; j < families.size(); ++j)
            if (keys[j] < keys[smallest])
                smallest = j;
        families.swapItemsAt(i, smallest);
        keys.swapItemsAt(i, smallest);
    }
}

const Fonts& Fonts::GetInstance()
{
    static const Fonts fonts;
    return fonts;
}

}  // namespace Zuverida
