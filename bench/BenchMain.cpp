// The main of every benchmark program: runs the benchmarks, then prints their headline figures.
#include "Figures.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace moto::bench {
namespace {

struct FigureDef {
    std::string name;
    std::string unit;
    std::function<double(const Results&)> compute;
};

// A function-local static, so the list is constructed on first use. The bench files register their
// figures from static initialisers, whose order across files is unspecified; a namespace-scope
// vector might not exist yet when they run.
std::vector<FigureDef>& figures() {
    static std::vector<FigureDef> list;
    return list;
}

// Keeps the console output and also collects each run for the figures.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // No colour: its escape codes would run into the figure lines that tools grep for.
    explicit CollectingReporter(Results& results) : ConsoleReporter(OO_Tabular), results_(results) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates (mean, median, stddev) under
            // the same run name; storing them would overwrite the measured time with, say, a
            // deviation. Of several repetitions the last one stays.
            if (run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.run_name.str();
            if (run.error_occurred) {
                results_.errors[name] = run.error_message;
                continue;
            }
            // The adjusted time is per iteration but in the benchmark's own unit, so it is brought
            // back to nanoseconds: 2.5 at kMillisecond is stored as 2500000, which figureMicros()
            // prints as 2500 us.
            results_.nanosPerIteration[name] = run.GetAdjustedRealTime() * multiplier(run.time_unit) / 1.0;
            for (const auto& [key, counter] : run.counters) results_.counters[name][key] = counter.value;
        }
    }

private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1.0;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1.0;
    }
    // Owned by main, which must keep it alive as long as the reporter.
    Results& results_;
};

}  // namespace

namespace {

// Keeps only the first failed look-up of a figure, since later ones often follow from it. It can
// write through a const Results because both fields are mutable.
void noteMissing(const Results& r, const std::string& benchmark, const std::string& what) {
    if (r.missing) return;
    r.missing = true;
    auto error = r.errors.find(benchmark);
    r.missingWhy = error != r.errors.end() ? benchmark + " stopped: " + error->second
                                           : "no " + what + " from " + benchmark + " (it did not run)";
}

}  // namespace

// The 0.0 for an unknown name is only a placeholder: main checks `missing` and drops the value.
double Results::nanos(const std::string& benchmark) const {
    auto it = nanosPerIteration.find(benchmark);
    if (it == nanosPerIteration.end()) {
        noteMissing(*this, benchmark, "time");
        return 0.0;
    }
    return it->second;
}

double Results::counter(const std::string& benchmark, const std::string& name) const {
    auto it = counters.find(benchmark);
    // The default-constructed iterator is never compared: the test below short-circuits when the
    // benchmark itself is absent.
    auto c = it == counters.end() ? std::map<std::string, double>::const_iterator() : it->second.find(name);
    if (it == counters.end() || c == it->second.end()) {
        noteMissing(*this, benchmark, name);
        return 0.0;
    }
    return c->second;
}

void figure(std::string name, std::string unit, std::function<double(const Results&)> compute) {
    figures().push_back({std::move(name), std::move(unit), std::move(compute)});
}

void figureMicros(std::string name, const std::string& benchmark) {
    // Captures the name by value, as the lambda runs from main long after the argument is gone.
    figure(std::move(name), "us", [benchmark](const Results& r) { return r.nanos(benchmark) / 1e3; });
}

}  // namespace moto::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    moto::bench::Results results;
    moto::bench::CollectingReporter reporter(results);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A figure whose benchmark did not run is named as missing rather than printed as a zero.
    for (const auto& f : moto::bench::figures()) {
        // One Results serves all figures, so a miss left set would suppress every figure after it.
        results.missing = false;
        results.missingWhy.clear();
        const double value = f.compute(results);
        if (results.missing) {
            std::printf("no figure %s: %s\n", f.name.c_str(), results.missingWhy.c_str());
        } else {
            // Four significant digits: 16.6667 prints as 16.67, and 123456 as 1.235e+05.
            std::printf("figure %s %.4g %s\n", f.name.c_str(), value, f.unit.c_str());
        }
    }
    return 0;
}
