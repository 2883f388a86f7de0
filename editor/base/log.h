#pragma once

#include <QFile>

namespace Zuverida {

/// What this run of the editor did, one numbered line for each step, in "log.txt" of the work folder.
class Log {
public:
    Log();

    /// The line is in the file when this returns, so that it survives a crash.
    void Write(const QString& text);

private:
    QFile file;
    int lineCount = 0;
};

Log& GetLog();

}  // namespace Zuverida
