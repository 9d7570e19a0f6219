// How a new player fares on each track: seeded rides of the rider bot with a human's limits (a
// reaction delay, steering in taps, a misjudged speed, a late brake now and then) on bike 0, in
// worker processes (the game keeps its ride state in globals, one ride to a process at a time).
//   bench_novice [--rides N] [--jobs J] [--track T] [--seed S] [--list]   (100 rides a track from seed 1
//   over six processes by default; --list: a line for each ride)
// prints `figure novice_finish_rate_track_N` (the share of rides that finish without a revival) and
// `figure novice_falls_per_ride_track_N` for each track.
#include "RiderBot.h"
#include "TrackRoute.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace moto;

struct Job {
    std::size_t route;
    std::uint32_t seed;
};

struct Outcome {
    int track = 0;
    std::uint32_t seed = 0;
    bool clean = false;  // finished without a fall
    int falls = 0;
    double seconds = 0.0;
    std::string why;
};

/// Rides its share of the jobs and writes one line per ride to `out`.
void work(const std::vector<TrackRoute>& routes, const std::vector<Job>& jobs, std::size_t first, std::size_t step,
          FILE* out) {
    for (std::size_t i = first; i < jobs.size(); i += step) {
        const TrackRoute& route = routes[jobs[i].route];
        HumanLimits human;
        human.seed = jobs[i].seed;
        const BotRide r = RiderBot::rideAsHuman(MOTO_ASSETS_DIR, route, 0, 1.0f / 60.0f, human);
        // One word for the end, for the reading side's scanf.
        std::string why = r.why.empty() ? "finished" : r.why;
        std::replace(why.begin(), why.end(), ' ', '_');
        std::string places;
        for (const glm::vec2& at : r.fallPlaces) {
            char place[48];
            std::snprintf(place, sizeof place, "%s(%.0f,%.0f)", places.empty() ? "" : ",", at.x, at.y);
            places += place;
        }
        std::fprintf(out, "%d %u %d %d %.2f %s %s\n", route.track, jobs[i].seed, r.finished && r.falls == 0 ? 1 : 0,
                     r.falls, r.seconds, why.c_str(), places.empty() ? "-" : places.c_str());
        std::fflush(out);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rides = 100, onlyTrack = 0;
    bool list = false;
    unsigned jobsWanted = std::min(6u, std::max(1u, std::thread::hardware_concurrency()));
    std::uint32_t seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rides" && i + 1 < argc) {
            rides = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--jobs" && i + 1 < argc) {
            jobsWanted = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (a == "--track" && i + 1 < argc) {
            onlyTrack = std::atoi(argv[++i]);
        } else if (a == "--list") {
            list = true;
        } else if (a == "--seed" && i + 1 < argc) {
            seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: %s [--rides N] [--jobs J] [--track T] [--seed S] [--list]\n", argv[0]);
            return 2;
        }
    }
    std::string error;
    const auto routes = TrackRoute::load(MOTO_ROUTES_FILE, error);
    if (!routes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::vector<Job> jobs;
    for (std::size_t r = 0; r < routes->size(); ++r) {
        if (onlyTrack && (*routes)[r].track != onlyTrack) continue;
        for (int k = 0; k < rides; ++k) jobs.push_back({r, seed + static_cast<std::uint32_t>(k)});
    }
    const std::size_t workers = std::min<std::size_t>(jobsWanted, jobs.size());
    std::vector<FILE*> pipes;
    std::vector<pid_t> children;
    for (std::size_t w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            std::perror("pipe");
            return 2;
        }
        std::fflush(stdout);
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("fork");
            return 2;
        }
        if (pid == 0) {
            close(fds[0]);
            FILE* out = fdopen(fds[1], "w");
            work(*routes, jobs, w, workers, out);
            std::fclose(out);
            std::_Exit(0);
        }
        close(fds[1]);
        pipes.push_back(fdopen(fds[0], "r"));
        children.push_back(pid);
    }
    std::map<int, std::vector<Outcome>> byTrack;
    for (FILE* in : pipes) {
        char why[64], places[256];
        Outcome o;
        int clean = 0;
        while (std::fscanf(in, "%d %u %d %d %lf %63s %255s", &o.track, &o.seed, &clean, &o.falls, &o.seconds, why,
                           places) == 7) {
            o.clean = clean != 0;
            if (list) std::printf("ride track %d seed %u falls %d %.1f s %s %s\n", o.track, o.seed, o.falls, o.seconds, why,
                                  places);
            o.why = why;
            std::replace(o.why.begin(), o.why.end(), '_', ' ');
            byTrack[o.track].push_back(o);
        }
        std::fclose(in);
    }
    int failedWorkers = 0;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWorkers;
    }
    std::printf("track  rides  clean  falls/ride  ends\n");
    for (const auto& [track, outcomes] : byTrack) {
        int clean = 0, falls = 0;
        std::map<std::string, int> ends;
        for (const Outcome& o : outcomes) {
            clean += o.clean ? 1 : 0;
            falls += o.falls;
            ++ends[o.falls > 0 && o.why == "finished" ? "finished after a revival" : o.why];
        }
        const double n = static_cast<double>(outcomes.size());
        std::string endText;
        for (const auto& [why, count] : ends) endText += (endText.empty() ? "" : ", ") + why + " " + std::to_string(count);
        std::printf("%5d  %5zu  %5d  %10.2f  %s\n", track, outcomes.size(), clean, falls / n, endText.c_str());
        std::printf("figure novice_finish_rate_track_%d %.4g share\n", track, clean / n);
        std::printf("figure novice_falls_per_ride_track_%d %.4g falls\n", track, falls / n);
    }
    if (failedWorkers) std::fprintf(stderr, "bench_novice: %d worker(s) did not end cleanly\n", failedWorkers);
    return failedWorkers ? 1 : 0;
}
