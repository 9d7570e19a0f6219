// Start-up checks first (exit 2 before anything runs), then the store, the first scene and the loop.
#include "platform/app/Application.h"

#include "platform/adsdk/DesktopAdSdk.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/AppBackend.h"
#include "platform/app/AppOptions.h"
#include "platform/app/DesktopBackend.h"
#include "platform/app/PrefsCommand.h"
#include "platform/app/RandomPlay.h"
#include "platform/app/ScenarioRunner.h"
#include "platform/app/StopSignals.h"
#include "platform/app/StoreModule.h"
#include "platform/assets/AssetFiles.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/DeferredAudioDevice.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/gallery/DesktopGallery.h"
#include "platform/gallery/PictureLoader.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/Host.h"
#include "platform/host/HostChannel.h"
#include "platform/host/HostTypes.h"
#include "platform/input/Input.h"
#include "platform/net/HttpClient.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/TexturePrefetch.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace moto {
namespace {

// Asks Linux's /proc for the running binary, so the answer does not depend on the working
// directory. If the link cannot be read the path is empty, and findAssets() then probes a relative
// "assets" folder.
std::filesystem::path executableDir() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

/// --assets, then $MOTO_ASSETS, then an assets folder or assets.zip beside the binary, then the
/// source tree's folder. A folder or a zip archive either way.
std::filesystem::path findAssets(const AppOptions& o) {
    if (!o.assetsDir.empty()) return o.assetsDir;
    if (const char* env = std::getenv("MOTO_ASSETS"); env && *env) return env;
    const std::filesystem::path beside = executableDir() / "assets";
    std::error_code ec;
    if (std::filesystem::exists(beside / "scenes" / "build.json", ec)) return beside;
    if (std::filesystem::is_regular_file(executableDir() / "assets.zip", ec))
        return executableDir() / "assets.zip";
    return MOTO_DEFAULT_ASSETS;
}

/// Turns --scene into something the scene manager loads: a build name or a .json path.
std::optional<std::string> sceneToLoad(const AppOptions& o, const SceneManager& scenes, std::string& error) {
    const auto& list = scenes.buildList();
    if (o.scene.empty()) {
        if (list.empty()) {
            error = "the build list is empty";
            return std::nullopt;
        }
        return list.front();
    }
    if (o.scene.ends_with(".json")) return o.scene;
    // All digits means a build index, so "2" in a list of three gives the last scene and "3" is an
    // error, while "2b" is looked up as a name.
    if (!o.scene.empty() && std::all_of(o.scene.begin(), o.scene.end(), ::isdigit)) {
        const std::size_t index = std::stoul(o.scene);
        if (index >= list.size()) {
            error = "no scene with build index " + o.scene + " (the build list has " +
                    std::to_string(list.size()) + ")";
            return std::nullopt;
        }
        return list[index];
    }
    if (scenes.buildIndexOf(o.scene) < 0) {
        error = "no scene named \"" + o.scene + "\" in the build list";
        return std::nullopt;
    }
    return o.scene;
}

/// The host's call log as the scenario runner reads it.
class HostCalls final : public ScenarioHost {
public:
    explicit HostCalls(Host& host) : host_(host) {}
    // Returns copies, so the result outlives a later clearCalls(). Without a channel the log reads
    // as empty, and the two methods below do nothing.
    std::vector<HostCall> calls() const override {
        std::vector<HostCall> out;
        if (const HostChannel* c = host_.channel()) {
            for (const HostCallRecord& r : c->callLog().calls()) out.push_back({r.method, r.args});
        }
        return out;
    }
    void clearCalls() override {
        if (HostChannel* c = host_.channel()) c->callLog().clear();
    }
    void sendToGame(const std::string& object, const std::string& operation,
                    const std::string& text) override {
        if (HostChannel* c = host_.channel()) c->queueMessage(object, operation, text);
    }

private:
    Host& host_;
};

/// Taps, holds and releases as a finger would make them, and pictures of the window.
class UiDriver final : public ScenarioUi {
public:
    explicit UiDriver(EventSystem& events) : events_(events) {}
    std::string tap(GameObject& target) override { return events_.tap(target); }
    std::string hold(GameObject& target) override { return events_.hold(target); }
    std::string release(GameObject& target) override { return events_.release(target); }
    std::string drag(GameObject& target, glm::vec2 by) override { return events_.drag(target, by); }
    std::string pointOn(GameObject& target, glm::vec2& point) override {
        return events_.pointOn(target, point);
    }
    std::string screenshot(const std::string& file) override {
        if (!takeScreenshot) return "screenshot needs a window: run without --headless";
        return takeScreenshot(file);
    }
    std::string reachable(GameObject& root) override {
        std::string out;
        const auto visit = [&](auto& self, GameObject& o) -> void {
            if (!o.activeInHierarchy()) return;
            if (auto* control = o.getComponent<Selectable>(); control && control->enabled()) {
                if (std::string why = events_.reachable(o); !why.empty())
                    out += (out.empty() ? "" : "\n  ") + why;
            }
            for (GameObject* child : o.children()) self(self, *child);
        };
        visit(visit, root);
        return out;
    }
    std::function<std::string(const std::string&)> takeScreenshot;

private:
    EventSystem& events_;
};

/// The sprites of the interface's images in these objects and their children that are switched on,
/// without repeats.
std::vector<std::string> shownPictures(const std::vector<GameObject*>& roots) {
    std::vector<std::string> out;
    const auto visit = [&](auto& self, const GameObject& o) -> void {
        if (!o.activeSelf()) return;
        for (const Image* image : o.getComponents<Image>()) {
            if (std::find(out.begin(), out.end(), image->sprite) == out.end()) out.push_back(image->sprite);
        }
        for (const GameObject* child : o.children()) self(self, *child);
    };
    for (const GameObject* root : roots) visit(visit, *root);
    return out;
}

void registerPlatformTypes(Registry& registry) {
    registerAnimTypes(registry);
    registerAudioTypes(registry);
    registerHostTypes(registry);
    registerPhysicsTypes(registry);
    registerRenderTypes(registry);
    registerUiTypes(registry);
    registerVehicleTypes(registry);
}

}  // namespace

int runApplication(int argc, char** argv, const GameSetup& setup) {
    AppOptions options;
    if (auto code = parseCommandLine(argc, argv, options)) return *code;
    if (options.prefsCommand) return runPrefsCommand(options, std::cout, std::cerr);
    StopSignals::install();

    registerPlatformTypes(Registry::global());
    if (setup.registerTypes) setup.registerTypes(Registry::global());
    std::string assetsError;
    std::shared_ptr<const AssetFiles> assets = AssetFiles::open(findAssets(options), assetsError);
    if (!assets) {
        std::cerr << "motostunt: " << assetsError << "\n";
        return kExitBadInput;
    }
    // Said once, since an archive beside the binary wins over the source tree's folder.
    Log::info("assets from ", assets->origin());
    FontLibrary::shared().setAssets(assets);
    Engine engine(assets);
    // The window reports its own size once it is open; a headless run keeps this one.
    engine.screen().setSize(options.width, options.height);
    Input input(engine);
    PhysicsWorld physics(engine);
    // Headless runs record what they would have played, so scenarios can check sounds.
    std::unique_ptr<AudioDevice> device;
    if (options.headless) device = std::make_unique<RecordingAudioDevice>();
    // In a window the sound opens once the first frame is drawn: loading the mixer and opening
    // the output would hold up the first picture, which plays nothing.
    if (!device) {
        device = std::make_unique<DeferredAudioDevice>([] { SdlAudioDevice::loadLibrary(); },
                                                       [] { return SdlAudioDevice::open(); });
    }
    AudioSystem audio(engine, std::move(device));
    Host host(engine, std::make_unique<DesktopHost>(DesktopHostSettings::fromEnvironment()));
    HostCalls hostCalls(host);
    HttpClient http(engine);
    UiSystem ui(engine);
    EventSystem events(engine);
    DesktopGallery gallery(engine, options.picturesDir);
    PictureLoader pictures(engine);
    UiDriver uiDriver(events);
    AnimationSystem animation(engine);
    // Banners show as labelled placeholders, headless too, so scenarios can see them.
    DesktopAdSdk adSdk;
    AdSdk::setCurrent(&adSdk);
    const std::unique_ptr<AdSdk, void (*)(AdSdk*)> uninstallSdk(&adSdk,
                                                                [](AdSdk*) { AdSdk::setCurrent(nullptr); });

    // Everything that can be wrong with the input is found before anything runs.
    if (SceneLoadResult list = engine.scenes().readBuildList(); !list.ok) {
        std::cerr << "motostunt: " << list.error << "\n";
        return kExitBadInput;
    }
    std::string error;
    const std::optional<std::string> scene = sceneToLoad(options, engine.scenes(), error);
    if (!scene) {
        std::cerr << "motostunt: " << error << "\n";
        return kExitBadInput;
    }
    // A window's first frame draws the first scene's pictures: they decode on a thread of their
    // own while the window and GL start.
    std::vector<std::string> firstPictures;
    const auto collectPictures = [&](const std::vector<GameObject*>& roots) {
        if (!options.headless) firstPictures = shownPictures(roots);
    };
    if (SceneLoadResult check = engine.scenes().validate(*scene, collectPictures); !check.ok) {
        std::cerr << "motostunt: " << check.error << "\n";
        return kExitBadInput;
    }
    std::optional<TexturePrefetch> prefetch;
    const std::unique_ptr<Engine, void (*)(Engine*)> forgetPrefetch(
        &engine, [](Engine* e) { e->setService<TexturePrefetch>(nullptr); });
    std::optional<ScenarioScript> script;
    if (!options.script.empty()) {
        script = ScenarioScript::load(options.script, error);
        if (!script) {
            std::cerr << "motostunt: " << error << "\n";
            return kExitBadInput;
        }
    }

    PreferenceStore store;
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? PreferenceStore::defaultDataDir() : std::filesystem::path(options.dataDir);
    // Whatever it finds, the store says so in its one log line and the game plays on: a second
    // copy of the game on the first one's values, writing nothing, so neither overwrites the
    // other's progress; a store without room on its disk keeps the changes until there is.
    store.open(dataDir);
    PreferenceStore::setShared(&store);
    StoreModule storeModule(store);
    engine.addModule(storeModule);

    // The window comes before the first scene, so its cameras and lights find the renderer.
    std::unique_ptr<DesktopBackend> window;
    if (!options.headless) {
        WindowSettings settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.openGlEs = options.gl == "es";
        settings.onlyThatGl = !options.gl.empty();
        settings.videoStarted = [&] {
            if (firstPictures.empty()) return;
            prefetch.emplace(assets, std::move(firstPictures));
            engine.setService<TexturePrefetch>(&*prefetch);
        };
        window = DesktopBackend::create(engine, settings, error);
        if (!window) {
            std::cerr << "motostunt: " << error << "\n";
            return kExitFailed;
        }
        Renderer& renderer = window->renderer();
        renderer.addOverlay(ui, 0);
        if (OverlayPass* hostOverlay = host.channel()->overlayPass()) renderer.addOverlay(*hostOverlay, 1000);
        uiDriver.takeScreenshot = [&renderer](const std::string& file) -> std::string {
            return renderer.screenshot(file) ? "" : "the screenshot " + file + " could not be written";
        };
    }
    HeadlessBackend headless(options.dt);
    AppBackend& backend = window ? static_cast<AppBackend&>(*window) : headless;

    int exitCode = kExitPassed;
    if (SceneLoadResult loaded = engine.scenes().loadNow(*scene); !loaded.ok) {
        std::cerr << "motostunt: " << loaded.error << "\n";
        exitCode = kExitBadInput;
    } else if (script) {
        ScenarioRunner runner(engine, input, store, options.dt);
        runner.setHost(&hostCalls);
        runner.setUi(&uiDriver);
        if (window) {
            runner.setContextReplacer([&window]() -> std::string {
                std::string why;
                return window->replaceContext(why) ? "" : "the GL context could not be made again: " + why;
            });
            runner.setFingerSink(
                [&window](int id, glm::vec2 point, TouchPhase phase) { window->pushFinger(id, point, phase); });
        }
        runner.setFrameStep([&](float dt) {
            if (StopSignals::received() || !backend.pumpEvents(engine)) return false;
            engine.tick(dt);
            backend.present(engine);
            return true;
        });
        const ScenarioResult result = runner.run(*script, std::cout, std::cerr);
        exitCode = result == ScenarioResult::Stopped ? kExitFailed : static_cast<int>(result);
    } else {
        std::optional<RandomPlay> player;
        if (options.randomPlaySeed) {
            player.emplace(engine, input, events, host.channel(), store, dataDir, *options.randomPlaySeed,
                           options.minutes);
        }
        for (long frame = 0; !StopSignals::received() && !engine.quitRequested(); ++frame) {
            if (options.frames && frame >= *options.frames) break;
            if (options.seconds && engine.time().time() + 1e-9 >= *options.seconds) break;
            if (player && player->finished()) break;
            if (!backend.pumpEvents(engine)) break;
            if (player) player->beforeFrame();
            engine.tick(backend.frameDelta());
            backend.present(engine);
            if (player) player->afterFrame();
            // bench/cold-start times the start up to this line.
            if (frame == 0 && window) Log::info("first frame drawn");
        }
        if (player && !player->finish()) exitCode = kExitFailed;
    }

    // A run ended by a signal says so in its exit code, as the shell's own convention has it; the
    // shutdown below is the same as for any other stop, so a ride in progress is kept.
    if (const int signal = StopSignals::received()) {
        Log::info("stopped by ", signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "a signal");
        exitCode = 128 + signal;
    }
    engine.shutdown();
    store.commitFrame();
    engine.removeModule(storeModule);
    PreferenceStore::setShared(nullptr);
    return exitCode;
}

}  // namespace moto
