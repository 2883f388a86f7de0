#include "editor/base/tee_file_mode.h"

namespace Zuverida {
namespace {

bool teeFileMode = false;

}  // namespace

bool StartsInTeeFileMode(const QStringList& arguments)
{
    return arguments.size() == 1 && arguments[0].contains(".tee");
}

void SetTeeFileMode(bool on)
{
    teeFileMode = on;
}

bool IsTeeFileMode()
{
    return teeFileMode;
}

}  // namespace Zuverida
