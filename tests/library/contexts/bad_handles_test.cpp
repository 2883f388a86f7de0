#include "tests/library/contexts/library_fixture.h"

#include "engine/base/file_io.h"
#include "tests/support/test_files.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <regex>

namespace Zuverida {
namespace {

constexpr int kNothing = 0;

/// Room for any record, full of zeros, which most setters would accept.
class AnyRecord {
public:
    template <class Record>
    operator Record*()
    {
        bytes = {};
        return static_cast<Record*>(static_cast<void*>(bytes.data()));
    }

private:
    alignas(std::max_align_t) std::array<unsigned char, 256> bytes{};
};

/// A pointer counts as 1 or 0, and no result as 0.
template <class Result>
double AsNumber(Result result)
{
    if constexpr (std::is_pointer_v<Result> || std::is_null_pointer_v<Result>)
        return result != nullptr;
    else
        return result;
}

template <class Call>
double ResultOf(Call call)
{
    if constexpr (std::is_void_v<decltype(call())>)
        return call(), kNothing;
    else
        return AsNumber(call());
}

DORUV_PARTICLE_HANDLE ParticleOf(int emitter)
{
    return static_cast<std::uint32_t>(emitter);
}

void* FrameOf(int number)
{
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(number));
}

struct Row {
    std::string text;
    double failure;
    std::function<double(int handle)> call;
};

#define ROW(failure, call)                                                                                             \
    Row                                                                                                                \
    {                                                                                                                  \
#call, AsNumber(failure), [this]([[maybe_unused]] int h) { return ResultOf([&] { return call; }); }            \
    }

/// The current context is full of live objects, in the very slots that the bad handles name in theirs.
class BadHandles : public LibraryTest {
protected:
    /// In the current context. Answers the emitter.
    int Populate()
    {
        const int group = Doruv_LoadEmitter(OpenSample(), "Fire");
        const DORUV_WIND wind{{1, 0, 0}, 1};
        EXPECT_GT(Doruv_CreateWind(&wind), 0);
        Play(group, 500);
        return group;
    }

    std::vector<int> MakeBadHandles()
    {
        const int home = Doruv_GetContext();
        const int emptied = Doruv_CreateContext();
        Populate();
        Doruv_UnloadAllEmitters();
        Doruv_CloseAllFiles();
        Doruv_StreamCloseAll();
        Doruv_DestroyAllPhysicObjects(DORUV_PHYSIC_WIND);
        const int foreign = Doruv_CreateContext();
        const int destroyed = Doruv_CreateContext();
        Populate();
        Doruv_DestroyContext(destroyed);
        Doruv_SelectContext(home);

        std::vector<int> handles{0, DORUV_HANDLE(home, 0), DORUV_HANDLE(home, 0xFFFFFF), DORUV_ERROR, INT_MIN, INT_MAX};
        for (const int context : {emptied, foreign, destroyed, 0}) {
            for (const int slot : {1, 8, 9})
                handles.push_back(DORUV_HANDLE(context, slot));
        }
        return handles;
    }

    const TemporaryFolder folder;
    const std::string pathText = folder.Path("state");
    const char* const path = pathText.c_str();
    const int emitter = Populate();
    const int stream = Doruv_StreamOpenMemory(nullptr, 0, DORUV_STREAM_WRITE);
    AnyRecord any;

    /// With the functions that work on the locked type, of which there is none.
    const std::vector<Row> rows = {
        ROW(DORUV_ERROR, Doruv_GetActionCount()),
        ROW(DORUV_ERROR, Doruv_GetAction(0, any)),
        ROW(DORUV_ERROR, Doruv_CreateAction(any)),
        ROW(DORUV_ERROR, Doruv_DestroyAction(0)),

        ROW(0, Doruv_CreateAtlasesForEmitters(1, 1, 1, &h, 0, 1)),

        ROW(false, Doruv_IsDiagramEnabled(h, 0, 0)),
        ROW(1, Doruv_GetDiagramFactor(h, 0, 0)),
        ROW(DORUV_ERROR, Doruv_SetDiagramFactor(h, 0, 0, 1)),
        ROW(0, Doruv_GetDiagramAddition(h, 0, 0)),
        ROW(DORUV_ERROR, Doruv_SetDiagramAddition(h, 0, 0, 1)),
        ROW(1, Doruv_GetDiagramEmitterFactor(h, 0, true)),
        ROW(DORUV_ERROR, Doruv_SetDiagramEmitterFactor(h, 0, true, 1)),
        ROW(0, Doruv_GetDiagramEmitterAddition(h, 0, true)),
        ROW(DORUV_ERROR, Doruv_SetDiagramEmitterAddition(h, 0, true, 1)),

        ROW(DORUV_ERROR, Doruv_CloseFile(h)),
        ROW(nullptr, Doruv_GetFileName(h)),
        ROW(false, Doruv_HasTextures(h)),
        ROW(nullptr, Doruv_GetCurrentFolder(h)),
        ROW(DORUV_ERROR, Doruv_SetCurrentFolder(h, path)),
        ROW(nullptr, Doruv_FindFirst(h, any, 0)),
        ROW(nullptr, Doruv_FindNext(h, any)),
        ROW(0, Doruv_GetStaticAtlasCount(h)),
        ROW(DORUV_ERROR, Doruv_GetStaticAtlas(h, 0, any)),

        ROW(0, Doruv_GetKeyCount(h, 0)),
        ROW(DORUV_ERROR, Doruv_GetKey(h, 0, any, 0)),
        ROW(DORUV_ERROR, Doruv_SetKey(h, 0, any, 0)),
        ROW(DORUV_ERROR, Doruv_CreateKey(h, 0, any)),
        ROW(DORUV_ERROR, Doruv_DeleteKey(h, 0, 0)),

        ROW(0, Doruv_LoadEmitter(h, path)),
        ROW(0, Doruv_DuplicateEmitter(h)),
        ROW(DORUV_ERROR, Doruv_UnloadEmitter(h)),

        ROW(0, Doruv_GetParticlesTypeCount(h)),
        ROW(nullptr, Doruv_GetParticlesTypeName(h, 0)),
        ROW(DORUV_ERROR, Doruv_LockParticlesType(h, 0)),
        ROW(DORUV_ERROR, Doruv_UnlockParticlesType()),
        ROW(DORUV_ERROR, Doruv_GetParticlesTypeMode()),
        ROW(DORUV_ERROR, Doruv_GetParticlesTypeVariableCount()),
        ROW(DORUV_ERROR, Doruv_GetParticlesTypeVariable(0, any)),
        ROW(DORUV_ERROR, Doruv_GetOrientation(any)),
        ROW(DORUV_ERROR, Doruv_SetOrientation(any)),
        ROW(DORUV_ERROR, Doruv_GetTailProperties(any)),
        ROW(DORUV_ERROR, Doruv_SetTailProperties(any)),
        ROW(DORUV_ERROR, Doruv_GetPathLength()),
        ROW(DORUV_ERROR, Doruv_GetPath(any)),
        ROW(DORUV_ERROR, Doruv_SetPath(1, any)),
        ROW(DORUV_ERROR, Doruv_GetNextParticle(any)),
        ROW(kNothing, Doruv_MoveParticle(any)),
        ROW(kNothing, Doruv_RotateParticle(any)),

        ROW(DORUV_ERROR, Doruv_GetNextEvent(h, any)),
        ROW(0, Doruv_ParticleGetData(ParticleOf(h))),
        ROW(kNothing, Doruv_ParticleSetData(ParticleOf(h), 0)),
        ROW(kNothing, Doruv_ParticleGetPosition(ParticleOf(h), any)),
        ROW(kNothing, Doruv_ParticleSetPosition(ParticleOf(h), any)),
        ROW(0, Doruv_ParticleGetProperty(ParticleOf(h), 0)),
        ROW(kNothing, Doruv_ParticleSetProperty(ParticleOf(h), 0, 1)),
        ROW(kNothing, Doruv_ParticleGetProperties(ParticleOf(h), 1, any, any)),
        ROW(kNothing, Doruv_ParticleSetProperties(ParticleOf(h), 1, any, any)),
        ROW(0, Doruv_ParticleGetRadius(ParticleOf(h))),
        ROW(kNothing, Doruv_ParticleDetaching(ParticleOf(h))),
        ROW(kNothing, Doruv_ParticleDestruction(ParticleOf(h))),

        ROW(DORUV_ERROR, Doruv_GetAttachedPhysicObjectsCount(0)),
        ROW(DORUV_ERROR, Doruv_GetAttachedPhysicObjects(0, any)),
        ROW(DORUV_ERROR, Doruv_DuplicatePhysicObject(0, h)),
        ROW(DORUV_ERROR, Doruv_DestroyPhysicObject(0, h)),
        ROW(DORUV_ERROR, Doruv_GetObstacleData(h, any)),
        ROW(DORUV_ERROR, Doruv_SetObstacleData(h, any, 0)),
        ROW(DORUV_ERROR, Doruv_GetObstaclePosition(h, any)),
        ROW(DORUV_ERROR, Doruv_SetObstaclePosition(h, any)),
        ROW(DORUV_ERROR, Doruv_GetWindData(h, any)),
        ROW(DORUV_ERROR, Doruv_SetWindData(h, any)),

        ROW(DORUV_ERROR, Doruv_GetEmitterPosition(h, any)),
        ROW(DORUV_ERROR, Doruv_SetEmitterPosition(h, any)),
        ROW(DORUV_ERROR, Doruv_SetEmitterPositionWithTail(h, any)),
        ROW(DORUV_ERROR, Doruv_SetEmitterPositionWithAttachedPhysicObjects(h, any)),
        ROW(true, Doruv_GetEmitterPositionMode(h)),
        ROW(DORUV_ERROR, Doruv_SetEmitterPositionMode(h, true)),
        ROW(DORUV_ERROR, Doruv_MoveEmitterParticles(h, any)),
        ROW(DORUV_ERROR, Doruv_GetEmitterDirection(h, any)),
        ROW(DORUV_ERROR, Doruv_SetEmitterDirection(h, any)),
        ROW(true, Doruv_GetEmitterDirectionMode(h)),
        ROW(DORUV_ERROR, Doruv_SetEmitterDirectionMode(h, true)),
        ROW(DORUV_ERROR, Doruv_RotateEmitterParticles(h, any)),
        ROW(1, Doruv_GetScale(h)),
        ROW(DORUV_ERROR, Doruv_SetScale(h, 1)),
        ROW(DORUV_ERROR, Doruv_GetBBox(h, any)),
        ROW(DORUV_ERROR, Doruv_RecalcBBox(h)),
        ROW(DORUV_ERROR, Doruv_SetBBoxPeriod(h, 1)),
        ROW(0, Doruv_GetBBoxPeriod(h)),
        ROW(DORUV_ERROR, Doruv_GetBBoxMax(h, any)),

        ROW(false, Doruv_Update(h, 1)),
        ROW(DORUV_ERROR, Doruv_Restart(h)),
        ROW(DORUV_ERROR, Doruv_Stop(h)),
        ROW(DORUV_ERROR, Doruv_SetInterrupt(h, true)),
        ROW(false, Doruv_IsInterrupt(h)),
        ROW(0, Doruv_GetUpdateTime(h)),
        ROW(0, Doruv_GetDuration(h)),
        ROW(0, Doruv_GetPosition(h)),
        ROW(DORUV_ERROR, Doruv_SetPosition(h, 1)),
        ROW(0, Doruv_GetInterval1(h)),
        ROW(0, Doruv_GetInterval2(h)),
        ROW(DORUV_ERROR, Doruv_SetInterval1(h, 1)),
        ROW(DORUV_ERROR, Doruv_SetInterval2(h, 1)),
        ROW(false, Doruv_InInterval(h)),
        ROW(false, Doruv_IsInterval1(h)),
        ROW(DORUV_ERROR, Doruv_EmitterToInterval1(h, 1, path)),
        ROW(DORUV_ERROR, Doruv_EmitterToInterval1_Stream(h, 1, stream)),
        ROW(DORUV_ERROR, Doruv_EmitterToInterval1_Stream(emitter, 1, h)),
        ROW(DORUV_ERROR, Doruv_SaveArrayToFile(h, path)),
        ROW(DORUV_ERROR, Doruv_SaveArrayToStream(h, stream)),
        ROW(DORUV_ERROR, Doruv_SaveArrayToStream(emitter, h)),
        ROW(DORUV_ERROR, Doruv_LoadArrayFromFile(h, path)),
        ROW(DORUV_ERROR, Doruv_LoadArrayFromStream(h, stream)),
        ROW(DORUV_ERROR, Doruv_LoadArrayFromStream(emitter, h)),

        ROW(nullptr, Doruv_GetEmitterName(h)),
        ROW(0, Doruv_GetEmitterID(h)),
        ROW(DORUV_ERROR, Doruv_GetEmitterMode(h)),
        ROW(DORUV_ERROR, Doruv_GetEmitterType(h, 0)),
        ROW(true, Doruv_Is3d(h)),
        ROW(0, Doruv_GetUpdateSpeed(h)),
        ROW(0, Doruv_GetBackgroundRect(h, any)),
        ROW(DORUV_ERROR, Doruv_SetData(h, 0)),
        ROW(0, Doruv_GetData(h)),
        ROW(false, Doruv_IsFolder(h)),
        ROW(0, Doruv_GetEmitterCount(h)),
        ROW(0, Doruv_GetEmitter(h, 0)),
        ROW(DORUV_ERROR, Doruv_SetInterpolationMode(h, true)),
        ROW(false, Doruv_IsInterpolationMode(h)),
        ROW(DORUV_ERROR, Doruv_SetRandomMode(h, true)),
        ROW(false, Doruv_IsRandomMode(h)),
        ROW(DORUV_ERROR, Doruv_SetLoopMode(h, 0)),
        ROW(DORUV_ERROR, Doruv_GetLoopMode(h)),
        ROW(DORUV_ERROR, Doruv_SetSortingMode(h, 0)),
        ROW(0, Doruv_GetSortingMode(h)),
        ROW(DORUV_ERROR, Doruv_SetColorMode(h, 0)),
        ROW(DORUV_ERROR, Doruv_GetColorMode(h)),
        ROW(DORUV_ERROR, Doruv_SetTint(h, 0)),
        ROW(DORUV_ERROR, Doruv_GetTint(h)),
        ROW(DORUV_ERROR, Doruv_SetTintStrength(h, 1)),
        ROW(0, Doruv_GetTintStrength(h)),
        ROW(DORUV_ERROR, Doruv_SetLimiter(h, any)),
        ROW(DORUV_ERROR, Doruv_GetLimiter(h, any)),
        ROW(DORUV_ERROR, Doruv_GetEmitterVariableCount(h)),
        ROW(DORUV_ERROR, Doruv_GetEmitterVariable(h, 0, any)),

        ROW(nullptr, Doruv_PrepareRenderArrays(h, any, 1, 0, true)),
        ROW(DORUV_ERROR, Doruv_GetRenderArrayData(FrameOf(h), 0, any)),
        ROW(DORUV_ERROR, Doruv_SetRenderArrayData(FrameOf(h), 0, any, 0, 0)),
        ROW(DORUV_ERROR, Doruv_FillRenderArrays(FrameOf(h))),
        ROW(DORUV_ERROR, Doruv_GetVertices(FrameOf(h), any)),
        ROW(DORUV_ERROR, Doruv_GetNextRenderState(FrameOf(h), any)),

        ROW(DORUV_ERROR, Doruv_ChangeImage(h, 0, 1, 1, any, 1)),
        ROW(DORUV_ERROR, Doruv_ChangeModel(h, 0, 1, any)),

        ROW(DORUV_ERROR, Doruv_StreamClose(h)),
        ROW(0, Doruv_StreamGetLength(h)),
        ROW(0, Doruv_StreamGetPosition(h)),
        ROW(DORUV_ERROR, Doruv_StreamSetPosition(h, 0)),
        ROW(0, Doruv_StreamWrite(h, any, 1)),
        ROW(0, Doruv_StreamRead(h, any, 1)),
        ROW(DORUV_ERROR, Doruv_StreamGetMode(h)),
        ROW(DORUV_ERROR, Doruv_StreamSetMode(h, 0)),
        ROW(nullptr, Doruv_StreamGetFileName(h)),

        ROW(DORUV_ERROR, Doruv_GetViewMatrixDefault(h, any, 1)),
        ROW(DORUV_ERROR, Doruv_GetCameraDefault(h, any)),
        ROW(DORUV_ERROR, Doruv_GetView(h, any)),

        ROW(kNothing, Doruv_GetRenderStateList(FrameOf(h), any)),
        ROW(DORUV_ERROR, Doruv_OpenStream(h)),
    };
};

TEST_F(BadHandles, GetTheFailureValueOfEveryExportAndChangeNothing)
{
    const Bytes before = DrawFrame(emitter).vertices;
    for (const int handle : MakeBadHandles()) {
        for (const Row& row : rows)
            EXPECT_EQ(row.call(handle), row.failure) << row.text << " with " << std::hex << handle;
    }
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(DrawFrame(emitter).vertices, before);
    EXPECT_EQ(Doruv_StreamGetLength(stream), 0u);
    EXPECT_FALSE(FileExists(path));
}

TEST_F(BadHandles, TheTableHasEveryExportThatTakesOne)
{
    const std::regex takesHandle(R"((Doruv_\w+)\((int (kind, int handle|emitter|file|stream|obstacle|wind)\b|)"
                                 R"(void\* renderContext|DORUV_PARTICLE_HANDLE))");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ZUVERIDA_PUBLIC_HEADERS)) {
        if (entry.is_directory())
            continue;
        const Bytes bytes = ReadFile(entry.path()).value();
        const std::string text(bytes.begin(), bytes.end());
        for (std::sregex_iterator match(text.begin(), text.end(), takesHandle), end; match != end; ++match, ++found) {
            const std::string start = match->str(1) + "(";
            EXPECT_TRUE(std::ranges::any_of(rows, [&](const Row& row) { return row.text.starts_with(start); }))
                << start;
        }
    }
    EXPECT_GT(found, 100);
}

}  // namespace
}  // namespace Zuverida
