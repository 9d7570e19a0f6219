// JSON objects on nlohmann-json, with the depth checked before the parser sees the text.
#include "platform/net/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace moto {
namespace {

/// The deepest nesting of arrays and objects outside strings; stops counting past `limit`.
int nestingDepth(std::string_view text, int limit) {
    // A flat object counts as 1, and [{"a":"]"}] gives 2, since the bracket inside the string is
    // skipped.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            // One level past the limit already settles the caller's comparison, so the rest of the
            // text is not scanned.
            if (deepest > limit) return deepest;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // Stray closers must not take the depth below zero, or later openers would count too
            // low: }}}[[[ gives 3, not 0.
            --depth;
        }
    }
    return deepest;
}

std::string quoted(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

}  // namespace

// node points into the tree that document keeps alive, so a nested record stays usable after the
// record it came from is gone. The tree is const, which keeps node from being invalidated.
struct JsonRecord::Impl {
    std::shared_ptr<const nlohmann::json> document;
    const nlohmann::json* node = nullptr;
};

std::optional<JsonRecord> JsonRecord::parse(std::string_view text, std::string& error) {
    return parse(text, Limits{}, error);
}

std::optional<JsonRecord> JsonRecord::parse(std::string_view text, const Limits& limits, std::string& error) {
    // The size is tested first, which also bounds the work of the nesting scan.
    if (text.size() > limits.maxBytes) {
        error = "the text is longer than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    // The parser would nest as deep as the text does; refuse that before it starts.
    if (nestingDepth(text, limits.maxDepth) > limits.maxDepth) {
        error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    // The false turns exceptions off; a failed parse comes back as a discarded value instead.
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
    if (document->is_discarded()) {
        // The parser's message would quote the text; say what it is instead.
        error = "not valid JSON (or not valid UTF-8)";
        return std::nullopt;
    }
    if (!document->is_object()) {
        error = std::string("a JSON ") + document->type_name() + ", not an object";
        return std::nullopt;
    }
    auto impl = std::make_shared<Impl>();
    // Taken before the move below empties document; the tree itself stays where it is.
    impl->node = document.get();
    impl->document = std::move(document);
    return JsonRecord(std::move(impl));
}

bool JsonRecord::has(std::string_view name) const {
    return impl_->node->contains(name);
}

std::optional<JsonRecord> JsonRecord::object(std::string_view name, std::string& error) const {
    auto it = impl_->node->find(name);
    if (it == impl_->node->end()) {
        error = "no " + quoted(name) + " object";
        return std::nullopt;
    }
    if (!it->is_object()) {
        error = quoted(name) + " is a " + it->type_name() + ", not an object";
        return std::nullopt;
    }
    auto impl = std::make_shared<Impl>();
    // Shares the parent's tree instead of copying the nested object.
    impl->document = impl_->document;
    impl->node = &*it;
    return JsonRecord(std::move(impl));
}

bool JsonRecord::readText(std::string_view name, std::string& out, std::string& error) const {
    // node is an object in every record, as parse and object both check it, so find simply gives
    // end for a missing name.
    auto it = impl_->node->find(name);
    if (it == impl_->node->end()) return true;
    if (!it->is_string()) {
        error = quoted(name) + " is a " + it->type_name() + ", not text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace moto
