// Fuzzes the location service's reply parser: any text either fails with a reason or reads back the same.
#include "ads/AdManager1.h"
#include "ads/AndroidTool.h"
#include "ads/LocationReply.h"
#include "ads/RegionLookup.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace moto {
namespace {

// Aborting turns a broken rule into a crash, which makes libFuzzer save the input that caused it.
void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "location reply fuzz: %s\n", what);
    std::abort();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a byte such as 0xE5 would be negative and wrongly pass the u <
        // 0x20 test.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            // An escape takes six characters plus the terminating null.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes just the two fields that same() compares, so a field added to one belongs in the other
// too.
std::string written(const LocationReply& r) {
    return "{\"data\":{\"province\":" + quoted(r.data.province) + ",\"city\":" + quoted(r.data.city) + "}}";
}

bool same(const LocationReply& a, const LocationReply& b) {
    return a.data.province == b.data.province && a.data.city == b.data.city;
}

}  // namespace
}  // namespace moto

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace moto;
    static const bool quiet = [] {
        Log::silence();
        return true;
    }();
    (void)quiet;
    // Static, so the lists are copied out of temporary objects once, not on every input.
    static const std::vector<std::string> bridgeList = AndroidTool().PinBiAddress;
    static const std::vector<std::string> secondList = AdManager1().PinBiAddress;

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<LocationReply> reply = LocationReply::parse(text, error);
    require(reply.has_value() == error.empty(), "a refusal without a reason, or a reason with a record");
    // Checked before the early return so that refused texts are covered as well; the bound is 2080
    // bytes.
    require(RegionLookup::forLog(text).size() <= 512 * 4 + 32, "a log line longer than its limit");
    if (!reply) return 0;

    // What was read is what the text held: written out again, it reads back the same.
    std::string again;
    const std::optional<LocationReply> reread = LocationReply::parse(written(*reply), again);
    require(reread && same(*reply, *reread), "a record that does not read back the same");

    // For the exempt province the flag must come back as given, true or false; for others the call
    // only has to return.
    for (const auto* list : {&bridgeList, &secondList}) {
        for (bool flag : {false, true}) {
            const bool after = RegionLookup::decide(*list, reply->data, flag);
            if (reply->data.province == RegionLookup::exemptProvince)
                require(after == flag, "Guangdong changed the flag");
        }
    }
    return 0;
}
