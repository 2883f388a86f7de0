#include "library/core/registry.h"

namespace Zuverida {

CBridgeAPI::CBridgeAPI(std::shared_ptr<RuntimeEnvironment> environment)
    : renderSettings(environment->renderSettings), soleEnvironment(std::move(environment))
{
    EnsureInitialized();
}

void CBridgeAPI::EnsureInitialized()
{
    if (soleContext || !contexts.UsedSlots().empty())
        return;
    if (soleEnvironment) {
        soleContext = std::make_unique<LibraryContext>(soleEnvironment);
    } else {
        contexts = ContextTable(kMaxContextNumber);
        CreateContext();
    }
}

int CBridgeAPI::CreateContext()
{
    if (soleEnvironment || contexts.IsFull())
        return 0;
    auto environment = std::make_shared<RuntimeEnvironment>();
    environment->renderSettings = renderSettings;
    current = contexts.Add(std::make_unique<LibraryContext>(std::move(environment)));
    Get(current)->number = current;
    return current;
}

void CBridgeAPI::DestroyAll()
{
    soleContext.reset();
    contexts = ContextTable(kMaxContextNumber);
    if (soleEnvironment)
        EnsureInitialized();
}

bool CBridgeAPI::SetCurrent(int number)
{
    if (!Get(number))
        return false;
    current = number;
    return true;
}

}  // namespace Zuverida
