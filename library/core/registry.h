#pragma once

#include "library/core/library_context.h"

namespace Zuverida {

/// The contexts of the process, one of which is current.
class CBridgeAPI {
public:
    /// Any number of contexts, each with an environment of its own. The first is number 9.
    CBridgeAPI() { EnsureInitialized(); }
    /// One context only, numbered 0, whose handles are thus bare slots. The environment outlasts `DestroyAll`.
    explicit CBridgeAPI(std::shared_ptr<RuntimeEnvironment> environment);

    /// Starts afresh with the first context when there is none.
    void EnsureInitialized();
    /// Makes it current and answers its number; 0 when all numbers are taken.
    int CreateContext();
    /// False when the number names no context. The current number stays, even when it names none afterwards.
    bool DestroyContext(int number) { return contexts.Remove(number); }
    /// A sole context is replaced by an empty one at once.
    void DestroyAll();

    bool SetCurrent(int number);
    int GetCurrentNumber() const { return current; }
    /// Null for a number that names no context.
    LibraryContext* Get(int number) const { return number == 0 ? soleContext.get() : contexts.GetAt(number); }
    /// The context that a handle carries; for the handle 0, the current one.
    LibraryContext* GetBridgeContext(int handle) const { return Get(handle == 0 ? current : GetHandleContext(handle)); }

    /// They hold for all contexts, and outlast them.
    RenderStateSettings& GetRenderSettings() const { return *renderSettings; }

private:
    using ContextTable = RecyclingTable<std::unique_ptr<LibraryContext>>;

    std::shared_ptr<RenderStateSettings> renderSettings = std::make_shared<RenderStateSettings>();
    std::shared_ptr<RuntimeEnvironment> soleEnvironment;
    std::unique_ptr<LibraryContext> soleContext;
    ContextTable contexts{kMaxContextNumber};
    int current = 0;
};

}  // namespace Zuverida
