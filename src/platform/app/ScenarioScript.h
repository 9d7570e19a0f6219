// Scenario scripts: one step a line, parsed and checked completely before anything runs.
#pragma once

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

class ScenarioScript {
public:
    /// Parses a script; on a malformed line returns nothing and sets `error` to "file:line: why".
    static std::optional<ScenarioScript> parse(const std::string& text, const std::string& label,
                                               std::string& error);
    static std::optional<ScenarioScript> load(const std::string& path, std::string& error);

    const std::vector<ScenarioStep>& steps() const { return steps_; }
    const std::string& label() const { return label_; }

    /// The words from index `from` joined by single spaces (the free text at the end of a step).
    static std::string rest(const ScenarioStep& step, std::size_t from);
    static std::string join(const std::vector<std::string>& words, std::size_t from = 0);
    static bool isComparison(const std::string& op);

private:
    std::string label_;
    std::vector<ScenarioStep> steps_;
};

}  // namespace moto
