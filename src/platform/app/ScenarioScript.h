// Scenario scripts: one step a line, parsed and checked completely before anything runs.
#pragma once

#include "platform/core/Clock.h"

#include <optional>
#include <string>
#include <vector>

namespace moto {

struct ScenarioStep {
    int line = 0;
    std::string text;               ///< the line as written, for messages
    std::string verb;               ///< "wait", "tap", "expect field", "dump" ...
    std::vector<std::string> args;  ///< the words after the verb (quoted words keep their spaces)
};

/// The value and tolerance of "expect field TARGET NAME ~ VALUE [TOL]".
struct ScenarioApproximate {
    std::vector<double> value;  ///< one number, or a vector's parts
    double tolerance = 0.01;
};

class ScenarioScript {
public:
    /// Parses a script; on a malformed line returns nothing and sets `error` to "file:line: why".
    static std::optional<ScenarioScript> parse(const std::string& text, const std::string& label,
                                               std::string& error);
    static std::optional<ScenarioScript> load(const std::string& path, std::string& error);

    /// `finger` steps name fingers 0 to kFingers - 1, as many as a phone's screen follows.
    static constexpr int kFingers = 10;

    const std::vector<ScenarioStep>& steps() const { return steps_; }
    const std::string& label() const { return label_; }

    /// The words from index `from` joined by single spaces (the free text at the end of a step).
    static std::string rest(const ScenarioStep& step, std::size_t from);
    static std::string join(const std::vector<std::string>& words, std::size_t from = 0);
    static bool isComparison(const std::string& op);
    /// One number or a vector as scenarios write it: "2.5", "[1, 2, 3]", "(1, 2, 3)", "1,2,3" or
    /// "1 2 3"; nothing when any part is not a number.
    static std::optional<std::vector<double>> numbers(const std::string& text);
    /// The value and tolerance after "~"; a vector of more than one word needs its brackets, so the
    /// tolerance cannot be mistaken for its last part. On a malformed step sets `error`.
    static std::optional<ScenarioApproximate> approximate(const ScenarioStep& step, std::string& error);
    /// The local moment of a `clock` step: "2027-01-03" (midnight) or "2027-01-03 23:59[:30]", with
    /// its weekday; nothing for a date the calendar does not have or a time past 23:59:59.
    static std::optional<LocalDateTime> moment(const ScenarioStep& step);

private:
    std::string label_;
    std::vector<ScenarioStep> steps_;
};

}  // namespace moto
