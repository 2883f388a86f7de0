#pragma once

#include "library/core/guards.h"
#include "library/include/doruv/common/actions.h"

namespace Zuverida {

::DORUV_ACTION MakeBlankAction();
int GetActionCount(const CDimension& dimension);
int GetAction(const CDimension& dimension, int index, ::DORUV_ACTION* action);
int CreateAction(LockedType& locked, const ::DORUV_ACTION* action);
int DestroyAction(CDimension& dimension, int index);

}  // namespace Zuverida
