#pragma once

#include <QStringList>

namespace Zuverida {

// The editor started from a program with a timeline, on one of its ".tee" files: the tree keeps to the particle types
// of the effect, and what would make or take away whole items is refused. The file itself opens as an effect file.

/// True when the editor was started with one argument that contains ".tee".
bool StartsInTeeFileMode(const QStringList& arguments);
void SetTeeFileMode(bool on);
bool IsTeeFileMode();

}  // namespace Zuverida
