#pragma once

#include "editor/properties/pane_contents.h"

namespace Zuverida {

/// The editor's pages and graph windows.
PaneContents GetPropertiesContents();

}  // namespace Zuverida
