#include "editor/base/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Zuverida {

QString GetWorkFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Zuverida/Ziridiriv/";
    QDir().mkpath(folder);
    return folder;
}

QString GetProgramFolder()
{
    return QCoreApplication::applicationDirPath() + "/";
}

}  // namespace Zuverida
