#include "engine/graphics/shaders/shader_manager.h"
#include "library/core/library.h"
#include "library/shadergen/source_composer.h"

namespace Zuverida {
namespace {

std::shared_ptr<RuntimeEnvironment> MakeEnvironment()
{
    static const SourceComposer composer;
    auto environment = std::make_shared<RuntimeEnvironment>();
    environment->revision = RuntimeRevision::SharedLibrary();
    environment->shaders = std::make_shared<CShaderManager>(&composer);
    return environment;
}

}  // namespace

Library& GetLibrary()
{
    static Library library{CBridgeAPI(MakeEnvironment())};
    return library;
}

}  // namespace Zuverida
