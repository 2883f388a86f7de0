#include "library/include/doruv/common/keys.h"

#include "library/core/bodies/keys.h"

using namespace Zuverida;

int Doruv_GetKey(int emitter, int type, DORUV_KEY* key, int index)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return GetKey(e, type, index, key); });
}

int Doruv_SetKey(int emitter, int type, const DORUV_KEY* key, int index)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return SetKey(e, type, index, key); });
}

int Doruv_CreateKey(int emitter, int type, const DORUV_KEY* key)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return CreateKey(e, type, key); });
}

int Doruv_DeleteKey(int emitter, int type, int index)
{
    return WithEmitter(emitter, kError, [&](CDoruvEmitter& e) { return DeleteKey(e, type, index); });
}
