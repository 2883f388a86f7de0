#pragma once

#include <QString>

namespace Zuverida {

// Each path ends with a separator.

/// Where the editor keeps what is not a setting: the log, autosaves, the state of dialogs. Created when missing.
QString GetWorkFolder();
QString GetProgramFolder();

}  // namespace Zuverida
