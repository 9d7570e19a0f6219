// Reading a bike's handling file field by field, with the defaults for anything missing or wrong.
#include "platform/vehicles/BikeHandling.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace moto {
namespace {

using Json = nlohmann::json;

// Copies values out of a parsed object into fields that already hold their defaults. A missing key
// leaves the field alone silently; a value of the wrong kind also leaves it alone but logs one
// error line.
class Reader {
public:
    Reader(const Json& json, std::string file) : json_(json), file_(std::move(file)) {}

    void number(const char* key, float& out) const {
        const Json* v = find(key);
        if (!v) return;
        if (!isFinite(*v)) return wrong(key, "a number");
        out = v->get<float>();
    }
    void vector(const char* key, glm::vec3& out) const {
        const Json* v = find(key);
        if (!v) return;
        // The array check comes first because an object with three entries also has size 3. All
        // elements are checked before the assignment, so a vector is never half replaced.
        if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), isFinite))
            return wrong(key, "three numbers");
        out = glm::vec3((*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>());
    }
    void list(const char* key, std::vector<float>& out) const {
        const Json* v = find(key);
        if (!v) return;
        // An empty list counts as wrong, so a list read here keeps at least one entry.
        if (!v->is_array() || v->empty() || !std::all_of(v->begin(), v->end(), isFinite))
            return wrong(key, "a list of numbers");
        // The file's list replaces the default whole rather than entry by entry: three values in
        // the file leave three, even where the default has six.
        out.clear();
        for (const Json& e : *v) out.push_back(e.get<float>());
    }

private:
    // Finite as the float it is kept in: 1e39 is a fine double but an infinite float.
    static bool isFinite(const Json& e) {
        // The kind is tested first because get<double>() throws on a value such as a string.
        return e.is_number() && std::isfinite(static_cast<float>(e.get<double>()));
    }
    // The pointer leads into the parsed document and is null only for a missing key. A key written
    // with a JSON null is found, and then fails the kind checks.
    const Json* find(const char* key) const {
        auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }
    void wrong(const char* key, const char* want) const {
        Log::error("vehicles: ", file_, ": \"", key, "\" must be ", want, "; the default is kept");
    }

    // Held by reference, so the parsed document must outlive the reader.
    const Json& json_;
    std::string file_;
};

}  // namespace

BikeHandling loadBikeHandling(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser without line-ending translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("vehicles: cannot read the handling file ", file.string(),
                   "; the default handling is used");
        return {};
    }
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseBikeHandling(text, file.string());
}

BikeHandling loadBikeHandling(const AssetFiles& assets, const std::string& name) {
    // The name comes without folder or extension: "sport" becomes vehicles/sport.json.
    const std::string file = "vehicles/" + name + ".json";
    std::string error;
    const std::optional<std::string> text = assets.read(file, error);
    if (!text) {
        Log::error("vehicles: cannot read the handling file ", assets.describe(file), " (", error,
                   "); the default handling is used");
        return {};
    }
    return parseBikeHandling(*text, assets.describe(file));
}

BikeHandling parseBikeHandling(const std::string& text, const std::string& label) {
    BikeHandling h;
    // The false turns exceptions off, so broken text comes back as a discarded value that the next
    // check catches; the true lets the file contain comments.
    const Json json = Json::parse(text, nullptr, false, true);
    // Valid JSON of another kind, such as a top-level array, is turned down too. An empty object
    // passes and yields all defaults.
    if (json.is_discarded() || !json.is_object()) {
        Log::error("vehicles: ", label, " is not a JSON object; the default handling is used");
        return h;
    }
    const Reader r(json, label);
    // Each key is spelled like its field. Keys not asked for here are ignored without a message,
    // so a misspelt one simply leaves the default.
    r.number("mass", h.mass);
    r.vector("frontWheel", h.frontWheel);
    r.vector("rearWheel", h.rearWheel);
    r.number("wheelRadius", h.wheelRadius);
    r.number("suspensionTravel", h.suspensionTravel);
    r.number("springRate", h.springRate);
    r.number("damperRate", h.damperRate);
    r.number("bumpStopRate", h.bumpStopRate);
    r.number("engineForce", h.engineForce);
    r.list("gearForce", h.gearForce);
    r.list("gearSpeeds", h.gearSpeeds);
    r.number("limitForwardSpeed", h.limitForwardSpeed);
    r.number("reverseForce", h.reverseForce);
    r.number("reverseSpeed", h.reverseSpeed);
    r.number("brakeForce", h.brakeForce);
    r.number("handBrakeForce", h.handBrakeForce);
    r.number("nitroForce", h.nitroForce);
    r.number("rollingResistance", h.rollingResistance);
    r.number("airDrag", h.airDrag);
    r.number("downforce", h.downforce);
    r.number("lateralGrip", h.lateralGrip);
    r.number("friction", h.friction);
    r.number("maxSteerAngle", h.maxSteerAngle);
    r.number("highSpeedSteerAngle", h.highSpeedSteerAngle);
    r.number("steerSpeed", h.steerSpeed);
    r.number("maxLean", h.maxLean);
    r.number("leanStiffness", h.leanStiffness);
    r.number("leanDamping", h.leanDamping);
    r.number("airRollStiffness", h.airRollStiffness);
    r.number("airPitchAlign", h.airPitchAlign);
    r.number("airPitchDamping", h.airPitchDamping);
    r.number("yawDamping", h.yawDamping);
    r.number("wheelieTorque", h.wheelieTorque);
    r.number("wheelieMaxAngle", h.wheelieMaxAngle);
    r.number("wheelieMaxSpeed", h.wheelieMaxSpeed);
    r.number("wheelieThrottle", h.wheelieThrottle);
    // Range checks run after reading, on the final values, and so also cover defaults the file did
    // not touch.
    if (h.mass <= 0.0f) {
        Log::error("vehicles: ", label, ": \"mass\" must be above 0; the default is kept");
        // Taken from a fresh struct, so the default number is written only in the header.
        h.mass = BikeHandling{}.mass;
    }
    // The two are reset as a pair even when one was fine: a radius of 0.4 with a travel of 0 ends
    // as 0.33 and 0.3.
    if (h.wheelRadius <= 0.0f || h.suspensionTravel <= 0.0f) {
        Log::error("vehicles: ", label,
                   ": the wheel radius and suspension travel must be above 0; the defaults are kept");
        h.wheelRadius = BikeHandling{}.wheelRadius;
        h.suspensionTravel = BikeHandling{}.suspensionTravel;
    }
    return h;
}

}  // namespace moto
