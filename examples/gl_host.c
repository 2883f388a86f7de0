/* A host in plain C that draws with OpenGL 2.1, in a window that GLFW opens. It walks every folder of an effect file
 * and plays each effect that can be loaded, one after another: it keeps a texture for each atlas page, and draws every
 * batch with the render states that the library hands out. docs/hosting.md explains each step.
 *
 *     gl_host EFFECT_FILE                      plays each effect for five seconds, until the window is closed
 *     gl_host EFFECT_FILE FOLDER STEPS EVERY   plays each effect for STEPS updates of 1/30 s, and writes every
 *                                              EVERY-th frame to FOLDER as a PPM file, with a line on the output,
 *                                              and then a line with the render states that it was given
 *
 * Options, before the file: --size WIDTH HEIGHT (of the window, 640 x 480), --atlas SIDE (of the pages, 2048).
 * Pictures are decoded with Debian's stb_image (libstb). Define USE_DORUV3D to build it against the shared library. */
#ifdef USE_DORUV3D
#include <doruv/doruv3d.h>
#else
#include <doruv/doruv.h>
#endif

#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>

#include <stb/stb_image.h>

#include "gl_states.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { MAX_EFFECTS = 256, MAX_PATH = 1024, MAX_PAGES = 64 };

/* ---- Walking the folders ----------------------------------------------------------------------------------------- */

static char effects[MAX_EFFECTS][MAX_PATH];
static int effectCount = 0;

/* Adds every entry of the current folder that plays, and then looks into the folders that do not. */
static void FindEffects(int file)
{
    /* Names stay valid while the file is open. */
    const char* folders[MAX_EFFECTS];
    int folderCount = 0;
    DORUV_FIND_DATA found;
    for (const char* name = Doruv_FindFirst(file, &found, 0); name; name = Doruv_FindNext(file, &found)) {
        if (found.loadable && effectCount < MAX_EFFECTS)
            snprintf(effects[effectCount++], MAX_PATH, "%s%s", Doruv_GetCurrentFolder(file), name);
        else if (found.kind == DORUV_FOLDER && folderCount < MAX_EFFECTS)
            folders[folderCount++] = name;
    }
    for (int i = 0; i < folderCount; ++i) {
        if (Doruv_SetCurrentFolder(file, folders[i]) == DORUV_SUCCESS) {
            FindEffects(file);
            Doruv_SetCurrentFolder(file, "..");
        }
    }
}

/* ---- Atlas pages ------------------------------------------------------------------------------------------------- */

static GLuint pages[MAX_PAGES];
static int pageCount = 0;
static GLuint white; /* What a stage without a texture reads. */
static char effectFolder[MAX_PATH];

/* The picture, RGBA, resized by nearest pixel, as the editor composes its pages. NULL when it does not decode. */
static unsigned char* DecodePicture(const unsigned char* bytes, int size, int width, int height)
{
    int sourceWidth, sourceHeight, channels;
    unsigned char* source = stbi_load_from_memory(bytes, size, &sourceWidth, &sourceHeight, &channels, 4);
    if (!source)
        return NULL;
    unsigned char* resized = malloc((size_t)width * (size_t)height * 4);
    for (int y = 0; resized && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = (int)((long long)x * sourceWidth / width), sy = (int)((long long)y * sourceHeight / height);
            memcpy(resized + ((size_t)y * (size_t)width + (size_t)x) * 4,
                   source + ((size_t)sy * (size_t)sourceWidth + (size_t)sx) * 4, 4);
        }
    }
    stbi_image_free(source);
    return resized;
}

/* A name from the file is no path: a static atlas is taken from the effect file's folder alone. */
static unsigned char* LoadStaticAtlas(const char* name, int* width, int* height)
{
    char path[2 * MAX_PATH];
    int channels;
    if (!name[0] || strchr(name, '/') || strchr(name, '\\') || strcmp(name, "..") == 0)
        return NULL;
    snprintf(path, sizeof path, "%s%s", effectFolder, name);
    return stbi_load(path, width, height, &channels, 4);
}

static void FillRectangle(int page, int x, int y, int width, int height, const unsigned char* pixels)
{
    glBindTexture(GL_TEXTURE_2D, pages[page]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

static GLuint MakeTexture(int width, int height, const unsigned char* pixels)
{
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    /* Pages have no mipmaps: the spacing of 1 that we lay out with keeps linear filtering inside each picture. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

static void ApplyAtlasChange(const DORUV_ATLAS_CHANGE* change)
{
    const int page = change->page;
    if (change->kind == DORUV_ATLAS_CREATE && pageCount < MAX_PAGES) {
        int width = change->width, height = change->height;
        unsigned char* pixels = change->file && change->file[0] ? LoadStaticAtlas(change->file, &width, &height)
                                                                : calloc((size_t)width * (size_t)height, 4);
        if (!pixels)
            fprintf(stderr, "The static atlas %s is missing.\n", change->file);
        pages[pageCount++] = MakeTexture(width, height, pixels);
        free(pixels);
    } else if (page < 0 || page >= pageCount) {
        return;
    } else if (change->kind == DORUV_ATLAS_DELETE) {
        glDeleteTextures(1, &pages[page]);
        memmove(&pages[page], &pages[page + 1], (size_t)(pageCount - page - 1) * sizeof pages[0]);
        --pageCount;
    } else if (change->kind == DORUV_ATLAS_LOAD || change->kind == DORUV_ATLAS_CLEAN) {
        /* Picture bytes come from the file: the decoder must expect anything, and a picture that does not decode
         * leaves its rectangle transparent. */
        unsigned char* pixels =
            change->kind == DORUV_ATLAS_LOAD && change->data
                ? DecodePicture((const unsigned char*)change->data, change->size, change->width, change->height)
                : NULL;
        if (!pixels)
            pixels = calloc((size_t)change->width * (size_t)change->height, 4);
        FillRectangle(page, change->x, change->y, change->width, change->height, pixels);
        free(pixels);
    }
}

static void ApplyAtlasChanges(void)
{
    DORUV_ATLAS_CHANGE change;
    while (Doruv_GetNextAtlasChange(&change) == DORUV_SUCCESS)
        ApplyAtlasChange(&change);
}

/* ---- Views ------------------------------------------------------------------------------------------------------- */

/* The editor shows a 3D effect with a vertical field of view of 27 degrees. */
static const float FIELD_OF_VIEW = 0.4712389f, NEAR_PLANE = 1, FAR_PLANE = 1000000;

/* A 2D effect has its origin in the middle of the window, with y down and one unit to the pixel. A 3D one is seen from
 * the view that the artist stored with it, whose distance grows with the window's height. */
static void SetView(int emitter, bool is3d, int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!is3d) {
        /* Where the editor puts the origin: the middle, less a tenth of a pixel, and the pixel centres just before. */
        const double left = -width / 2.0 - 0.3921875, top = -height / 2.0 - 0.3921875;
        glMatrixMode(GL_PROJECTION);
        glOrtho(left, left + width, top + height, top, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        return;
    }

    DORUV_MATRIX view;
    if (Doruv_GetViewMatrixDefault(emitter, &view, (float)height / 403) != DORUV_SUCCESS)
        return;
    /* Its rows are OpenGL's columns: the matrices of the library are for row vectors. */
    glLoadMatrixf(&view.m[0][0]);

    /* A left-handed projection, for row vectors, with OpenGL's depth from -1 to 1. */
    const float scale = 1 / tanf(FIELD_OF_VIEW / 2), depth = FAR_PLANE / (FAR_PLANE - NEAR_PLANE);
    const float aspect = (float)width / (float)height;
    const float projection[16] = {scale / aspect,          0, 0, 0, 0, scale, 0, 0, 0, 0, 2 * depth - 1, 1, 0, 0,
                                  -2 * NEAR_PLANE * depth, 0};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);

    /* The eye, for sorting and for turning particles to it: the translation undone by the transposed rotation. */
    DORUV_CAMERA camera = {DORUV_CAMERA_FREE, {0, 0, 0}, {view.m[0][2], view.m[1][2], view.m[2][2]}};
    const float* t = view.m[3];
    camera.position.x = -(t[0] * view.m[0][0] + t[1] * view.m[0][1] + t[2] * view.m[0][2]);
    camera.position.y = -(t[0] * view.m[1][0] + t[1] * view.m[1][1] + t[2] * view.m[1][2]);
    camera.position.z = -(t[0] * view.m[2][0] + t[1] * view.m[2][1] + t[2] * view.m[2][2]);
    Doruv_SetCamera(&camera);
}

/* ---- Drawing ----------------------------------------------------------------------------------------------------- */

static unsigned char* vertexMemory = NULL;
static unsigned int* indexMemory = NULL;
static size_t vertexBytes = 0, indexCount = 0;

static void* Reserve(void* memory, size_t* have, size_t need, size_t size)
{
    if (need <= *have)
        return memory;
    *have = need;
    return realloc(memory, need * size);
}

/* Points OpenGL at one interleaved vertex, as the library lays it out. */
static void DescribeVertices(const DORUV_RENDERING* rendering, int stride, bool is3d)
{
    const int positionFloats = is3d ? 3 : 2;
    int offset = positionFloats * 4;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(positionFloats, GL_FLOAT, stride, vertexMemory);
    if (rendering->layoutFlags & DORUV_VERTEX_NORMAL)
        offset += 3 * 4;
    if (rendering->layoutFlags & DORUV_VERTEX_TANGENT)
        offset += 6 * 4;
    if (rendering->layoutFlags & DORUV_VERTEX_COLOR) {
        /* DORUV_ABGR puts red in the first byte. */
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertexMemory + offset);
        offset += 4;
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
    }
    /* Stage n reads the n-th pair of texture coordinates; a stage beyond them reads (0, 0). */
    const int pairs =
        rendering->layoutFlags & DORUV_VERTEX_PACKED_UV ? rendering->layoutCount / 2 : rendering->layoutCount;
    for (int n = 0; n < MAX_STAGES; ++n) {
        glClientActiveTexture(GL_TEXTURE0 + (GLenum)n);
        if (n < pairs) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, vertexMemory + offset + n * 8);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            glMultiTexCoord2f(GL_TEXTURE0 + (GLenum)n, 0, 0);
        }
    }
    glClientActiveTexture(GL_TEXTURE0);
}

static void Draw(int emitter, bool is3d)
{
    DORUV_RENDERING rendering;
    void* frame = Doruv_PrepareRenderArrays(emitter, &rendering, 1, DORUV_ABGR, true);
    if (!frame || rendering.arrays == 0)
        return;

    /* One interleaved array, and the index array after it. */
    DORUV_ARRAY_INFO vertices, indices;
    Doruv_GetRenderArrayData(frame, 0, &vertices);
    Doruv_GetRenderArrayData(frame, 1, &indices);
    vertexMemory = Reserve(vertexMemory, &vertexBytes, (size_t)vertices.end * (size_t)vertices.elementSize, 1);
    indexMemory = Reserve(indexMemory, &indexCount, (size_t)indices.end, sizeof *indexMemory);
    if (!vertexMemory || !indexMemory)
        exit(EXIT_FAILURE);
    Doruv_SetRenderArrayData(frame, 0, vertexMemory, 0, 0);
    Doruv_SetRenderArrayData(frame, 1, indexMemory, 0, 0);
    Doruv_FillRenderArrays(frame);
    DescribeVertices(&rendering, vertices.elementSize, is3d);

    States states = StartingStates(is3d);
    DORUV_VERTICES batch;
    while (Doruv_GetVertices(frame, &batch) == DORUV_SUCCESS) {
        DORUV_RENDER_STATE state;
        while (Doruv_GetNextRenderState(frame, &state) == DORUV_SUCCESS)
            ChangeState(&states, &state);
        ApplyStates(&states, pages, pageCount, white);
        glDrawElements(GL_TRIANGLES, batch.count, GL_UNSIGNED_INT, indexMemory + batch.first);
    }
}

/* ---- Frames ------------------------------------------------------------------------------------------------------ */

/* Writes the window's back buffer, top row first. */
static bool WriteFrame(const char* path, int width, int height)
{
    unsigned char* pixels = malloc((size_t)width * (size_t)height * 3);
    FILE* file = pixels ? fopen(path, "wb") : NULL;
    if (file) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        fprintf(file, "P6\n%d %d\n255\n", width, height);
        for (int y = height - 1; y >= 0; --y)
            fwrite(pixels + (size_t)y * (size_t)width * 3, 3, (size_t)width, file);
        fclose(file);
    }
    free(pixels);
    return file != NULL;
}

typedef struct Run {
    int width, height, atlasSide;
    const char* captureFolder;
    int steps, every;
} Run;

/* Plays one effect from its start. False when the window was closed. */
static bool Play(GLFWwindow* window, int file, int index, const Run* run)
{
    const int emitter = Doruv_LoadEmitter(file, effects[index]);
    if (emitter <= 0) {
        fprintf(stderr, "%s cannot be loaded.\n", effects[index]);
        return true;
    }
    const bool is3d = Doruv_Is3d(emitter);
    Doruv_CreateAtlases(run->atlasSide, run->atlasSide, 1, 0.1f);
    ApplyAtlasChanges();
    /* The first update only starts the run. The editor's preview makes it with no time as it begins to play, and so
     * does this host, so that an effect played from its start shows the frames of the preview. */
    Doruv_EmitterToInterval1(emitter, 1, NULL);
    Doruv_Update(emitter, 0);

    /* A capture takes steps of 1/30 s. A window passes the time that has gone by, but no more than a tenth of a second
     * after a pause, since an update simulates all the time that it is given. */
    const double start = glfwGetTime();
    double last = start;
    bool open = true;
    for (int frame = 1; open && (run->captureFolder ? frame <= run->steps : last - start < 5); ++frame) {
        const double now = glfwGetTime();
        const double step = run->captureFolder ? 1000.0 / 30 : fmin(1000 * (now - last), 100);
        last = now;
        if (!Doruv_Update(emitter, step))
            break;
        glViewport(0, 0, run->width, run->height);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetView(emitter, is3d, run->width, run->height);
        Draw(emitter, is3d);
        if (run->captureFolder && frame % run->every == 0) {
            char path[2 * MAX_PATH];
            snprintf(path, sizeof path, "%s/%d-%d.ppm", run->captureFolder, index, frame);
            if (!WriteFrame(path, run->width, run->height))
                exit(EXIT_FAILURE);
            printf("frame %d %s %s\n", frame, path, effects[index]);
        }
        glfwSwapBuffers(window);
        glfwPollEvents();
        open = !glfwWindowShouldClose(window);
    }

    if (run->captureFolder) {
        printf("states");
        for (int kind = 0; kind < DORUV_RENDER_STATE_COUNT; ++kind)
            for (int value = 0; value < 32; ++value)
                if (seenStates[kind] & 1u << value)
                    printf(" %d:%d", kind, value);
        printf(" %s\n", effects[index]);
        memset(seenStates, 0, sizeof seenStates);
    }

    /* Unloading queues the deletion of pages that no other emitter uses. */
    Doruv_UnloadEmitter(emitter);
    ApplyAtlasChanges();
    return open;
}

static void KeepFolderOf(const char* path)
{
    const char* slash = strrchr(path, '/');
    const int length = slash ? (int)(slash - path + 1) : 0;
    snprintf(effectFolder, sizeof effectFolder, "%.*s", length, path);
}

int main(int argc, char** argv)
{
    Run run = {640, 480, 2048, NULL, 0, 1};
    int arg = 1;
    for (; arg < argc && strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (strcmp(argv[arg], "--size") == 0 && arg + 2 < argc) {
            run.width = atoi(argv[++arg]);
            run.height = atoi(argv[++arg]);
        } else if (strcmp(argv[arg], "--atlas") == 0 && arg + 1 < argc) {
            run.atlasSide = atoi(argv[++arg]);
        }
    }
    if (arg + 3 < argc) {
        run.captureFolder = argv[arg + 1];
        run.steps = atoi(argv[arg + 2]);
        run.every = atoi(argv[arg + 3]) > 0 ? atoi(argv[arg + 3]) : 1;
    }
    if (arg >= argc || run.width <= 0 || run.height <= 0 || run.atlasSide <= 0) {
        fprintf(stderr, "gl_host [--size WIDTH HEIGHT] [--atlas SIDE] EFFECT_FILE [FOLDER STEPS EVERY]\n");
        return EXIT_FAILURE;
    }

    if (!glfwInit())
        return EXIT_FAILURE;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    GLFWwindow* window = glfwCreateWindow(run.width, run.height, "Effects", NULL, NULL);
    if (!window) {
        fprintf(stderr, "No OpenGL 2.1 window.\n");
        glfwTerminate();
        return EXIT_FAILURE;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(run.captureFolder ? 0 : 1);
    /* Particles have two faces. */
    glDisable(GL_CULL_FACE);
    const unsigned char opaqueWhite[4] = {255, 255, 255, 255};
    white = MakeTexture(1, 1, opaqueWhite);

    const int file = Doruv_OpenFile(argv[arg]);
    if (file <= 0) {
        fprintf(stderr, "%s is no effect file that can be opened.\n", argv[arg]);
        glfwTerminate();
        return EXIT_FAILURE;
    }
    KeepFolderOf(argv[arg]);
    FindEffects(file);

    bool open = effectCount > 0;
    do {
        for (int index = 0; index < effectCount && open; ++index)
            open = Play(window, file, index, &run);
    } while (open && !run.captureFolder);

    /* Ending the library frees everything and queues no atlas changes: the textures are ours to delete. */
    Doruv_DestroyAll();
    glDeleteTextures(pageCount, pages);
    glDeleteTextures(1, &white);
    glfwTerminate();
    free(vertexMemory);
    free(indexMemory);
    return EXIT_SUCCESS;
}
