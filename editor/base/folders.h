#pragma once

#include <QString>

namespace Zuverida {

// Each path ends with a separator.

/// Where the editor keeps what is not a setting: the log, autosaves, the state of dialogs. Created when missing.
QString GetWorkFolder();
QString GetProgramFolder();

/// Why the file at `path` could not be read, as the end of a sentence that begins with its name: it does not exist,
/// is a folder, may not be read, or else cannot be read.
QString DescribeReadTrouble(const QString& path);

}  // namespace Zuverida
