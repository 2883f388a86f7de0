/* Effect files, and the folders and emitters in them. */
#ifndef DORUV_COMMON_FILES_H
#define DORUV_COMMON_FILES_H

#include "types.h"

DORUV_BEGIN_DECLARATIONS

/* ---- Opening and closing ------------------------------------------------------------------------------------------
 *
 * A file is known by an identity that is stored in it. Opening one that is open already, from whatever source, answers
 * the handle that it has. With contexts each opening then needs a Doruv_CloseFile of its own; in doruv3d one closes
 * it. See also Doruv_OpenStream. */

/** Opens an effect file. It stays open for reading, since emitters are read only as they are loaded.
 *  Opening checks the header, the folders and what the file shares among its emitters; each emitter's record is checked
 *  as it loads. Picture bytes are never decoded here: they reach you in DORUV_ATLAS_LOAD as they are stored, so decode
 *  them with a decoder that expects anything.
 *  @return its handle; DORUV_ERROR when it cannot be read, is no effect file or is damaged; DORUV_UNKNOWN when its
 *  version is too old or too new. */
DORUV_API int Doruv_OpenFile(const char* path);

/** Opens an effect file in memory. The image is not copied, and must stay unchanged until the file is closed.
 *  Having no size, this function cannot tell where the image ends, and reads as far as the file's records say: an image
 *  that ends early, such as a file cut short, is read past its end. Open bytes that may be damaged or cut with
 *  Doruv_StreamOpenMemory, given their size, and Doruv_OpenStream, which refuses them when they end early.
 *  @return as Doruv_OpenFile. */
DORUV_API int Doruv_OpenFileInMemory(const char* image);

/** Closes a file. Its emitters keep running, but the pictures that the file holds are freed, and no layout can load
 * them until the file is opened again. So: atlases first, then close. In doruv3d the pages stay as they are, and the
 * emitters go on drawing from them. With contexts, closing also takes the pictures off the pages and queues the changes
 * that say so: keep the file open for as long as its emitters are drawn. Static atlases are not touched in either.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle. */
DORUV_API int Doruv_CloseFile(int file);

/** Closes every file of the current context, however often it was opened. */
DORUV_API void Doruv_CloseAllFiles(void);

/** @return the file's name without its folders, valid while it is open; empty for a file in memory; NULL for a bad
 *  handle. */
DORUV_API const char* Doruv_GetFileName(int file);

/** @return whether the file holds its pictures itself; false when they were left out or put into static atlases, and
 *  for a bad handle. */
DORUV_API bool Doruv_HasTextures(int file);

/* ---- Folders ------------------------------------------------------------------------------------------------------
 *
 * In a path, a slash or a backslash separates names, which are compared byte for byte. A path that begins with two
 * separators starts at the root, any other at the file's current folder. */

/** The kinds of entry, which are also the bits of a listing's mode. */
enum { DORUV_FOLDER = 1, DORUV_EMITTER = 2 };

/** A listing in progress. */
typedef struct DORUV_FIND_DATA {
    int kind;         /**< DORUV_FOLDER or DORUV_EMITTER; 0 at the end. */
    const char* name; /**< Valid while the file is open; NULL at the end. */
    int loadable;     /**< 1 for an emitter but a video, and for a folder that is meant to play as one group. */

    /* The library's own. */
    int mode;
    const void* folder;
    int position;
} DORUV_FIND_DATA;

/** @return the path of the current folder: two slashes, then each folder's name and a slash. It is valid until the
 *  current folder changes. NULL for a bad handle. */
DORUV_API const char* Doruv_GetCurrentFolder(int file);

/** Changes the current folder. ".." is its parent and NULL the root.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle and for a path that leads to no folder. */
DORUV_API int Doruv_SetCurrentFolder(int file, const char* path);

/** Starts to list the current folder. The listing stays with that folder when the current one changes.
 *  @param mode DORUV_FOLDER, DORUV_EMITTER, or both; 0 also means both.
 *  @return the first name; NULL when there is none. Also NULL, with `data` untouched, for a bad handle or mode. */
DORUV_API const char* Doruv_FindFirst(int file, DORUV_FIND_DATA* data, int mode);

/** @return the next name of a listing of this file; NULL at the end and for a bad handle. */
DORUV_API const char* Doruv_FindNext(int file, DORUV_FIND_DATA* data);

/* ---- Static atlases ---------------------------------------------------------------------------------------------- */

/** A finished atlas page that the editor exported beside the file. Its texts are valid while the file is open. They
 *  come from the file, so check them before you use them as a path. */
typedef struct DORUV_STATIC_ATLAS {
    const char* name; /**< Of the picture file. */
    const char* text; /**< The folder given at the export; the same for all pages. */
    int width;        /**< Pixels. */
    int height;
    unsigned int fileIdentity;
} DORUV_STATIC_ATLAS;

/** @return the number of the file's static atlases; 0 for a bad handle. */
DORUV_API int Doruv_GetStaticAtlasCount(int file);

/** Describes one of them. You need not ask: loading an emitter queues a DORUV_ATLAS_CREATE for each that it uses.
 *  @return DORUV_SUCCESS; DORUV_ERROR for a bad handle or index. */
DORUV_API int Doruv_GetStaticAtlas(int file, int index, DORUV_STATIC_ATLAS* atlas);

DORUV_END_DECLARATIONS

#endif
