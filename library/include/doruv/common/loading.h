/* Making emitters from the entries of an effect file.
 *
 * An emitter is single or a group. The members of a group have handles of their own, but come and go with it. */
#ifndef DORUV_COMMON_LOADING_H
#define DORUV_COMMON_LOADING_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/** Loads an emitter, a picture, a text or a model into the file's context. A folder is loaded as the group of all that
 *  lies below it, and an emitter that others stand in for at its levels of detail as the group of itself and those.
 *  The obstacles and winds that its events name are made with it.
 *  @param path of the entry, without a closing separator.
 *  @return its handle; 0 for a bad handle, a path that names nothing, and a damaged record. */
DORUV_API int Doruv_LoadEmitter(int file, const char* path);

/** Makes a copy that starts from the beginning. That is much cheaper than loading, and needs no file and no new layout
 *  of the atlases: the two share their definition, with its pictures, shapes and intervals.
 *  @return its handle; 0 for a bad handle and for a member of a group. */
DORUV_API int Doruv_DuplicateEmitter(int emitter);

/** Destroys an emitter, with the actions of others that aim at it and a lock on one of its particles types. Pictures
 *  that only it showed leave the atlases, which queues changes.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle and for a member of a group. */
DORUV_API int Doruv_UnloadEmitter(int emitter);

/** Unloads every emitter of the current context. */
DORUV_API void Doruv_UnloadAllEmitters(void);

DORUV_END_DECLARATIONS

#endif
