// A JSON object from outside text, read field by field into plain records; bad text is an error.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace moto {

/// Parsing refuses, with one error text, anything that is not a single JSON object within the
/// limits: invalid JSON, invalid UTF-8, nesting deeper than `maxDepth`, more than `maxBytes`.
class JsonRecord {
public:
    struct Limits {
        std::size_t maxBytes = 64 * 1024;
        int maxDepth = 32;
    };

    static std::optional<JsonRecord> parse(std::string_view text, std::string& error);
    static std::optional<JsonRecord> parse(std::string_view text, const Limits& limits, std::string& error);

    bool has(std::string_view name) const;
    /// The nested object `name`; none and an error text when it is missing or not an object.
    std::optional<JsonRecord> object(std::string_view name, std::string& error) const;
    /// Reads the text field `name` into `out`. A missing field leaves `out` as it was and is no
    /// error; a field that is not text (a number, null, an object) is one.
    bool readText(std::string_view name, std::string& out, std::string& error) const;

private:
    struct Impl;
    explicit JsonRecord(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

}  // namespace moto
