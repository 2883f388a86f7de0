// What an artist waits for, measured in the real main window with all its panes.

#include "bench/editor/export_bench.h"
#include "bench/support/bounds.h"
#include "bench/support/timing.h"
#include "editor/app/application.h"
#include "editor/app/main_frame.h"
#include "editor/base/qt_text.h"
#include "editor/content/editor_content.h"
#include "editor/document/document_files.h"
#include "editor/sceneview/cache/cache_folder.h"
#include "editor/sceneview/cache/emitter_states.h"
#include "editor/sceneview/cache/playback_cache.h"
#include "editor/sceneview/preview/shown_scene.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/editing.h"
#include "engine/model/items/folder.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/private_desktop.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <time.h>

namespace Zuverida {
namespace {

constexpr double kMillion = 1e6;
/// A picture of noise with this side takes a megabyte, however it is packed.
constexpr int kMegabyteSide = 512;
constexpr int kSmallSide = 8;

DORUV_IMAGE MakeNoise(int side, std::mt19937& random)
{
    DORUV_IMAGE image = MakeSolidImage(side, side);
    for (auto& byte : image.Data())
        byte = static_cast<std::uint8_t>(random());
    return image;
}

void Wait(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

/// The editor, paused, and a file of emitters that each have a picture. That of the first, which is shown, is small.
class Session {
public:
    Session(int emitters, int pictureSide)
    {
        std::mt19937 random;
        CDoruvFileEditor file;
        for (int index = 0; index < emitters; ++index) {
            const auto emitter = MakeEmitter("Emitter" + std::to_string(index));
            TypeBuilder(*emitter).Picture(MakeNoise(index == 0 ? kSmallSide : pictureSide, random));
            emitter->iconIndex = AddIconPair(file.icons);
            emitter->expanded = true;
            file.Root().InsertChild(emitter);
        }
        if (!file.Save(ToUtf8(path)))
            throw std::runtime_error("cannot write the effect file");
        frame.show();
        Open();
        frame.GetCommands().Run(Command::Play);
        Wait(500);
    }

    void Open()
    {
        if (!document.Open(path))
            throw std::runtime_error("cannot open the effect file");
        SelectFirstEffect(document);
        Paint();
    }

    void Paint()
    {
        QApplication::processEvents();
        frame.repaint();
    }

    QTemporaryDir folder;
    const QString path = folder.filePath("effects.ptc");
    CMainFrame frame;
    CParticlesDoc& document = frame.GetDocument();
};

/// Makes a small edit and takes it back. Painting is left out: it would hide a difference.
void UndoStep(benchmark::State& state, int pictureSide)
{
    Session session(51, pictureSide);
    std::vector<double> edits, undos;
    for (auto _ : state) {
        edits.push_back(Time([&] { Rename(session.document, session.document.GetSelection(), "Renamed"); }));
        session.Paint();
        undos.push_back(Time([&] { session.document.Undo(); }));
        session.Paint();
    }
    state.counters["edit_ms"] = Median(edits) / kMillion;
    state.counters["undo_ms"] = Median(undos) / kMillion;
    state.counters["file_MB"] = static_cast<double>(QFileInfo(session.path).size()) / kMillion;
}

/// From an empty document to the painted window.
void OpenEmitters(benchmark::State& state, int count)
{
    Session session(count, kSmallSide);
    std::vector<double> times;
    for (auto _ : state) {
        session.document.New();
        session.Paint();
        times.push_back(Time([&] { session.Open(); }));
    }
    state.counters["ms"] = Median(times) / kMillion;
}

void Paused(benchmark::State& state)
{
    const Session session(10, kSmallSide);
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        const double seconds = Time([] { Wait(2000); }) / 1e9;
        state.counters["cpu_percent"] = 100 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC / seconds;
    }
}

/// The processor time of this thread that one call takes, in nanoseconds. On a busy machine the time that passes
/// says little of what a call costs.
template <class Action>
double ThreadTime(Action&& action)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    action();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    return static_cast<double>(end.tv_sec - start.tv_sec) * 1e9 + static_cast<double>(end.tv_nsec - start.tv_nsec);
}

/// A document that shows a busy emitter, and the playback cache of a scene of it.
class Scrubbing {
public:
    static constexpr int kRate = 25;
    static constexpr double kPeriod = 1000.0 / kRate;

    Scrubbing()
    {
        const auto emitter = MakeEmitter();
        emitter->duration = 60000;
        emitter->timelineRate = kRate;
        TypeBuilder(*emitter).Size(4, 12).Life(1, 3).Number(600).Velocity(20, 160).Spin(180).Wander(40);
        document.GetRootFolder().InsertChild(emitter);
        definition = emitter.get();
        document.Select({definition});
        scene = std::make_unique<ShownScene>(TreeNode{definition}, document.GetRootFolder(), &document);
    }

    /// Processor time of all the calls and of the longest, in nanoseconds.
    struct Calls {
        double total = 0, longest = 0;
    };

    Calls Seek(int frame)
    {
        definition->timeline.SetFrame(frame);
        Calls calls;
        for (bool more = true; more;) {
            const double spent = ThreadTime([&] { more = cache.GoToFrame(*scene, document.GetChangeCount()); });
            calls.total += spent;
            calls.longest = std::max(calls.longest, spent);
        }
        return calls;
    }

    CacheFolder folder;
    PlaybackCache cache{folder};
    CParticlesDoc document;
    CParticleSystemLib* definition = nullptr;
    std::unique_ptr<ShownScene> scene;
};

/// After the cache has been filled, seeks back to frames at random, and compares them with one frame's update and one
/// state load.
void SeekBack(benchmark::State& state)
{
    Scrubbing scrubbing;
    constexpr int kFilled = 600;
    scrubbing.Seek(kFilled);

    CDoruvEmitter stepped(scrubbing.scene->ShareEnvironment());
    stepped.Duplicate(scrubbing.scene->GetActiveEmitter());
    for (int frame = 0; frame < kFilled; ++frame)
        stepped.Update(Scrubbing::kPeriod);
    const Bytes saved = SaveRunningState(stepped);
    std::vector<double> frames, saves, loads, seeks;
    int mostSteps = 0, mostLoads = 0;
    std::mt19937 random(7);
    for (auto _ : state) {
        frames.push_back(ThreadTime([&] { stepped.Update(Scrubbing::kPeriod); }));
        saves.push_back(ThreadTime([&] { benchmark::DoNotOptimize(SaveRunningState(stepped)); }));
        CDoruvEmitter target(scrubbing.scene->ShareEnvironment());
        target.Duplicate(stepped);
        loads.push_back(ThreadTime([&] { LoadRunningState(target, saved); }));
        const int frame = static_cast<int>(random() % kFilled);
        scrubbing.cache.TakeWork();
        seeks.push_back(scrubbing.Seek(frame).total);
        const PlaybackCache::Work work = scrubbing.cache.TakeWork();
        mostSteps = std::max(mostSteps, work.steps);
        mostLoads = std::max(mostLoads, work.loads);
    }
    const double frame = Median(frames), load = Median(loads), seek = Median(seeks);
    state.counters["frame_ms"] = frame / kMillion;
    state.counters["save_ms"] = Median(saves) / kMillion;
    state.counters["load_ms"] = load / kMillion;
    state.counters["seek_ms"] = seek / kMillion;
    state.counters["seek_per_budget"] = *std::ranges::max_element(seeks) / (5 * frame + load);
    state.counters["most_steps"] = mostSteps;
    state.counters["most_loads"] = mostLoads;
}

/// Seeks 1,000 frames ahead of what is stored, and takes the longest call.
void CatchUp(benchmark::State& state)
{
    double longest = 0;
    for (auto _ : state) {
        Scrubbing scrubbing;
        longest = std::max(longest, scrubbing.Seek(1000).longest);
    }
    state.counters["longest_call_ms"] = longest / kMillion;
    state.counters["longest_call_per_period"] = longest / kMillion / Scrubbing::kPeriod;
}

template <class... Arguments>
std::string Add(const char* name, int iterations, Arguments... arguments)
{
    benchmark::RegisterBenchmark(name, arguments...)->Iterations(iterations)->Unit(benchmark::kMillisecond);
    return name;
}

std::vector<Bound> AddBenchmarks()
{
    const std::string light = Add("UndoStep/SmallPictures", 21, UndoStep, kSmallSide);
    const std::string heavy = Add("UndoStep/50MBOfPictures", 21, UndoStep, kMegabyteSide);
    const std::string few = Add("OpenEmitters/100", 7, OpenEmitters, 100);
    const std::string many = Add("OpenEmitters/1000", 7, OpenEmitters, 1000);
    std::vector<Bound> bounds = {{"edit_ms", heavy, light, 2},
                                 {"undo_ms", heavy, light, 2},
                                 {"ms", many, few, 15},
                                 {"cpu_percent", Add("Paused", 1, Paused), "", 2},
                                 {"seek_per_budget", Add("Scrubbing/SeekBack", 41, SeekBack), "", 1},
                                 {"most_steps", "Scrubbing/SeekBack", "", 4},
                                 {"most_loads", "Scrubbing/SeekBack", "", 1},
                                 {"longest_call_per_period", Add("Scrubbing/CatchUp1000", 3, CatchUp), "", 1}};
    std::ranges::copy(AddExportBenchmarks(), std::back_inserter(bounds));
    return bounds;
}

}  // namespace
}  // namespace Zuverida

int main(int argc, char** argv)
{
    const Zuverida::PrivateDesktop desktop;
    Zuverida::ApplyStyle();
    Zuverida::InstallDocumentContent();
    return Zuverida::RunBenchmarks(argc, argv, Zuverida::AddBenchmarks());
}
