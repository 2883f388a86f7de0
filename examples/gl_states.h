/* The render states of the example host that draws, gathered from the library and set in OpenGL 2.1. */
#ifndef GL_STATES_H
#define GL_STATES_H

#ifdef USE_DORUV3D
#include <doruv/doruv3d.h>
#else
#include <doruv/doruv.h>
#endif

#define GLFW_INCLUDE_GLEXT
#include <GLFW/glfw3.h>

#include <stdbool.h>

enum { MAX_STAGES = 8 };

typedef struct Combiner {
    int operation, first, second;
} Combiner;

typedef struct Stage {
    int enabled;
    int texture; /* A page, or -1. */
    int addressU, addressV;
    Combiner colour, alpha;
} Stage;

typedef struct States {
    int blending;
    int depthTest, depthWrite, alphaTest;
    Stage stages[MAX_STAGES];
} States;

/* Where each frame starts: the first batch brings every state that it needs, and later ones only what changes. */
States StartingStates(bool is3d);

/* Which values of each kind of state have come, for the output of a capture. */
extern unsigned seenStates[DORUV_RENDER_STATE_COUNT];

void ChangeState(States* states, const DORUV_RENDER_STATE* state);

/* Sets the states in OpenGL. A stage reads the page that it names, or `white` for none. */
void ApplyStates(const States* states, const GLuint* pages, int pageCount, GLuint white);

#endif
