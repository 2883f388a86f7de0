#include "editor/base/folders.h"

#include "editor/base/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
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

QString DescribeReadTrouble(const QString& path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return Text("does not exist");
    if (file.isDir())
        return Text("is a folder");
    if (!file.isReadable())
        return Text("may not be read");
    return Text("cannot be read");
}

}  // namespace Zuverida
