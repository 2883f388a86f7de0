/* The render states of the example host that draws: what the library hands out, gathered for a batch and set in
 * OpenGL's fixed function. */
#include "gl_states.h"

#include <string.h>

States StartingStates(bool is3d)
{
    States states;
    memset(&states, 0, sizeof states);
    states.blending = DORUV_BLENDING_NORMAL;
    states.depthTest = is3d;
    for (int n = 0; n < MAX_STAGES; ++n) {
        const Combiner modulate = {DORUV_OPERATION_MODULATE, DORUV_ARGUMENT_DIFFUSE, DORUV_ARGUMENT_TEXTURE};
        states.stages[n].texture = -1;
        states.stages[n].colour = states.stages[n].alpha = modulate;
        states.stages[n].addressU = states.stages[n].addressV = DORUV_ADDRESS_WRAP;
    }
    states.stages[0].enabled = 1;
    return states;
}

unsigned seenStates[DORUV_RENDER_STATE_COUNT];

void ChangeState(States* states, const DORUV_RENDER_STATE* state)
{
    if (state->kind >= 0 && state->kind < DORUV_RENDER_STATE_COUNT && state->value >= 0 && state->value < 32)
        seenStates[state->kind] |= 1u << state->value;
    Stage* stage = state->stage >= 0 && state->stage < MAX_STAGES ? &states->stages[state->stage] : NULL;
    switch (state->kind) {
    case DORUV_RENDER_STATE_BLENDING:
        states->blending = state->value;
        return;
    case DORUV_RENDER_STATE_TEXTURE_COUNT:
        /* The stage of that number, and so every later one, is off. */
        if (state->value >= 0 && state->value < MAX_STAGES)
            states->stages[state->value].enabled = 0;
        return;
    case DORUV_RENDER_STATE_DEPTH_TEST:
        states->depthTest = state->value;
        return;
    case DORUV_RENDER_STATE_DEPTH_WRITE:
        states->depthWrite = state->value;
        return;
    case DORUV_RENDER_STATE_ALPHA_TEST:
        states->alphaTest = state->value;
        return;
    default:
        break;
    }
    if (!stage)
        return;
    switch (state->kind) {
    case DORUV_RENDER_STATE_TEXTURE:
        stage->texture = state->value;
        return;
    case DORUV_RENDER_STATE_ADDRESS_U:
        stage->addressU = state->value;
        return;
    case DORUV_RENDER_STATE_ADDRESS_V:
        stage->addressV = state->value;
        return;
    case DORUV_RENDER_STATE_COLOR_OPERATION:
        stage->enabled = 1;
        stage->colour.operation = state->value;
        return;
    case DORUV_RENDER_STATE_COLOR_ARGUMENT1:
        stage->colour.first = state->value;
        return;
    case DORUV_RENDER_STATE_COLOR_ARGUMENT2:
        stage->colour.second = state->value;
        return;
    case DORUV_RENDER_STATE_ALPHA_OPERATION:
        stage->alpha.operation = state->value;
        return;
    case DORUV_RENDER_STATE_ALPHA_ARGUMENT1:
        stage->alpha.first = state->value;
        return;
    case DORUV_RENDER_STATE_ALPHA_ARGUMENT2:
        stage->alpha.second = state->value;
        return;
    default:
        return;
    }
}

static GLint WrapMode(int address)
{
    static const GLint modes[] = {GL_REPEAT, GL_MIRRORED_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_BORDER};
    return address >= 0 && address <= DORUV_ADDRESS_BORDER ? modes[address] : GL_REPEAT;
}

static GLint CombinerSource(int argument)
{
    /* In the first stage, the result of the stage before is the vertex colour, as GL_PREVIOUS is. */
    return argument == DORUV_ARGUMENT_TEXTURE   ? GL_TEXTURE
           : argument == DORUV_ARGUMENT_DIFFUSE ? GL_PRIMARY_COLOR
                                                : GL_PREVIOUS;
}

/* One half of a stage, the colour or the alpha, as a fixed-function combiner. */
static void SetCombiner(const Combiner* combiner, bool alpha)
{
    static const GLint functions[] = {GL_REPLACE, GL_ADD, GL_SUBTRACT, GL_MODULATE, GL_MODULATE, GL_MODULATE};
    static const float scales[] = {1, 1, 1, 1, 2, 4};
    const int operation = combiner->operation >= 0 && combiner->operation <= DORUV_OPERATION_MODULATE4X
                              ? combiner->operation
                              : DORUV_OPERATION_MODULATE;
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, functions[operation]);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, CombinerSource(combiner->first));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB, CombinerSource(combiner->second));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
    glTexEnvf(GL_TEXTURE_ENV, alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, scales[operation]);
}

void ApplyStates(const States* states, const GLuint* pages, int pageCount, GLuint white)
{
    glEnable(GL_BLEND);
    if (states->blending == DORUV_BLENDING_ADD)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else if (states->blending == DORUV_BLENDING_NORMAL)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glDisable(GL_BLEND);

    if (states->depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(states->depthWrite ? GL_TRUE : GL_FALSE);

    /* The alpha test drops the pixels whose alpha is 0. */
    if (states->alphaTest)
        glEnable(GL_ALPHA_TEST);
    else
        glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);

    bool on = true;
    for (int n = 0; n < MAX_STAGES; ++n) {
        const Stage* stage = &states->stages[n];
        on = on && stage->enabled;
        glActiveTexture(GL_TEXTURE0 + (GLenum)n);
        if (!on) {
            glDisable(GL_TEXTURE_2D);
            continue;
        }
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, stage->texture >= 0 && stage->texture < pageCount ? pages[stage->texture] : white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(stage->addressU));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(stage->addressV));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        SetCombiner(&stage->colour, false);
        SetCombiner(&stage->alpha, true);
    }
    glActiveTexture(GL_TEXTURE0);
}
