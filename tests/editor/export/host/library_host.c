/* A game in plain C, linked to the shared library alone. It plays one emitter of an exported effect and prints, one
 * record a line, what a renderer would need: the atlas pages it finds beside the effect file, the particles, and the
 * texture coordinates and positions of their quads' corners.
 *
 *     library_host EFFECT_FILE EMITTER MILLISECONDS STEPS */
#include <doruv/doruv3d.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The page files lie in the folder of the effect file. A name from the file is no path, as atlases.h says: one that
 * would lead out of that folder is taken as missing. */
static int PageFileExists(const char* effect, const char* name)
{
    char path[4096];
    if (!name[0] || strchr(name, '/') || strchr(name, '\\') || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return 0;
    const char* slash = strrchr(effect, '/');
    const int folder = slash ? (int)(slash - effect + 1) : 0;
    snprintf(path, sizeof path, "%.*s%s", folder, effect, name);
    FILE* file = fopen(path, "rb");
    if (file)
        fclose(file);
    return file != NULL;
}

/* A page names its static atlas but not the folder given at the export, which the file's list holds. */
static const char* StaticAtlasFolder(int file, const char* name)
{
    DORUV_STATIC_ATLAS atlas;
    for (int index = 0; name && Doruv_GetStaticAtlas(file, index, &atlas) == DORUV_SUCCESS; ++index) {
        if (strcmp(atlas.name, name) == 0)
            return atlas.text;
    }
    return NULL;
}

static void PrintAtlasChanges(const char* effect, int file)
{
    DORUV_ATLAS_CHANGE change;
    while (Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS) {
        if (change.kind == DORUV_ATLAS_CREATE) {
            const char* folder = StaticAtlasFolder(file, change.file);
            if (change.path) {
                fprintf(stderr, "the creation of page %d has a path\n", change.page);
                exit(EXIT_FAILURE);
            }
            printf("page %d %s %s %d %d %s\n", change.page, change.file ? change.file : "-",
                   folder && folder[0] ? folder : "-", change.width, change.height,
                   change.file && PageFileExists(effect, change.file) ? "found" : "missing");
        } else if (change.kind == DORUV_ATLAS_LOAD) {
            printf("picture %d\n", change.page);
        }
    }
}

static void PrintParticles(int emitter)
{
    DORUV_PARTICLE particle;
    Doruv_LockParticlesType(emitter, 0);
    while (Doruv_GetNextParticle(&particle) == DORUV_SUCCESS)
        printf("particle %g %g %g %g %08X\n", particle.position.x, particle.position.y, particle.position.z,
               particle.size, particle.color);
    Doruv_UnlockParticlesType();
}

/* Separate arrays, so that the texture coordinates can be read without knowing the interleaved layout. */
static void PrintQuads(int emitter)
{
    enum { MOST_ARRAYS = 8 };
    void* memory[MOST_ARRAYS] = {0};
    float* uv = NULL;
    float* positions = NULL;
    int dimensions = 0;
    unsigned* indices = NULL;

    DORUV_RENDERING rendering;
    void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, MOST_ARRAYS, DORUV_ARGB, true);
    if (!frame || rendering.arrays == 0 || rendering.arrays > MOST_ARRAYS)
        return;
    for (int array = 0; array < rendering.arrays; ++array) {
        DORUV_ARRAY_INFO info;
        Doruv_GetRenderArrayData(frame, array, &info);
        memory[array] = calloc((size_t)info.end, (size_t)info.elementSize);
        Doruv_SetRenderArrayData(frame, array, memory[array], 0, 0);
        if (info.kind == DORUV_ARRAY_UV && info.index == 0)
            uv = memory[array];
        else if (info.kind == DORUV_ARRAY_INDEX)
            indices = memory[array];
        else if (info.kind == DORUV_ARRAY_POSITION) {
            positions = memory[array];
            dimensions = info.elementSize / (int)sizeof(float);
        }
    }
    Doruv_FillRenderArrays(frame);

    int page = -1;
    DORUV_VERTICES batch;
    while (Doruv_GetVertices(frame, &batch) == DORUV_SUCCESS) {
        DORUV_RENDER_STATE state;
        while (Doruv_GetNextRenderState(frame, &state) == DORUV_SUCCESS)
            if (state.kind == DORUV_RENDER_STATE_TEXTURE && state.stage == 0)
                page = state.value;
        for (int index = batch.first; uv && indices && index < batch.first + batch.count; ++index) {
            const float* at = positions ? positions + dimensions * indices[index] : NULL;
            printf("vertex %d %g %g %g %g %g\n", page, uv[2 * indices[index]], uv[2 * indices[index] + 1],
                   at ? at[0] : 0, at ? at[1] : 0, at && dimensions > 2 ? at[2] : 0);
        }
    }
    for (int array = 0; array < rendering.arrays; ++array)
        free(memory[array]);
}

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "library_host EFFECT_FILE EMITTER MILLISECONDS STEPS\n");
        return EXIT_FAILURE;
    }
    const int file = Doruv_OpenFile(argv[1]);
    if (file <= 0) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    printf("atlases %d\n", Doruv_GetStaticAtlasCount(file));
    const int emitter = Doruv_LoadEmitter(file, argv[2]);
    if (emitter == 0) {
        fprintf(stderr, "no emitter %s\n", argv[2]);
        return EXIT_FAILURE;
    }
    Doruv_CreateAtlases(1024, 1024, 1, 0.1f);
    PrintAtlasChanges(argv[1], file);

    const double milliseconds = atof(argv[3]);
    const int steps = atoi(argv[4]);
    for (int step = 0; step < steps; ++step)
        Doruv_Update(emitter, milliseconds);
    PrintParticles(emitter);
    PrintQuads(emitter);

    Doruv_DestroyAll();
    return EXIT_SUCCESS;
}
