#include "library/include/doruv/common/diagrams.h"

#include "library/core/bodies/diagrams.h"

using namespace Zuverida;

bool Doruv_IsDiagramEnabled(int emitter, int type, int diagram)
{
    return HasDiagram(emitter, DiagramName::Of(type, diagram));
}

float Doruv_GetDiagramFactor(int emitter, int type, int diagram)
{
    return GetDiagramTerm(emitter, DiagramName::Of(type, diagram), DiagramTerm::Factor);
}

int Doruv_SetDiagramFactor(int emitter, int type, int diagram, float factor)
{
    return SetDiagramTerm(emitter, DiagramName::Of(type, diagram), DiagramTerm::Factor, factor);
}

float Doruv_GetDiagramAddition(int emitter, int type, int diagram)
{
    return GetDiagramTerm(emitter, DiagramName::Of(type, diagram), DiagramTerm::Addition);
}

int Doruv_SetDiagramAddition(int emitter, int type, int diagram, float addition)
{
    return SetDiagramTerm(emitter, DiagramName::Of(type, diagram), DiagramTerm::Addition, addition);
}

float Doruv_GetDiagramEmitterFactor(int emitter, int type, bool second)
{
    return GetDiagramTerm(emitter, DiagramName::OfShape(type, second), DiagramTerm::Factor);
}

int Doruv_SetDiagramEmitterFactor(int emitter, int type, bool second, float factor)
{
    return SetDiagramTerm(emitter, DiagramName::OfShape(type, second), DiagramTerm::Factor, factor);
}

float Doruv_GetDiagramEmitterAddition(int emitter, int type, bool second)
{
    return GetDiagramTerm(emitter, DiagramName::OfShape(type, second), DiagramTerm::Addition);
}

int Doruv_SetDiagramEmitterAddition(int emitter, int type, bool second, float addition)
{
    return SetDiagramTerm(emitter, DiagramName::OfShape(type, second), DiagramTerm::Addition, addition);
}
