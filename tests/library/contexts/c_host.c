#include "tests/library/contexts/c_host.h"

#include <string.h>

#define QUOTE(text) #text
#define LINE_TEXT(line) QUOTE(line)
#define CHECK(condition) Check(condition, "line " LINE_TEXT(__LINE__) ": " #condition)

static const char* firstFailure;

static void Check(bool holds, const char* text)
{
    if (!holds && !firstFailure)
        firstFailure = text;
}

typedef struct Frame {
    int size;
    int page; /* the last that was bound */
    unsigned char vertices[1 << 16];
} Frame;

static void Draw(int emitter, Frame* frame)
{
    DORUV_RENDERING rendering = {0};
    DORUV_ARRAY_INFO info = {0};
    void* context = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ARGB, true);
    CHECK(Doruv_GetRenderArrayData(context, 0, &info) == DORUV_SUCCESS);
    frame->size = info.end * info.elementSize;
    CHECK(frame->size > 0 && frame->size <= (int)sizeof frame->vertices);
    if (firstFailure)
        return;
    Doruv_SetRenderArrayData(context, 0, frame->vertices, 0, 0);
    CHECK(Doruv_FillRenderArrays(context) == DORUV_SUCCESS);

    frame->page = -1;
    for (DORUV_VERTICES batch; Doruv_GetVertices(context, &batch) == DORUV_SUCCESS;) {
        for (DORUV_RENDER_STATE state; Doruv_GetNextRenderState(context, &state) == DORUV_SUCCESS;) {
            if (state.kind == DORUV_RENDER_STATE_TEXTURE)
                frame->page = state.value;
        }
    }
}

static bool DrawSameVertices(int one, int other)
{
    static Frame frames[2];
    Draw(one, &frames[0]);
    Draw(other, &frames[1]);
    return !firstFailure && frames[0].size == frames[1].size &&
           memcmp(frames[0].vertices, frames[1].vertices, frames[0].size) == 0;
}

static int DrawnPage(int emitter)
{
    static Frame frame;
    Draw(emitter, &frame);
    return frame.page;
}

/* Lays out the current context, and answers how many pictures that brings. */
static int LoadPictures(void)
{
    int pictures = 0;
    Doruv_CreateAtlases(256, 256, 1, 0.1f);
    for (DORUV_ATLAS_CHANGE change; Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS;)
        pictures += change.kind == DORUV_ATLAS_LOAD && change.size > 4 && memcmp(change.data + 1, "PNG", 3) == 0;
    return pictures;
}

static void ReportBirths(int member)
{
    DORUV_ACTION action;
    DORUV_ACTION_Identity(&action);
    CHECK(Doruv_LockParticlesType(member, 0) == DORUV_SUCCESS);
    CHECK(Doruv_CreateAction(&action) == DORUV_SUCCESS);
    CHECK(Doruv_UnlockParticlesType() == DORUV_SUCCESS);
}

/* Plays half a second at a place, from which the first member's particles must be born. */
static void PlayAt(int group, DORUV_VECTOR3 place)
{
    const int member = Doruv_GetEmitter(group, 0);
    int births = 0;
    ReportBirths(member);
    CHECK(Doruv_SetEmitterPosition(group, &place) == DORUV_SUCCESS);
    for (int frame = 0; frame <= 15; ++frame) {
        CHECK(Doruv_Update(group, 1000.0 / 30));
        for (DORUV_EVENT event; Doruv_GetNextEvent(group, &event) == DORUV_SUCCESS; ++births) {
            CHECK(event.kind == DORUV_EVENT_CREATION && (int)(event.particle & 0xFFFFFFFF) == member);
            CHECK(event.position.x == place.x && event.position.y == place.y && event.position.z == place.z);
        }
    }
    CHECK(births > 0);
}

const char* RunHostInC(const char* path, const char* image, unsigned int size)
{
    const DORUV_VECTOR3 place = {10, 20, 30};
    firstFailure = NULL;
    CHECK(Doruv_SetAxis(26) == DORUV_SUCCESS);

    /* One context has the file by its path; the other from memory, and then once more from a stream. */
    const int first = Doruv_GetContext();
    const int byPath = Doruv_OpenFile(path);
    const int second = Doruv_CreateContext();
    const int inMemory = Doruv_OpenFileInMemory(image);
    CHECK(Doruv_GetHMContext(byPath) == first && Doruv_GetHMContext(inMemory) == second);
    CHECK(Doruv_OpenStream(Doruv_StreamOpenMemory(image, size, DORUV_STREAM_READ)) == inMemory);

    const int group = Doruv_LoadEmitter(byPath, "Show");
    const int twin = Doruv_LoadEmitter(inMemory, "Show");
    CHECK(Doruv_IsFolder(group) && Doruv_GetEmitterCount(group) == 2 && Doruv_Is3d(group));
    CHECK(LoadPictures() == 2);
    const int state = Doruv_StreamOpenMemory(NULL, 0, DORUV_STREAM_WRITE);
    Doruv_SelectContext(first);
    CHECK(LoadPictures() == 2);

    PlayAt(group, place);
    PlayAt(twin, place);
    CHECK(DrawSameVertices(group, twin));

    /* The state goes through a stream of the other context. */
    const int duplicate = Doruv_DuplicateEmitter(group);
    CHECK(Doruv_SaveArrayToStream(group, state) == DORUV_SUCCESS);
    CHECK(Doruv_LoadArrayFromStream(duplicate, state) == DORUV_SUCCESS);
    CHECK(DrawSameVertices(group, duplicate));

    CHECK(Doruv_CloseFile(byPath) == DORUV_SUCCESS);
    CHECK(DrawnPage(group) == -1 && DrawnPage(twin) == 0);
    CHECK(LoadPictures() == 0);
    CHECK(Doruv_OpenStream(Doruv_StreamOpenFile(path, DORUV_STREAM_READ)) == byPath);
    CHECK(LoadPictures() == 2 && DrawnPage(group) == 0);
    CHECK(DrawSameVertices(group, twin));

    CHECK(Doruv_DestroyContext(second) == DORUV_SUCCESS);
    CHECK(!Doruv_Update(twin, 10) && Doruv_Update(group, 10));
    return firstFailure;
}
