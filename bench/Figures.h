// Headline figures of a benchmark program, printed as `figure NAME VALUE UNIT` after all runs.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace moto::bench {

/// Mean time per iteration in nanoseconds and the counters of each finished benchmark, by name.
struct Results {
    std::map<std::string, double> nanosPerIteration;
    std::map<std::string, std::map<std::string, double>> counters;

    double nanos(const std::string& benchmark) const;
    double counter(const std::string& benchmark, const std::string& name) const;
    /// Why a benchmark stopped without a result, by name (its SkipWithError text).
    std::map<std::string, std::string> errors;

    /// Set by a look-up of a benchmark that did not run (filtered out, or skipped with an error),
    /// with the reason.
    mutable bool missing = false;
    mutable std::string missingWhy;
};

/// Registers a figure computed from the results once every benchmark has run.
void figure(std::string name, std::string unit, std::function<double(const Results&)> compute);

/// Registers a figure that is a benchmark's time per iteration in microseconds.
void figureMicros(std::string name, const std::string& benchmark);

}  // namespace moto::bench
