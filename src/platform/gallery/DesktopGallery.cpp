// Lists a folder's PNG and JPEG files; finds the user's pictures folder the way desktops set it.
#include "platform/gallery/DesktopGallery.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace moto {
namespace {

// Finds a folder of pictures and lists its PNG and JPEG files in an order people expect. The
// folder is settled once, at construction: the one given, else the one in the desktop's
// user-dirs.dirs, else Pictures under the home directory. Each listing reads the folder afresh,
// keeps regular files by their extension without regard to case, and sorts them with
// naturalLess(). File contents are not looked at here.
bool isPictureName(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

/// The value of XDG_PICTURES_DIR in user-dirs.dirs ("$HOME/Pictures"), or empty.
std::filesystem::path picturesFromUserDirs(const std::filesystem::path& configHome, const std::string& home) {
    std::ifstream in(configHome / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        // The key has to start the line, so commented or indented entries are passed over; the
        // first match decides, even when its value is empty.
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // No shell expands the file, so a leading $HOME is replaced here: "$HOME/Photos" with home
        // /home/me gives /home/me/Photos.
        if (value.starts_with("$HOME")) value = home + value.substr(5);
        return value.empty() ? std::filesystem::path() : std::filesystem::path(value);
    }
    return {};
}

}  // namespace

DesktopGallery::DesktopGallery(Engine& engine, std::filesystem::path folder)
    : Gallery(engine), folder_(folder.empty() ? defaultFolder() : std::move(folder)) {}

std::filesystem::path DesktopGallery::defaultFolder() {
    const char* home = std::getenv("HOME");
    // An empty variable counts as unset; without a home, paths start at the working directory.
    const std::string homeDir = home && *home ? home : ".";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path configHome =
        config && *config ? std::filesystem::path(config) : std::filesystem::path(homeDir) / ".config";
    std::filesystem::path found = picturesFromUserDirs(configHome, homeDir);
    return found.empty() ? std::filesystem::path(homeDir) / "Pictures" : found;
}

// A folder that cannot be opened gives a warning and an empty list; an error while stepping
// through it ends the list with what was found so far.
std::vector<std::filesystem::path> DesktopGallery::pictures() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec);
    if (ec) {
        Log::warn("gallery: the pictures folder ", folder_.string(), " cannot be listed (", ec.message(),
                  ")");
        return out;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) break;
        std::error_code typeError;
        if (it->is_regular_file(typeError) && isPictureName(it->path())) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return naturalLess(a.filename().string(), b.filename().string());
    });
    return out;
}

bool DesktopGallery::naturalLess(const std::string& a, const std::string& b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs are compared only when both names have one here; a digit against a letter
        // goes by byte value below.
        if (digit(a[i]) && digit(b[j])) {
            while (i + 1 < a.size() && a[i] == '0' && digit(a[i + 1])) ++i;
            while (j + 1 < b.size() && b[j] == '0' && digit(b[j + 1])) ++j;
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && digit(a[endA])) ++endA;
            while (endB < b.size() && digit(b[endB])) ++endB;
            // Without leading zeros the longer run is the larger number.
            if (endA - i != endB - j) return endA - i < endB - j;
            // Runs of equal length compare digit by digit, so no number is built and long runs
            // cannot overflow. For p2 and p10 the lengths 1 and 2 have already decided.
            if (const int c = a.compare(i, endA - i, b, j, endB - j); c != 0) return c < 0;
            i = endA;
            j = endB;
            continue;
        }
        const auto ca = static_cast<unsigned char>(lower(a[i]));
        const auto cb = static_cast<unsigned char>(lower(b[j]));
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // When one name runs out first, it sorts first.
    if (i < a.size() || j < b.size()) return j < b.size();
    return a < b;
}

}  // namespace moto
