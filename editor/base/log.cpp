#include "editor/base/log.h"

#include "editor/base/folders.h"

namespace Zuverida {

Log::Log() : file(GetWorkFolder() + "log.txt")
{
    file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void Log::Write(const QString& text)
{
    if (file.isOpen())
        file.write((QString::number(++lineCount) + ". " + text + "\n").toUtf8());
}

Log& GetLog()
{
    static Log log;
    return log;
}

}  // namespace Zuverida
