#include "bench/support/bounds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

namespace Zuverida {
namespace {

/// Prints as usual, and remembers the counters.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            for (const auto& [name, counter] : run.counters) {
                double& figure = figures.try_emplace({run.run_name.function_name, name}, counter).first->second;
                figure = std::min(figure, counter.value);
            }
        }
    }

    /// Nothing when a benchmark that it needs has not run.
    std::optional<double> Evaluate(const Bound& bound) const
    {
        const std::optional<double> figure = Find(bound.benchmark, bound.counter);
        const std::optional<double> unit = bound.relativeTo.empty() ? 1 : Find(bound.relativeTo, bound.counter);
        return figure && unit ? std::optional(*figure / *unit) : std::nullopt;
    }

private:
    std::optional<double> Find(const std::string& benchmark, const std::string& counter) const
    {
        const auto found = figures.find({benchmark, counter});
        return found == figures.end() ? std::nullopt : std::optional(found->second);
    }

    std::map<std::pair<std::string, std::string>, double> figures;
};

}  // namespace

int RunBenchmarks(int argc, char** argv, std::span<const Bound> bounds)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return EXIT_FAILURE;
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool allHold = true;
    std::puts("");
    for (const Bound& bound : bounds) {
        if (const std::optional<double> figure = reporter.Evaluate(bound)) {
            const bool holds = *figure <= bound.most;
            std::printf("%-6s %7.2f <= %-4g %s: %s%s%s\n", holds ? "ok" : "BROKEN", *figure, bound.most,
                        bound.counter.c_str(), bound.benchmark.c_str(), bound.relativeTo.empty() ? "" : " against ",
                        bound.relativeTo.c_str());
            allHold &= holds;
        }
    }
    return allHold ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace Zuverida
