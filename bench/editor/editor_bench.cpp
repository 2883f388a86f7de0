// What an artist waits for, measured in the real main window with all its panes.

#include "bench/editor/export_bench.h"
#include "bench/support/bounds.h"
#include "bench/support/timing.h"
#include "editor/app/application.h"
#include "editor/app/main_frame.h"
#include "editor/base/qt_text.h"
#include "editor/document/document_files.h"
#include "editor/tree/icons/icon_pairs.h"
#include "editor/tree/model/editing.h"
#include "samples/builder/effect_builder.h"
#include "tests/gui_support/private_desktop.h"

#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <ctime>
#include <random>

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
                                 {"cpu_percent", Add("Paused", 1, Paused), "", 2}};
    std::ranges::copy(AddExportBenchmarks(), std::back_inserter(bounds));
    return bounds;
}

}  // namespace
}  // namespace Zuverida

int main(int argc, char** argv)
{
    const Zuverida::PrivateDesktop desktop;
    Zuverida::ApplyStyle();
    return Zuverida::RunBenchmarks(argc, argv, Zuverida::AddBenchmarks());
}
