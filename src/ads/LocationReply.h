// The IP-location service's reply as a plain record, read from its JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moto {

/// Every value is text; only data.province and data.city take part in the shield's decision.
struct LocationReply {
    struct Data {
        std::string country;
        std::string province;
        std::string city;
        std::string ip;
        std::string server_time;
    };

    std::string code;
    Data data;

    /// None, with one error text, when the text is not a JSON object, has no "data" object, or a
    /// field of the record holds something other than text. Missing fields stay empty.
    static std::optional<LocationReply> parse(std::string_view text, std::string& error);
};

}  // namespace moto
