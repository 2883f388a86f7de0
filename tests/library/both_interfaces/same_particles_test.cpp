// This program links the interface with contexts, and loads the shared library beside it as a game would a plug-in.

#include "tests/host_support/game_host.h"
#include "tests/support/test_files.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace Zuverida {
namespace {

using Position = std::array<float, 3>;

/// Calls the functions of one interface: of a loaded library, or without one those that are linked in.
class Player {
public:
    explicit Player(void* library) : library(library) {}

#define CALL(function) Choose(function, #function)

    std::string GetVersion() const
    {
        return CALL(Doruv_GetVersion)();
    }

    /// The vertices of every tenth frame of three seconds, each frame sorted: the two differ in the order of drawing.
    std::vector<Position> Play(const std::string& path, const std::string& effect) const
    {
        const int emitter = CALL(Doruv_LoadEmitter)(CALL(Doruv_OpenFile)(path.c_str()), effect.c_str());
        CALL(Doruv_SetRandomMode)(emitter, false);
        CALL(Doruv_CreateAtlases)(2048, 2048, 1, 0.1f);
        const DORUV_CAMERA camera{DORUV_CAMERA_FREE, {0, 100, -600}, {0, 0, 1}};
        CALL(Doruv_SetCamera)(&camera);

        std::vector<Position> positions;
        for (int frame = 1; frame <= 90; ++frame) {
            CALL(Doruv_Update)(emitter, 1000.0 / 30);
            if (frame % 10 == 0)
                std::ranges::copy(TakePositions(emitter), std::back_inserter(positions));
        }
        CALL(Doruv_DestroyAll)();
        return positions;
    }

private:
    template <class Function>
    Function* Choose(Function& linked, const char* name) const
    {
        return library ? reinterpret_cast<Function*>(dlsym(library, name)) : &linked;
    }

    std::vector<Position> TakePositions(int emitter) const
    {
        constexpr int kArrayForEachAttribute = 32;
        DORUV_RENDERING rendering{};
        void* frame = CALL(Doruv_PrepareRenderArrays)(emitter, &rendering, kArrayForEachAttribute, DORUV_ARGB, true);
        std::vector<Position> positions;
        for (int array = 0; array < rendering.arrays; ++array) {
            DORUV_ARRAY_INFO info{};
            CALL(Doruv_GetRenderArrayData)(frame, array, &info);
            if (info.kind == DORUV_ARRAY_POSITION) {
                positions.resize(info.end);
                CALL(Doruv_SetRenderArrayData)(frame, array, positions.data(), 0, sizeof(Position));
            }
        }
        CALL(Doruv_FillRenderArrays)(frame);
        std::ranges::sort(positions);
        return positions;
    }

#undef CALL

    void* library;
};

TEST(BothInterfaces, PlayEverySampleAlike)
{
    void* library = dlopen(ZUVERIDA_SHARED_LIBRARY, RTLD_NOW);
    ASSERT_TRUE(library) << dlerror();
    const Player shared(library), withContexts(nullptr);
    ASSERT_NE(shared.GetVersion(), withContexts.GetVersion());

    const std::string path = SamplePath("samples.ptc");
    const std::vector<std::string> effects = HostedFile(path).ListEffects();
    ASSERT_FALSE(effects.empty());
    Doruv_DestroyAll();
    for (const std::string& effect : effects) {
        const std::vector<Position> positions = shared.Play(path, effect);
        EXPECT_FALSE(positions.empty()) << effect;
        EXPECT_TRUE(positions == withContexts.Play(path, effect)) << effect;
    }
}

}  // namespace
}  // namespace Zuverida
