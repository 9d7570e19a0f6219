// The IP-location service's reply as a plain record, read from its JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace moto {

/// Only data.province and data.city take part in the shield's decision, so only they are read:
/// "code", the other data fields and anything else the service adds are passed over unexamined,
/// whatever their type.
struct LocationReply {
    struct Data {
        std::string province;
        std::string city;
    };

    Data data;

    /// None, with one error text, when the text is not a JSON object, has no "data" object, or
    /// data.province or data.city holds something other than text. Missing fields stay empty.
    static std::optional<LocationReply> parse(std::string_view text, std::string& error);
};

}  // namespace moto
