// Command-line parsing with CLI11: --help, the run options and the prefs command.
#include "platform/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace moto {

// Turns argv into an AppOptions record by binding each CLI11 option to a field, so parsing writes
// straight into the record and an option left out keeps that field's default. Checks attached to
// the options refuse bad values during the parse. The size text goes through one parser twice,
// first as a check and then to store the result. The prefs subcommands share fields and are
// reduced to one action name at the end.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The count must be exactly 3: the fourth conversion only catches trailing text, so "1280x720"
    // gives 3 while "1280x720p" gives 4 and is refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    constexpr int kMin = 200, kMax = 8192;
    if (w < kMin || w > kMax || h < kMin || h > kMax) return false;
    width = w;
    height = h;
    return true;
}

std::optional<int> parseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App app{
        "motostunt: a 3D motorbike stunt game.\n"
        "Exit codes: 0 passed, 1 an expectation failed (or the game could not run), 2 a bad script,\n"
        "scene or argument, found before anything runs.",
        "motostunt"};
    app.add_flag("--headless", o.headless,
                 "Run without a window or audio device, as fast as the machine allows");
    app.add_option("--dt", o.dt, "Seconds per frame when headless")->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--data-dir", o.dataDir,
                   "Folder of the preference store (default: the per-user data folder)");
    app.add_option("--assets", o.assetsDir,
                   "Folder or zip archive of the game's assets (default: found automatically)");
    app.add_option("--scene", o.scene, "Start in this scene: a build name, a build index or a .json file");
    app.add_option("--pictures-dir", o.picturesDir,
                   "Folder whose pictures the profile offers (default: the user's pictures folder)");
    app.add_option("--script", o.script, "Run this scenario script, then exit with its result")
        ->check(CLI::ExistingFile);
    // Declared outside the options because CLI11 keeps a reference to it until the parse below.
    std::string size;
    app.add_option(
           "--size", size,
           "Screen size WIDTHxHEIGHT in pixels: the window's, or the headless screen's (default 1280x720)")
        ->check([](const std::string& text) -> std::string {
            int w = 0, h = 0;
            return parseScreenSize(text, w, h) ? "" : "a size is WIDTHxHEIGHT, each 200 to 8192 pixels";
        });
    // Left empty when not given: runApplication takes any value here as a demand for that GL
    // alone, so a default would rule out the fallback.
    app.add_option("--gl", o.gl,
                   "The window's GL: desktop (OpenGL 3.3) or es (OpenGL ES 3.0, the phone's); "
                   "default: desktop, else es where only that is offered")
        ->check(CLI::IsMember({"desktop", "es"}));
    // Zero is allowed: the main loop then stops before its first tick.
    auto* frames =
        app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "Stop after this many seconds of game time")
        ->check(CLI::NonNegativeNumber)
        ->excludes(frames);
    auto* randomPlay = app.add_option("--random-play", o.randomPlaySeed,
                                      "Play by itself with random presses, keys, host messages and scene "
                                      "changes from this seed (headless soak runs)");
    app.add_option("--minutes", o.minutes, "Random play: stop after this many minutes of real time")
        ->check(CLI::PositiveNumber)
        ->needs(randomPlay);

    CLI::App* prefs = app.add_subcommand(
        "prefs", "Show or change the preference store (for testers); without an action it lists every key");
    prefs->add_option("--data-dir", o.dataDir, "Folder of the preference store");
    // At most one action per run, which lets get and set share prefsKey.
    prefs->require_subcommand(0, 1);
    prefs->add_subcommand("list", "Every key with its type and value");
    CLI::App* get = prefs->add_subcommand("get", "One key's value");
    get->add_option("key", o.prefsKey, "The key")->required();
    CLI::App* set = prefs->add_subcommand("set", "Set a key: prefs set int TotalCash 500");
    // Positionals fill in the order they are added, so "int TotalCash 500" becomes type, key,
    // value.
    set->add_option("type", o.prefsType, "int, float or string")
        ->required()
        ->check(CLI::IsMember({"int", "float", "string"}));
    set->add_option("key", o.prefsKey, "The key")->required();
    set->add_option("value", o.prefsValue, "The value")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help arrives here as an exception too. exit() prints the text and gives 0 for help;
        // CLI11's own error codes all become kExitBadInput.
        const int code = app.exit(e);
        return code == 0 ? kExitPassed : kExitBadInput;
    }
    // The option's check has already accepted this text, so the result needs no test.
    if (!size.empty()) parseScreenSize(size, o.width, o.height);
    if (prefs->parsed()) {
        o.prefsCommand = true;
        // Stands when prefs has no action; "prefs get TotalCash" replaces it with "get" below.
        o.prefsAction = "list";
        for (const char* action : {"list", "get", "set"}) {
            // get_subcommand throws for an unknown name, so this list must match the subcommands
            // added above.
            if (prefs->get_subcommand(action)->parsed()) o.prefsAction = action;
        }
    }
    return std::nullopt;
}

}  // namespace moto
