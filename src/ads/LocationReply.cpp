// Reads the location reply field by field through the JSON record reader.
#include "ads/LocationReply.h"

#include "platform/net/JsonRecord.h"

namespace moto {

std::optional<LocationReply> LocationReply::parse(std::string_view text, std::string& error) {
    std::optional<JsonRecord> root = JsonRecord::parse(text, error);
    if (!root) return std::nullopt;
    std::optional<JsonRecord> data = root->object("data", error);
    if (!data) return std::nullopt;
    LocationReply reply;
    for (auto [name, field] :
         {std::pair{"province", &reply.data.province}, std::pair{"city", &reply.data.city}}) {
        if (!data->readText(name, *field, error)) {
            error = "data." + error;
            return std::nullopt;
        }
    }
    return reply;
}

}  // namespace moto
