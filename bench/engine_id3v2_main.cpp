// The engine benchmark's main: runs every case and, for each case named
// X_ours, prints how many times faster it is than X_taglib and how many times
// slower than X_floor, the least work the same result needs, in wall time and
// in CPU time (with repetitions, of the medians).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        // A single run counts as it is; of repeated runs, the median.
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.iterations > 0 && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (single || median)
                times_[run.run_name.str()] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        printRatios("TagLib time / our time", "_taglib", false);
        printRatios("Our time / floor time", "_floor", true);
    }

private:
    struct Times {
        double wall = 0, cpu = 0;
    };

    void printRatios(const char *title, const char *suffix, bool oursOverOther) {
        std::printf("\n%s (wall, CPU):\n", title);
        for (const auto &[name, ours] : times_) {
            const size_t at = name.find("_ours");
            if (at == std::string::npos)
                continue;
            std::string other = name;
            other.replace(at, 5, suffix);
            const auto it = times_.find(other);
            if (it == times_.end())
                continue;
            const auto ratio = [&](double a, double b) { return a > 0 && b > 0 ? (oursOverOther ? a / b : b / a) : 0; };
            std::printf("  %-32s %6.2fx %6.2fx\n", name.substr(0, at).c_str(), ratio(ours.wall, it->second.wall),
                        ratio(ours.cpu, it->second.cpu));
        }
    }

    std::map<std::string, Times> times_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
