#include "editor/app/properties_contents.h"

#include "editor/curves/graph_windows.h"
#include "editor/dialogs/additional_type_page.h"
#include "editor/dialogs/colour_page.h"
#include "editor/dialogs/system_page.h"
#include "editor/editors/frames/graphics_page.h"
#include "editor/editors/frames/model_page.h"
#include "editor/editors/frames/picture_page.h"
#include "editor/properties/property_page.h"
#include "editor/shapes/emitter_window.h"

namespace Zuverida {
namespace {

/// Also while one of its particle types is selected.
bool HasEmitter(const CParticlesDoc& document)
{
    return document.GetSelectedEmitter();
}

bool HasParticles(const CParticlesDoc& document)
{
    return document.GetSelectedParticles();
}

template <typename Page>
PropertyPage* Create(CParticlesDoc& document, Commands& commands)
{
    if constexpr (std::is_constructible_v<Page, CParticlesDoc&, Commands&>)
        return new Page(document, commands);
    else
        return new Page(document);
}

GraphWindow* CreateGraph(const GraphContext& context, int parameter)
{
    const bool isShape = parameter == CEmiterWnd::GetShapeParameter(context.owner);
    return isShape ? new CEmiterWnd(context) : CreateGraphWindow(context, parameter);
}

}  // namespace

PaneContents GetPropertiesContents()
{
    PaneContents contents;
    contents.pages = {
        {"Pictures page", HasParticles, Create<CDialogShape>, true},
        {"Models page", HasParticles, Create<CDialogMesh>},
        {"Colour page", HasParticles, Create<CDialogColor>},
        {"Additional type page", HasParticles, Create<CDialogBeam>},
        {"System page", HasEmitter, Create<CDialogParamsSystem>},
        {"Graphics page", CDialogGraphics::Accepts, Create<CDialogGraphics>},
    };
    contents.createGraph = CreateGraph;
    return contents;
}

}  // namespace Zuverida
