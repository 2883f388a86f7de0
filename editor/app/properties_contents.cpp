#include "editor/app/properties_contents.h"

#include "editor/curves/graph_windows.h"
#include "editor/properties/property_page.h"

namespace Zuverida {
namespace {

/// Also while one of its particle types is selected.
[[maybe_unused]] bool HasEmitter(const CParticlesDoc& document)
{
    return document.GetSelectedEmitter();
}

[[maybe_unused]] bool HasParticles(const CParticlesDoc& document)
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
    contents.pages = {};
    contents.createGraph = CreateGraphWindow;
    return contents;
}

}  // namespace Zuverida
