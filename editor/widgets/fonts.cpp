#include "editor/widgets/fonts.h"

#include <QFontDatabase>

namespace Zuverida {

Fonts::Fonts() : names(QFontDatabase::families())
{
    names.sort(Qt::CaseInsensitive);
}

const Fonts& Fonts::GetInstance()
{
    static const Fonts fonts;
    return fonts;
}

}  // namespace Zuverida
