// The routes file: "track N limit S" starts a track, each "point X Z SPEED [flags]" adds a way point.
#include "TrackRoute.h"

#include <fstream>
#include <sstream>

namespace moto {

// Reads the file one line at a time, with each point joining the track line most recently read.
// The first malformed line gives up the whole load, including tracks already parsed; a file with
// no track lines gives an empty list, not an error.
std::optional<std::vector<TrackRoute>> TrackRoute::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read (the build writes it from tools/scenes/routes.py)";
        return std::nullopt;
    }
    std::vector<TrackRoute> routes;
    std::string line;
    // Counting in the loop header keeps the number right across `continue`, so blank and comment
    // lines count too.
    for (int number = 1; std::getline(in, line); ++number) {
        const auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        std::istringstream words(line);
        std::string verb;
        // A blank line fails the extraction first, so `verb[0]` is looked at only when there is a
        // word.
        if (!(words >> verb) || verb[0] == '#') continue;
        if (verb == "track") {
            TrackRoute r;
            std::string limitWord;
            if (!(words >> r.track >> limitWord >> r.limit) || limitWord != "limit" || r.limit <= 0.0f)
                return fail("a track line is \"track N limit SECONDS\"");
            routes.push_back(r);
            continue;
        }
        if (verb != "point") return fail("unknown line \"" + verb + "\"");
        if (routes.empty()) return fail("a point before any track line");
        WayPoint p;
        // The file's Z goes into `at.y`. Speed 0 is accepted.
        if (!(words >> p.at.x >> p.at.y >> p.speed) || p.speed < 0.0f)
            return fail("a point is \"point X Z SPEED\"");
        std::string flag;
        // Flags combine in any order, and blind and wait also consume their arguments: "point 0
        // -20 30 nitro blind 12" sets speed 30, nitro and blind 12.
        while (words >> flag) {
            if (flag == "nitro") {
                p.nitro = true;
            } else if (flag == "air") {
                p.air = true;
            } else if (flag == "keep") {
                p.keep = true;
            } else if (flag == "blind") {
                if (!(words >> p.blind) || p.blind <= 0.0f) return fail("blind needs a length in metres");
            } else if (flag == "wait") {
                if (!(words >> p.waitFor >> p.waitHeight)) return fail("wait needs an object and a height");
            } else {
                return fail("unknown flag \"" + flag + "\"");
            }
        }
        routes.back().points.push_back(p);
    }
    return routes;
}

}  // namespace moto
