#include "library/include/doruv/common/actions.h"

#include "library/core/bodies/actions.h"

using namespace Zuverida;

void DORUV_ACTION_Identity(::DORUV_ACTION* action)
{
    WriteResult(action, MakeBlankAction());
}

int Doruv_GetActionCount()
{
    return WithLockedType(kError, GetActionCount);
}

int Doruv_GetAction(int index, ::DORUV_ACTION* action)
{
    return WithLockedType(kError, [&](CDimension& d) { return GetAction(d, index, action); });
}

int Doruv_CreateAction(const ::DORUV_ACTION* action)
{
    return WithLockedType(kError, [&](LockedType& locked) { return CreateAction(locked, action); });
}

int Doruv_DestroyAction(int index)
{
    return WithLockedType(kError, [&](CDimension& d) { return DestroyAction(d, index); });
}
