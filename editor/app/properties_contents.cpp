#include "editor/app/properties_contents.h"

#include "editor/curves/graph_windows.h"
#include "editor/editors/frames/model_page.h"
#include "editor/editors/frames/picture_page.h"
#include "editor/properties/property_page.h"

namespace Zuverida {
namespace {

/// Also while one of its particle types is selected.
[[maybe_unused]] bool HasEmitter(const CParticlesDoc& document)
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

}  // namespace

PaneContents GetPropertiesContents()
{
    PaneContents contents;
    contents.pages = {
        {"Pictures page", HasParticles, Create<CDialogShape>},
        {"Models page", HasParticles, Create<CDialogMesh>},
    };
    contents.createGraph = CreateGraphWindow;
    return contents;
}

}  // namespace Zuverida
