// Tokenising and checking scenario lines; every argument is validated here, not halfway through a run.
#include "platform/app/ScenarioScript.h"

#include "platform/input/Input.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace moto {
namespace {

// Splits one line at whitespace and appends the words to `out`. A quote counts only where a word
// starts: `"a b"` is one word, while `a"b` keeps its quote as an ordinary character. An empty pair
// of quotes still gives a word, so an empty text can be passed as an argument. On failure `out`
// keeps the words read so far.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash inside quotes takes the next character as it stands, so `\"` puts a
                // quote in the text and `\n` is just the letter n.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    word += line[i++];
                }
            }
            // The scan ran off the end of the line, so a quoted text cannot span lines.
            if (!closed) {
                error = "a quoted text is not closed";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        out.push_back(word);
    }
    return true;
}

bool isNumber(const std::string& s) {
    // strtod leaves `end` on the terminator for an empty text too, so without this line "" would
    // pass as a number.
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so "3px" is refused. strtod also reads "inf" and "nan",
    // which isfinite turns down; callers can compare the value without thinking of NaN.
    return *end == '\0' && errno == 0 && std::isfinite(v);
}

bool isInt(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    // Read as 64 bits and then held to the 32-bit range: 2147483648 parses here but is refused
    // below. That is what lets callers use atoi on a text that passed.
    const long long v = std::strtoll(s.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
}

// ---- the app's life cycle and its GL context ----

/// Why an `app`, `gl` or `expect audio|store` step is malformed; nothing when it is sound, and
/// nothing either for a step of another kind (`known` then stays false).
std::string checkLifeCycle(const ScenarioStep& s, bool& known) {
    const auto& a = s.args;
    // An empty result means either "sound" or "not mine", and only `known` tells them apart. It is
    // set up front for the branches that return, and cleared at the end when none of them matched.
    known = true;
    if (s.verb == "app") {
        if (a.size() == 1 &&
            (a[0] == "background" || a[0] == "foreground" || a[0] == "low-memory" || a[0] == "terminate"))
            return {};
        return "app needs background, foreground, low-memory or terminate";
    }
    if (s.verb == "gl") return a.size() == 1 && a[0] == "lose-context" ? "" : "gl needs lose-context";
    if (s.verb == "expect" && !a.empty() && a[0] == "audio")
        return a.size() == 2 && (a[1] == "paused" || a[1] == "running")
                   ? ""
                   : "expect audio needs paused or running";
    if (s.verb == "expect" && !a.empty() && a[0] == "store")
        return a.size() == 2 && a[1] == "saved" ? "" : "expect store needs saved";
    known = false;
    return {};
}

// ---- fingers on the screen ----

/// "finger down ID X Y", "finger down ID TARGET", "finger move ID X Y", "finger move ID TARGET",
/// "finger up ID"; why the step is malformed, or nothing.
std::string checkFinger(const std::vector<std::string>& a) {
    const std::string usage = "finger needs down ID X Y, down ID TARGET, move ID X Y, move ID TARGET or up ID";
    if (a.size() < 2 || (a[0] != "down" && a[0] != "move" && a[0] != "up")) return usage;
    // isInt comes first, because atoi would read a word such as "abc" as 0, a valid id.
    if (!isInt(a[1]) || std::atoi(a[1].c_str()) < 0 || std::atoi(a[1].c_str()) >= ScenarioScript::kFingers)
        return "a finger's id is a whole number 0 to " + std::to_string(ScenarioScript::kFingers - 1);
    if (a[0] == "up") return a.size() == 2 ? "" : usage;
    // Three words are the TARGET form, whatever the third one looks like: `down 0 100` names a
    // target "100", not half of a position.
    if (a.size() == 3) return {};
    if (a.size() != 4) return usage;
    return isNumber(a[2]) && isNumber(a[3]) ? "" : "a finger's place is two numbers of screen pixels";
}

// Checks one step; returns why it is malformed, or nothing.
std::string check(const ScenarioStep& s) {
    bool lifeCycle = false;
    // Must run before the verbs below: their `expect` branch does not know `audio` or `store` and
    // would call them unknown expectations. The test is on `lifeCycle`, not on `why`, since a
    // sound step comes back with an empty text.
    if (std::string why = checkLifeCycle(s, lifeCycle); lifeCycle) return why;
    const auto& a = s.args;
    // Both bounds are inclusive. `drag` with two arguments reports that it takes 3, `clock` with
    // none that it takes 1 to 2. The branches below call this before they index `a`, which is what
    // keeps a[0], a[1] and a[2] in range.
    const auto count = [&](std::size_t lo, std::size_t hi) -> std::string {
        if (a.size() < lo || a.size() > hi) {
            return "\"" + s.verb + "\" takes " +
                   (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                   " argument(s)";
        }
        return {};
    };
    const std::string& v = s.verb;
    if (v == "wait") {
        if (auto e = count(1, 1); !e.empty()) return e;
        // The one word allowed in place of a number, so it has to be let through before the number
        // test.
        if (a[0] == "pictures") return {};
        if (!isNumber(a[0]) || std::strtod(a[0].c_str(), nullptr) < 0)
            return "wait needs seconds (0 or more) or \"pictures\"";
        return {};
    }
    if (v == "frames") {
        if (auto e = count(1, 1); !e.empty()) return e;
        if (!isInt(a[0]) || std::atoi(a[0].c_str()) < 0) return "frames needs a count (0 or more)";
        return {};
    }
    if (v == "tap" || v == "hold" || v == "release" || v == "screenshot") return count(1, 1);
    if (v == "back") return count(0, 0);
    if (v == "finger") return checkFinger(a);
    if (v == "drag") {
        if (auto e = count(3, 3); !e.empty()) return e;
        if (!isNumber(a[1]) || !isNumber(a[2])) return "drag needs a target and two numbers of pixels";
        return {};
    }
    if (v == "key") {
        if (auto e = count(2, 2); !e.empty()) return e;
        if (a[0] != "down" && a[0] != "up" && a[0] != "press") return "key needs down, up or press";
        return {};
    }
    if (v == "pad") {
        if (a.empty()) return "pad needs plug, unplug, down, up, press or axis";
        if (a[0] == "plug" || a[0] == "unplug") return count(1, 1);
        if (a[0] == "down" || a[0] == "up" || a[0] == "press") {
            if (auto e = count(2, 2); !e.empty()) return e;
            // Input's own name table decides, so a misspelt button stops the script at parsing and
            // not at the step that presses it.
            return Input::padButtonNamed(a[1]) ? "" : "\"" + a[1] + "\" is not a gamepad button";
        }
        if (a[0] == "axis") {
            if (auto e = count(3, 3); !e.empty()) return e;
            if (!Input::padAxisNamed(a[1])) return "\"" + a[1] + "\" is not a gamepad axis";
            return isNumber(a[2]) ? "" : "pad axis needs a number";
        }
        return "pad needs plug, unplug, down, up, press or axis";
    }
    if (v == "clock") {
        if (auto e = count(1, 2); !e.empty()) return e;
        // The date is parsed only to see whether it can be; the result is dropped. The rules for
        // dates therefore live in moment() alone.
        return ScenarioScript::moment(s) ? ""
                                         : "clock needs a local date YYYY-MM-DD and maybe a time HH:MM[:SS]";
    }
    if (v == "call") return count(2, 1000);
    // The value's type is the field's, known only once the scene is loaded.
    if (v == "set") return a.size() >= 3 ? "" : "set needs a target, a field and a value";
    if (v == "host") return count(1, 1000);
    if (v == "drop") return count(1, 1000);
    if (v == "set-pref") {
        if (a.size() < 3) return "set-pref needs a type, a key and a value";
        if (a[0] == "int") return a.size() == 3 && isInt(a[2]) ? "" : "set-pref int needs a 32-bit integer";
        if (a[0] == "float") return a.size() == 3 && isNumber(a[2]) ? "" : "set-pref float needs a number";
        // Unlike int and float, a string may run over several words without quotes.
        if (a[0] == "string") return {};
        return "set-pref needs int, float or string";
    }
    if (v == "dump") {
        if (auto e = count(1, 1); !e.empty()) return e;
        if (a[0] != "prefs" && a[0] != "scene" && a[0] != "host-calls")
            return "dump needs prefs, scene or host-calls";
        return {};
    }
    if (v == "expect") {
        if (a.empty()) return "expect needs what to check";
        const std::string& what = a[0];
        if (what == "pref") return a.size() >= 3 ? "" : "expect pref needs a key and a value (or missing)";
        if (what == "active") {
            if (a.size() != 3 || (a[2] != "true" && a[2] != "false"))
                return "expect active needs a target and true or false";
            return {};
        }
        if (what == "field") {
            // a[0] is the word `field` itself, so the target is a[1], the field a[2], the
            // comparison a[3], and the value starts at a[4].
            if (a.size() < 5) return "expect field needs a target, a field, a comparison and a value";
            // Handled apart from the other comparisons because isComparison() does not list `~`,
            // and because its value and tolerance can be checked without knowing the field's type.
            if (a[3] == "~") {
                std::string why;
                return ScenarioScript::approximate(s, why) ? "" : why;
            }
            if (!ScenarioScript::isComparison(a[3]))
                return "unknown comparison \"" + a[3] + "\" (= != < <= > >= ~)";
            return {};
        }
        if (what == "scene") return a.size() == 2 ? "" : "expect scene needs a scene name";
        if (what == "reachable") return a.size() == 2 ? "" : "expect reachable needs a target";
        if (what == "text") return a.size() >= 2 ? "" : "expect text needs a target and a text";
        if (what == "host-call") return a.size() >= 2 ? "" : "expect host-call needs a method";
        if (what == "mouse-actions") {
            return a.size() == 2 && isInt(a[1]) && std::atoi(a[1].c_str()) >= 0
                       ? ""
                       : "expect mouse-actions needs a count (0 or more)";
        }
        return "unknown expectation \"" + what + "\"";
    }
    return "unknown step \"" + v + "\"";
}

}  // namespace

std::optional<LocalDateTime> ScenarioScript::moment(const ScenarioStep& step) {
    // Reads exactly `length` digits from position `at`: "07" goes 0, then 0 * 10 + 7 = 7. Signs
    // and blanks are refused, so the result is never negative, and at most four digits are asked
    // for, so it cannot overflow.
    const auto field = [](const std::string& text, std::size_t at, std::size_t length, int& out) {
        if (at + length > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + length; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    if (step.args.empty()) return std::nullopt;
    const std::string& date = step.args[0];
    LocalDateTime m;
    // The length is tested first, which makes date[4] and date[7] safe to read. Leading zeros are
    // required: "2024-2-29" has nine characters and is refused.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || !field(date, 0, 4, m.year) ||
        !field(date, 5, 2, m.month) || !field(date, 8, 2, m.day)) {
        return std::nullopt;
    }
    // The month has to be in range before the two dates below are built from it. The day gets only
    // its lower bound here, as the upper one depends on month and year.
    if (m.year < 1970 || m.month < 1 || m.month > 12 || m.day < 1) return std::nullopt;
    // The last day of the month is the day before the first of the next.
    LocalDateTime next{m.month == 12 ? m.year + 1 : m.year, m.month == 12 ? 1 : m.month + 1, 1};
    LocalDateTime first{m.year, m.month, 1};
    // For February 2024 the difference between 1 March and 1 February is 29, so day 29 passes and
    // day 30 does not. December is measured against 1 January of the next year.
    if (m.day > next.dayNumber() - first.dayNumber()) return std::nullopt;
    if (step.args.size() > 1) {
        const std::string& t = step.args[1];
        // Only HH:MM (5 characters) and HH:MM:SS (8) are possible, and knowing that makes t[2]
        // and, for the longer form, t[5] readable.
        if ((t.size() != 5 && t.size() != 8) || t[2] != ':' || !field(t, 0, 2, m.hour) ||
            !field(t, 3, 2, m.minute))
            return std::nullopt;
        if (t.size() == 8 && (t[5] != ':' || !field(t, 6, 2, m.second))) return std::nullopt;
        if (m.hour > 23 || m.minute > 59 || m.second > 59) return std::nullopt;
    }
    // 1 January 1970 was a Thursday.
    m.weekday = (m.dayNumber() % 7 + 4) % 7;
    // Weekdays count from Sunday as 0: day 0 gives 4, Thursday, and 4 January 1970, day 3, gives
    // (3 + 4) % 7 = 0, Sunday.
    return m;
}

bool ScenarioScript::isComparison(const std::string& op) {
    static const std::set<std::string> ops = {"=", "!=", "<", "<=", ">", ">="};
    return ops.count(op) > 0;
}

// Reads one number or a vector, with or without brackets; a plain number comes back as a list of
// one. A list that is returned has at least one entry.
std::optional<std::vector<double>> ScenarioScript::numbers(const std::string& text) {
    std::string inner = text;
    const auto trim = [](std::string& t) {
        const auto first = t.find_first_not_of(" \t");
        // A blank text is handled apart, since substr would throw if given npos as its start.
        t = first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(" \t") - first + 1);
    };
    trim(inner);
    if (!inner.empty() && (inner.front() == '[' || inner.front() == '(')) {
        const char close = inner.front() == '[' ? ']' : ')';
        if (inner.size() < 2 || inner.back() != close) return std::nullopt;
        inner = inner.substr(1, inner.size() - 2);
    }
    // Commas separate the parts when there are any, so "1, 2" is two parts, not three.
    const char sep = inner.find(',') != std::string::npos ? ',' : ' ';
    std::vector<double> out;
    std::stringstream in(inner);
    for (std::string part; std::getline(in, part, sep);) {
        trim(part);
        // Splitting at spaces yields an empty part for each extra blank, and those are skipped.
        // With commas an empty part is a missing number: "1,,2" goes on to isNumber and is
        // refused.
        if (part.empty() && sep == ' ') continue;
        if (!isNumber(part)) return std::nullopt;
        out.push_back(std::strtod(part.c_str(), nullptr));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// Finds where the value ends and whether a tolerance follows. Each empty result comes with a text
// in `error`, which check() passes on as the reason the step is malformed.
std::optional<ScenarioApproximate> ScenarioScript::approximate(const ScenarioStep& step, std::string& error) {
    const std::vector<std::string>& a = step.args;  // field TARGET NAME ~ VALUE... [TOL]
    if (a.size() < 5) {
        error = "~ needs a value";
        return std::nullopt;
    }
    // Without brackets the value is a single word, so `~ 1 2` means 1 with tolerance 2, and `~ 1 2
    // 3` is refused below for having too many words.
    std::size_t end = 5;  // one past the value's last word
    if (a[4].starts_with("[") || a[4].starts_with("(")) {
        const char close = a[4].front() == '[' ? ']' : ')';
        // An unquoted [1, 2, 3] arrives as the words "[1,", "2," and "3]" in a[4] to a[6]. The
        // search starts at the opening word itself, because "[1,2,3]" closes in the same word. In
        // the first case `end` becomes 7, where a tolerance would stand.
        end = 4;
        while (end < a.size() && !a[end].ends_with(close)) ++end;
        if (end == a.size()) {
            error = "the vector after ~ is not closed";
            return std::nullopt;
        }
        ++end;
    }
    std::string text;
    // Puts the words back together with single spaces, so numbers() sees the vector as one text
    // again.
    for (std::size_t i = 4; i < end; ++i) text += (i > 4 ? " " : "") + a[i];
    std::optional<std::vector<double>> value = numbers(text);
    if (!value) {
        error = "~ needs a number or a vector in brackets like [1, 2, 3], not \"" + text + "\"";
        return std::nullopt;
    }
    if (end + 1 < a.size()) {
        error = "~ takes a value and at most one tolerance";
        return std::nullopt;
    }
    ScenarioApproximate out;
    out.value = std::move(*value);
    // With no word left, the tolerance stays at the default of ScenarioApproximate.
    if (end < a.size()) {
        if (!isNumber(a[end]) || std::strtod(a[end].c_str(), nullptr) < 0) {
            error = "the tolerance \"" + a[end] + "\" is not a number (0 or more)";
            return std::nullopt;
        }
        out.tolerance = std::strtod(a[end].c_str(), nullptr);
    }
    return out;
}

std::string ScenarioScript::rest(const ScenarioStep& step, std::size_t from) {
    return join(step.args, from);
}

// Words are joined by one space each, whatever stood between them in the script; blanks survive
// only inside a quoted word. A `from` past the end gives an empty text.
std::string ScenarioScript::join(const std::vector<std::string>& words, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

// All or nothing: the first malformed line ends the parse with "label:line: reason", and no
// partial script is returned.
std::optional<ScenarioScript> ScenarioScript::parse(const std::string& text, const std::string& label,
                                                    std::string& error) {
    ScenarioScript script;
    script.label_ = label;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        // getline cuts at the line feed only. For a file with Windows line ends the carriage
        // return would otherwise stay in `step.text`.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        std::string why;
        if (!tokenize(line, words, why)) {
            error = label + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        // Only a first word starting with # makes a comment; further along the line it is part of
        // an argument.
        if (words.empty() || words[0].starts_with("#")) continue;
        ScenarioStep step;
        step.line = number;
        step.text = line;
        step.verb = words[0];
        // The verb is left out, so args[0] is the first word after it, which is what the indices
        // in check(), moment() and approximate() rely on.
        step.args.assign(words.begin() + 1, words.end());
        if (std::string why2 = check(step); !why2.empty()) {
            error = label + ":" + std::to_string(number) + ": " + why2;
            return std::nullopt;
        }
        script.steps_.push_back(std::move(step));
    }
    return script;
}

std::optional<ScenarioScript> ScenarioScript::load(const std::string& path, std::string& error) {
    // Binary mode hands over the bytes unchanged on every platform; parse() deals with line ends
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The path serves as the label, so a malformed line is reported as path:line. An empty file is
    // no error and gives a script without steps.
    return parse(text.str(), path, error);
}

}  // namespace moto
