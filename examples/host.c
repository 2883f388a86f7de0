/* A whole host in plain C: it plays the first emitter of an effect file for a second, and prints what a renderer would
 * be asked to do. docs/hosting.md explains each step.
 *
 *     host EFFECT_FILE [EMITTER]
 *
 * Define USE_DORUV3D to build it against the shared library. */
#ifdef USE_DORUV3D
#include <doruv/doruv3d.h>
#else
#include <doruv/doruv.h>
#endif

#include <stdio.h>
#include <stdlib.h>

/* Prints the top folder of the file, and answers the first entry that can be loaded. */
static const char* ListEntries(int file)
{
    const char* first = NULL;
    DORUV_FIND_DATA found;
    for (const char* name = Doruv_FindFirst(file, &found, 0); name; name = Doruv_FindNext(file, &found)) {
        printf("%s %s\n", found.kind == DORUV_FOLDER ? "folder" : "emitter", name);
        if (found.loadable && !first)
            first = name;
    }
    return first;
}

/* A real host creates, fills, cleans and deletes its textures here. */
static void ApplyAtlasChanges(void)
{
    DORUV_ATLAS_CHANGE change;
    while (Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS) {
        if (change.kind == DORUV_ATLAS_CREATE)
            printf("create page %d of %d x %d\n", change.page, change.width, change.height);
        else if (change.kind == DORUV_ATLAS_LOAD)
            printf("load %d bytes into page %d at %d, %d\n", change.size, change.page, change.x, change.y);
        else if (change.kind == DORUV_ATLAS_DELETE)
            printf("delete page %d\n", change.page);
    }
}

/* A real host fills its vertex and index buffers, sets the states and draws. */
static void Draw(int emitter)
{
    /* We ask for one interleaved vertex array, and the index array follows it. */
    enum { VERTICES, INDICES, ARRAY_COUNT };
    void* memory[ARRAY_COUNT];

    DORUV_RENDERING rendering;
    void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ABGR, true);
    if (!frame || rendering.arrays == 0)
        return;
    for (int array = 0; array < ARRAY_COUNT; ++array) {
        DORUV_ARRAY_INFO info;
        Doruv_GetRenderArrayData(frame, array, &info);
        memory[array] = malloc((size_t)info.end * (size_t)info.elementSize);
        Doruv_SetRenderArrayData(frame, array, memory[array], 0, 0);
    }
    Doruv_FillRenderArrays(frame);
    printf("%d particles in %d vertices\n", rendering.particles, rendering.vertices);

    DORUV_VERTICES batch;
    while (Doruv_GetVertices(frame, &batch) == DORUV_SUCCESS) {
        DORUV_RENDER_STATE state;
        while (Doruv_GetNextRenderState(frame, &state) == DORUV_SUCCESS) {
            if (state.kind == DORUV_RENDER_STATE_TEXTURE)
                printf("bind page %d to stage %d\n", state.value, state.stage);
            else if (state.kind == DORUV_RENDER_STATE_BLENDING)
                printf("set blending %d\n", state.value);
        }
        printf("draw %d triangles from index %d\n", batch.count / 3, batch.first);
    }
    free(memory[VERTICES]);
    free(memory[INDICES]);
}

int main(int argc, char** argv)
{
    const int file = argc > 1 ? Doruv_OpenFile(argv[1]) : DORUV_ERROR;
    if (file <= 0) {
        fprintf(stderr, "Name an effect file that can be opened.\n");
        return EXIT_FAILURE;
    }
    const char* first = ListEntries(file);
    const int emitter = Doruv_LoadEmitter(file, argc > 2 ? argv[2] : first);
    if (emitter == 0) {
        fprintf(stderr, "There is no such emitter.\n");
        return EXIT_FAILURE;
    }

    Doruv_CreateAtlases(1024, 1024, 1, 0.1f);
    ApplyAtlasChanges();

    Doruv_EmitterToInterval1(emitter, 1, NULL);
    for (int frame = 1; frame <= 60 && Doruv_Update(emitter, 1000.0 / 60); ++frame) {
        if (frame % 20 == 0)
            Draw(emitter);
    }

    Doruv_UnloadEmitter(emitter);
    Doruv_CloseFile(file);
    ApplyAtlasChanges();
    Doruv_DestroyAll();
    return EXIT_SUCCESS;
}
