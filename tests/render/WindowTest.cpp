// The renderer in a real window under Xvfb: what each camera draws, the demo scene's screenshot,
// overlays, missing textures, the colour grade, the sun's shadow on both GL kinds, the quality
// levels, the window's events reaching Input, opening URLs.
#include "platform/app/DesktopBackend.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/UrlOpener.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTypes.h"
#include "render/XvfbDisplay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <set>

namespace moto::test {
namespace {

// Opens windows on an X server through DesktopBackend, draws scenes in them and reads the pixels
// back, mostly at points that a camera's worldToScreenPoint() gives for an object. The fixture
// builds engine, input and backend in that order and takes them down in reverse. frames() runs the
// game loop of events, tick and present, and capture() fetches a picture for comparison. Tests
// that need another size or kind of GL replace the window first and build their objects
// afterwards. Events are pushed into SDL's queue and reach Input through the same loop. The last
// test stands outside the fixture, because its window must fail to open.
const std::string kAssets = std::string(MOTO_SOURCE_DIR) + "/assets";

using Rgb = glm::ivec3;

/// A picture read back from the window, rows from the top.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    /// At a point with the origin at the bottom left, like screen points.
    Rgb at(glm::vec2 p) const {
        // A point outside the picture reads the nearest border pixel instead of memory beyond the
        // array. The frame must not be empty.
        const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
        // Turns the height over: in a picture of 360 rows, y 0 is row 359 and y 359 is row 0.
        const int y = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
        const std::uint8_t* px = &rgba[static_cast<std::size_t>(y * width + x) * 4];
        return {px[0], px[1], px[2]};
    }
};

// The tolerance is inclusive and holds for each channel by itself, not for their sum.
bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

/// Empty when the pictures have the same size and every channel is within `tolerance`; else where not.
std::string differences(const Frame& a, const Frame& b, int tolerance) {
    if (a.width != b.width || a.height != b.height) return "the sizes differ";
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        // Alpha is compared like the colours, so one pixel can add up to four to the count.
        if (std::abs(a.rgba[i] - b.rgba[i]) <= tolerance) continue;
        // The place is noted for the first difference alone. In a picture 640 wide, byte 5124
        // belongs to pixel 1281, which is x 1 in row 2.
        if (count++ == 0) {
            const std::size_t px = i / 4;
            first = " first at x " + std::to_string(px % static_cast<std::size_t>(a.width)) + ", row " +
                    std::to_string(px / static_cast<std::size_t>(a.width)) + " from the top";
        }
    }
    return count ? std::to_string(count) + " channels differ;" + first : "";
}

std::string show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

class WindowTest : public testing::Test {
protected:
    void SetUp() override {
        MOTO_REQUIRE_XVFB();
        registerRenderTypes(Registry::global());
        registerUiTypes(Registry::global());  // the demo scene has an interface panel
        registerAudioTypes(Registry::global());
        engine = std::make_unique<Engine>(kAssets);
        input = std::make_unique<Input>(*engine);
        WindowSettings window;
        window.title = "render test";
        window.width = 640;
        window.height = 360;
        // Without waiting for the display's refresh the frames run as fast as they can; game time
        // comes from the fixed tick anyway.
        window.vsync = false;
        std::string error;
        backend = DesktopBackend::create(*engine, window, error);
        ASSERT_NE(backend, nullptr) << error;
        // Opening the window is what gives the engine its screen size. Many points in the tests
        // are written for 640 by 360, so another size stops the test here.
        ASSERT_EQ(engine->screen().width(), 640);
        ASSERT_EQ(engine->screen().height(), 360);
    }

    // This also runs when SetUp() stopped half way, where reset() on an empty pointer does
    // nothing. The backend and the input were made from the engine, so the engine goes last.
    void TearDown() override {
        backend.reset();
        input.reset();
        engine.reset();
    }

    /// A fresh engine in a new window of that size and GL; the error text when it did not open.
    std::string reopen(int width, int height, bool es, bool onlyThatGl = false) {
        backend.reset();
        input.reset();
        engine.reset();
        engine = std::make_unique<Engine>(kAssets);
        input = std::make_unique<Input>(*engine);
        WindowSettings window;
        window.width = width;
        window.height = height;
        window.vsync = false;
        window.openGlEs = es;
        window.onlyThatGl = onlyThatGl;
        std::string error;
        backend = DesktopBackend::create(*engine, window, error);
        return error;
    }

    // Events are pumped before the tick, so whatever a test has pushed is seen by the very next
    // frame, and present() then shows what that tick made.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend->pumpEvents(*engine);
            engine->tick(0.02f);
            backend->present(*engine);
        }
    }

    // The picture is drawn from the state as it is now: tests switch a light or a grade and
    // capture at once, with no frame between.
    Frame capture() {
        Frame f;
        f.rgba = backend->renderer().capture(f.width, f.height);
        return f;
    }

    // Unlit, so the pixels carry the colour as given and tests can compare them without reckoning
    // with lights.
    Material& flatMaterial(GameObject& on, glm::vec4 color) {
        Material* m = on.addComponent<Material>();
        m->setShader(MaterialShader::Unlit);
        m->color = color;
        return *m;
    }

    // The order matters for destruction as well: members go in reverse, so the backend and the
    // input end before the engine they refer to.
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Input> input;
    std::unique_ptr<DesktopBackend> backend;
};

/// Draws one quad in a fixed colour and texture.
struct QuadPass : OverlayPass {
    // Left, bottom, width and height in window pixels, with the origin at the bottom left.
    glm::vec4 rect;
    glm::vec4 color;
    // 0 draws the plain colour with no picture.
    TextureId texture = 0;
    void drawOverlay(OverlayCanvas& canvas) override {
        canvas.drawQuad({glm::vec2(rect.x, rect.y), glm::vec2(rect.x + rect.z, rect.y),
                         glm::vec2(rect.x + rect.z, rect.y + rect.w), glm::vec2(rect.x, rect.y + rect.w)},
                        {0, 0, 1, 1}, texture, color);
    }
};

// Both cameras stand in the same place and have both boxes in view, so the culling masks alone
// decide which box appears in which half.
TEST_F(WindowTest, TheUiCameraDrawsOnlyTheUiLayerAndTheOtherCameraNotIt) {
    const int ui = GameObject::layerFromName("UI");
    auto camera = [&](const char* name, glm::vec4 rect, int mask, float depth) {
        GameObject& o = engine->createObject(name);
        o.transform().setPosition({0, 0, 6});
        Camera* c = o.addComponent<Camera>();
        c->rect = rect;
        // The two masks passed below are complements. If the UI layer were number 5, one would be
        // 1 << 5 = 32 and the other would hold all bits but that one.
        c->cullingMask = mask;
        c->depth = depth;
        c->clearFlags = CameraClear::SolidColor;
        c->backgroundColor = {0, 0, 0, 1};
        return c;
    };
    // Side by side, so each half of the window shows what one camera drew.
    Camera* world = camera("World Camera", {0, 0, 0.5f, 1}, ~(1 << ui), 0);
    Camera* hud = camera("UI Camera", {0.5f, 0, 0.5f, 1}, 1 << ui, 1);
    hud->gameObject().setLayer(ui);
    auto box = [&](const char* name, glm::vec3 at, glm::vec4 color, int layer) {
        GameObject& o = engine->createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(at);
        o.addComponent<MeshRenderer>()->setMesh("box");
        flatMaterial(o, color);
    };
    box("Scenery", {-1, 0, 0}, {0, 1, 0, 1}, 0);
    box("Panel", {1, 0, 0}, {1, 0, 0, 1}, ui);
    frames(1);
    const Frame f = capture();
    // Each camera is asked about both boxes. The points are window points that take the camera's
    // rect into account, so the same box lands in the left half for one camera and in the right
    // half for the other.
    const glm::vec2 sceneryInWorld(world->worldToScreenPoint({-1, 0, 0}));
    const glm::vec2 panelInWorld(world->worldToScreenPoint({1, 0, 0}));
    const glm::vec2 sceneryInHud(hud->worldToScreenPoint({-1, 0, 0}));
    const glm::vec2 panelInHud(hud->worldToScreenPoint({1, 0, 0}));
    EXPECT_TRUE(near(f.at(sceneryInWorld), {0, 255, 0}));
    EXPECT_TRUE(near(f.at(panelInWorld), {0, 0, 0})) << "the world camera drew the UI layer";
    EXPECT_TRUE(near(f.at(panelInHud), {255, 0, 0}));
    EXPECT_TRUE(near(f.at(sceneryInHud), {0, 0, 0})) << "the UI camera drew another layer";
    // Two clears are not draws: one box per camera.
    EXPECT_EQ(backend->renderer().stats().cameras, 2);
    EXPECT_EQ(backend->renderer().stats().drawCalls, 2);
    // A box has six faces of two triangles, so 2 * 12 = 24. A box drawn by both cameras would add
    // 12 more.
    EXPECT_EQ(backend->renderer().stats().triangles, 24);
}

TEST_F(WindowTest, TheDemoSceneShowsAPictureWithTheOverlayOnTop) {
    const SceneLoadResult loaded = engine->scenes().loadNow(kAssets + "/scenes/demo.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    frames(10);
    QuadPass pass;
    pass.rect = {40, 30, 120, 60};
    pass.color = {0, 0, 1, 1};
    // The pass is a local object that the renderer calls by reference, so it must be removed
    // before it goes out of scope.
    backend->renderer().addOverlay(pass);
    const Frame f = capture();
    backend->renderer().removeOverlay(pass);

    std::set<int> colours;
    // Looks at one pixel in seven, which is still more than 32000 samples of a 640 by 360 picture.
    for (std::size_t i = 0; i < f.rgba.size(); i += 4 * 7) {
        // Packs the three channels into one number, so the set counts distinct colours.
        colours.insert(f.rgba[i] << 16 | f.rgba[i + 1] << 8 | f.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u) << "the picture is (nearly) one flat colour";
    // The rectangle covers x 40 to 160 and y 30 to 90: two points lie just inside opposite
    // corners, and one is in the middle.
    for (glm::vec2 p : {glm::vec2(41, 31), glm::vec2(100, 60), glm::vec2(158, 88)}) {
        EXPECT_TRUE(near(f.at(p), {0, 0, 255}, 2)) << "overlay missing at " << p.x << "," << p.y;
    }
    // Ten pixels beyond the right edge. The wide tolerance makes this stricter, as even a colour
    // close to the overlay's counts as spilled.
    EXPECT_FALSE(near(f.at({170, 60}), {0, 0, 255}, 40)) << "the overlay spilled out of its rectangle";
    const RenderStats stats = backend->renderer().stats();
    EXPECT_EQ(stats.cameras, 2);
    // Lower bounds rather than exact counts, so the scene can gain objects without breaking the
    // test.
    EXPECT_GE(stats.drawCalls, 8);
    EXPECT_GT(stats.triangles, 1000);

    // The process id keeps test runs at the same time from writing to one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(backend->renderer().screenshot(file));
    std::string error;
    const auto png = loadImage(file, error);
    // Removed before the assertion, so a picture that fails to load leaves no file behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width, 640);
    EXPECT_EQ(png->height, 360);
}

/// Many small quads of one texture, then one wide quad cut in half by a clip rectangle.
struct GridPass : OverlayPass {
    void drawOverlay(OverlayCanvas& canvas) override {
        for (int i = 0; i < 100; ++i) {
            // Squares 10 wide stand 20 apart from (10, 150) on. The first covers x 10 to 20, so x
            // 15 is green and x 25 falls in the gap.
            const glm::vec2 at(10.0f + static_cast<float>(i % 10) * 20.0f,
                               150.0f + static_cast<float>(i / 10) * 20.0f);
            canvas.drawQuad({at, at + glm::vec2(10, 0), at + glm::vec2(10, 10), at + glm::vec2(0, 10)},
                            {0, 0, 1, 1}, 0, {0, 1, 0, 1});
        }
        // The wide quad runs from x 250 to 450, so both its ends are cut off. Both clips are
        // popped again, which leaves the canvas as it was found.
        canvas.pushClip({300, 0, 100, 360});
        canvas.pushClip({0, 0, 350, 100});  // nested clips narrow: only x 300..350 stays
        canvas.drawQuad({glm::vec2(250, 20), glm::vec2(450, 20), glm::vec2(450, 80), glm::vec2(250, 80)},
                        {0, 0, 1, 1}, 0, {0, 0, 1, 1});
        canvas.popClip();
        canvas.popClip();
    }
};

TEST_F(WindowTest, OverlayQuadsAreBatchedAndClipped) {
    GridPass pass;
    backend->renderer().addOverlay(pass);
    const Frame f = capture();
    backend->renderer().removeOverlay(pass);
    // No camera: the window is cleared and only the overlay draws, one call per run of quads.
    EXPECT_EQ(backend->renderer().stats().drawCalls, 2);
    // The hundred small quads are 200 triangles in one call, and the clipped quad adds 2 in
    // another: clipping does not change the number of triangles sent.
    EXPECT_EQ(backend->renderer().stats().triangles, 202);
    EXPECT_TRUE(near(f.at({15, 155}), {0, 255, 0}, 2));
    EXPECT_TRUE(near(f.at({25, 155}), {0, 0, 0}, 2));
    EXPECT_TRUE(near(f.at({325, 50}), {0, 0, 255}, 2));
    // 280 is left of both clips and 420 right of both. 360 lies inside the outer clip but beyond
    // the inner one, so it shows that nested clips are intersected.
    for (glm::vec2 outside : {glm::vec2(280, 50), glm::vec2(360, 50), glm::vec2(420, 50)}) {
        EXPECT_TRUE(near(f.at(outside), {0, 0, 0}, 2)) << "drawn outside the clip at " << outside.x;
    }
}

TEST_F(WindowTest, AMissingTextureIsOneErrorAndAVisiblePlaceholder) {
    GameObject& camObject = engine->createObject("Camera");
    camObject.transform().setPosition({0, 0, 3});
    camObject.addComponent<Camera>()->clearFlags = CameraClear::SolidColor;
    GameObject& box = engine->createObject("Box");
    box.addComponent<MeshRenderer>()->setMesh("box:x=2,y=2,z=0.1");
    flatMaterial(box, {1, 1, 1, 1}).texture = "textures/no-such-picture.png";

    // Begins before anything is drawn or loaded, so it holds the errors of both missing files.
    LogCapture log;
    OverlayCanvas& canvas = backend->renderer().canvas();
    // A failed load still gives a usable id. It is remembered by path, so the second call returns
    // the same id and logs nothing new.
    const TextureId missing = canvas.loadTexture("textures/also-missing.png");
    EXPECT_NE(missing, 0u);
    EXPECT_EQ(canvas.loadTexture("textures/also-missing.png"), missing);
    EXPECT_GT(canvas.textureSize(missing).x, 0);
    QuadPass pass;
    pass.rect = {400, 200, 128, 128};
    pass.color = {1, 1, 1, 1};
    pass.texture = missing;
    backend->renderer().addOverlay(pass);
    frames(3);
    const Frame f = capture();
    backend->renderer().removeOverlay(pass);
    EXPECT_EQ(log.count(LogLevel::Error), 2) << log.all();  // one per missing file, not per frame or use
    EXPECT_TRUE(log.contains("no-such-picture.png"));
    EXPECT_TRUE(log.contains("also-missing.png"));

    // Samples every fourth pixel both ways: 32 * 32 = 1024 points in the overlay's 128 by 128
    // square, 20 * 20 = 400 in the patch over the box. The limits are far lower, so the
    // placeholder need not be magenta throughout.
    auto magentaIn = [&](glm::vec4 r) {
        int count = 0;
        for (float y = r.y; y < r.y + r.w; y += 4) {
            for (float x = r.x; x < r.x + r.z; x += 4) count += near(f.at({x, y}), {255, 0, 255}, 30);
        }
        return count;
    };
    EXPECT_GT(magentaIn(pass.rect), 100) << "the overlay placeholder is not visible";
    const glm::vec2 centre(engine->findObjectOfType<Camera>()->worldToScreenPoint({0, 0, 0}));
    EXPECT_GT(magentaIn({centre.x - 40, centre.y - 40, 80, 80}), 50)
        << "the material placeholder is not visible";
}

TEST_F(WindowTest, WindowEventsReachInputWithTheOriginAtTheBottomLeft) {
    frames(2);  // the server's own pointer and window events come first
    // The pushed key and mouse events carry this window's id, as real ones from the window would.
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window;
    key.key.keysym.sym = SDLK_w;
    push(key);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window;
    motion.motion.x = 10;
    motion.motion.y = 0;
    push(motion);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 77;
    // Finger positions are fractions of the window, measured from the top left, while mouse
    // positions are pixels.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.25f;
    push(finger);
    frames(1);
    EXPECT_TRUE(input->getKeyDown("W"));
    // The topmost of 360 pixel rows, y 0 in SDL, is y 359 counted from the bottom.
    EXPECT_EQ(input->mousePosition(), glm::vec2(10, 359));
    ASSERT_EQ(input->touchCount(), 1);
    // SDL's finger id 77 is replaced by the game's own number, counted from 0.
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    // 0.25 * 640 = 160 across, and 0.25 * 360 = 90 down from the top leaves 270 from the bottom.
    EXPECT_EQ(input->touches()[0].position, glm::vec2(160, 270));
    EXPECT_EQ(input->touches()[0].phase, TouchPhase::Began);

    // A minimised window stops the game clock; restoring it lets it run again.
    SDL_Event minimise{};
    minimise.type = SDL_WINDOWEVENT;
    minimise.window.windowID = window;
    minimise.window.event = SDL_WINDOWEVENT_MINIMIZED;
    push(minimise);
    backend->pumpEvents(*engine);
    // Real time passes before the question, so a delta of zero comes from the minimised window and
    // not from two calls too close together.
    SDL_Delay(5);
    EXPECT_TRUE(backend->minimized());
    EXPECT_EQ(backend->frameDelta(), 0.0f);
    SDL_Event restore = minimise;
    restore.window.event = SDL_WINDOWEVENT_RESTORED;
    push(restore);
    backend->pumpEvents(*engine);
    SDL_Delay(5);
    // Time passes here as well, so that there is something to measure once the window is restored.
    EXPECT_GT(backend->frameDelta(), 0.0f);
}

TEST_F(WindowTest, FingersAloneDriveTheGameEachAsItsOwnPointerAndNoMouseComesOfThem) {
    // Turns touches into pointer presses. The fixture makes no such system, so this test brings
    // its own.
    EventSystem events(*engine);
    frames(2);  // the server's own pointer and window events come first
    // SDL is told not to copy touches into mouse events (nor the mouse into touches) ...
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_TRUE));
    EXPECT_FALSE(SDL_GetHintBoolean(SDL_HINT_MOUSE_TOUCH_EVENTS, SDL_TRUE));
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 3;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = window;
        push(e);
    };
    // ... and a copy that comes anyway (an SDL that ignores the hint) is not taken for a mouse.
    auto mouseCopy = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // The id SDL gives to mouse events it makes out of touches, by which they can be told from
        // a real mouse.
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.windowID = window;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
    };
    const glm::vec2 mouseBefore = input->mousePosition();

    // Two thumbs down in one frame: gas on the right, steering on the left.
    finger(SDL_FINGERDOWN, 900, 0.9f, 0.8f);
    // The copy lies where the finger does: 0.9 * 640 = 576 and 0.8 * 360 = 288. If it were taken
    // for a mouse, button 0 would be down and the mouse would have moved.
    mouseCopy(SDL_MOUSEBUTTONDOWN, 576, 288);
    finger(SDL_FINGERDOWN, 901, 0.1f, 0.75f);
    frames(1);
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->touches()[0].fingerId, 0);
    EXPECT_EQ(input->touches()[1].fingerId, 1);
    // 0.1 * 640 = 64, and 0.75 * 360 = 270 from the top is 90 from the bottom.
    EXPECT_EQ(input->touches()[1].position, glm::vec2(64, 90));
    EXPECT_TRUE(events.isPressed(0));
    EXPECT_TRUE(events.isPressed(1));
    EXPECT_FALSE(input->mouseButton(0));
    // The two fingers press as pointers 0 and 1, and the mouse has a pointer id of its own that
    // must stay unpressed.
    EXPECT_FALSE(events.isPressed(PointerEvent::kMouse));

    // The steering thumb slides and lifts; the gas thumb stays down and keeps its press.
    finger(SDL_FINGERMOTION, 901, 0.15f, 0.75f);
    frames(1);
    EXPECT_EQ(input->touches()[1].phase, TouchPhase::Moved);
    finger(SDL_FINGERUP, 901, 0.15f, 0.75f);
    mouseCopy(SDL_MOUSEBUTTONUP, 96, 288);
    frames(1);
    // The lifted thumb releases its own press and leaves the other's alone.
    EXPECT_FALSE(events.isPressed(1));
    EXPECT_TRUE(events.isPressed(0));
    // A new finger takes the lowest free id, as a phone's does.
    finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f);
    frames(1);
    ASSERT_EQ(input->touchCount(), 2);
    // Id 0 is still held by finger 900 and 1 came free when 901 lifted, so SDL's finger 902
    // becomes 1 and not 2.
    EXPECT_EQ(input->touches()[1].fingerId, 1);
    EXPECT_TRUE(events.isPressed(1));
    finger(SDL_FINGERUP, 900, 0.9f, 0.8f);
    finger(SDL_FINGERUP, 902, 0.5f, 0.5f);
    frames(2);
    EXPECT_EQ(input->touchCount(), 0);
    EXPECT_FALSE(events.isPressed(0));
    EXPECT_FALSE(events.isPressed(1));
    EXPECT_FALSE(input->mouseButton(0));
    EXPECT_EQ(input->mousePosition(), mouseBefore) << "a finger moved the mouse";
}

TEST_F(WindowTest, ThePhoneEndingTheAppEndsTheRunAsClosingTheWindowDoes) {
    frames(2);
    // pumpEvents() returns true while the run goes on; this is the state the two ending events are
    // measured against.
    EXPECT_TRUE(backend->pumpEvents(*engine));
    for (const SDL_EventType type : {SDL_QUIT, SDL_APP_TERMINATING}) {
        SCOPED_TRACE(type);
        SDL_Event end{};
        end.type = type;
        ASSERT_EQ(SDL_PushEvent(&end), 1) << SDL_GetError();
        EXPECT_FALSE(backend->pumpEvents(*engine));
        EXPECT_TRUE(backend->pumpEvents(*engine)) << "the event ends one run, it is not kept";
    }
}

TEST_F(WindowTest, TheSameShadersRunOnOpenGlEs) {
    // Only the window is replaced. The engine stays, and its objects are made after the new window
    // is open.
    backend.reset();
    WindowSettings window;
    window.width = 320;
    window.height = 200;
    window.vsync = false;
    window.openGlEs = true;
    std::string error;
    backend = DesktopBackend::create(*engine, window, error);
    ASSERT_NE(backend, nullptr) << error;
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    // Asks SDL which kind of context was made. Without this, a desktop context would pass the rest
    // and show nothing about OpenGL ES.
    ASSERT_EQ(profile, SDL_GL_CONTEXT_PROFILE_ES);
    GameObject& cam = engine->createObject("Camera");
    cam.transform().setPosition({0, 0, 3});
    cam.addComponent<Camera>();
    GameObject& box = engine->createObject("Box");
    box.addComponent<MeshRenderer>()->setMesh("box");
    flatMaterial(box, {1, 0, 0, 1});
    frames(1);
    const Frame f = capture();
    // The middle of a 320 by 200 window, straight ahead of the camera.
    EXPECT_TRUE(near(f.at({160, 100}), {255, 0, 0}, 2));
    const Rgb sky = f.at({5, 195});
    EXPECT_GT(sky.b, sky.r) << "the sky should be drawn above the box";

    PostProcessing* grade = cam.addComponent<PostProcessing>();
    grade->saturation = 0.0f;
    grade->contrast = 1.0f;
    grade->vignette = 0.0f;
    // Full red with saturation 0 keeps its luminance, 0.2126 * 255 = 54, in all three channels.
    EXPECT_TRUE(near(capture().at({160, 100}), {54, 54, 54}, 3)) << "the grade does not run on OpenGL ES";
}

TEST_F(WindowTest, ATexturedGroundLooksTheSameOnBothKindsOfGl) {
    // A phone's GL samples textures at low precision unless told otherwise: the road's grain at a
    // grazing angle is where that shows.
    Frame pictures[2];
    for (const bool es : {false, true}) {
        SCOPED_TRACE(es ? "OpenGL ES" : "OpenGL");
        const std::string error = reopen(320, 200, es, true);
        ASSERT_NE(backend, nullptr) << error;
        GameObject& ground = engine->createObject("Ground");
        // Far down a long track, where the world-mapped coordinates are hundreds of repeats.
        ground.transform().setPosition({0.0f, 0.0f, -400.0f});
        ground.addComponent<MeshRenderer>()->setMesh("plane:x=100,z=100,segments=4");
        Material* road = ground.addComponent<Material>();
        road->texture = "builtin/asphalt";
        road->setFloat("_WorldUv", 1.0f);
        GameObject& eye = engine->createObject("Camera");
        eye.transform().setPosition({0.0f, 1.5f, -360.0f});
        // The eye is 1.5 above the road and looks at a point 15 ahead, so the view meets the
        // ground at less than 6 degrees.
        eye.transform().lookAt({0.0f, 0.0f, -375.0f});
        eye.addComponent<Camera>();
        frames(2);
        pictures[es ? 1 : 0] = capture();
    }
    // Two drivers' rounding may differ a little, so each channel may be off by 6 of 255.
    EXPECT_EQ(differences(pictures[0], pictures[1], 6), "");
}

/// The mean brightness of a few pixels around a screen point.
float brightness(const Frame& f, glm::vec2 at) {
    float sum = 0.0f;
    for (glm::vec2 d :
         {glm::vec2(0, 0), glm::vec2(-3, 0), glm::vec2(3, 0), glm::vec2(0, -3), glm::vec2(0, 3)}) {
        const Rgb c = f.at(at + d);
        sum += static_cast<float>(c.r + c.g + c.b) / 3.0f;
    }
    return sum / 5.0f;
}

/// A bike-sized box a metre over lit ground, the sun almost overhead, a camera from the side.
struct ShadowStage {
    Light* sun = nullptr;
    Camera* camera = nullptr;
    // Where the box's shadow falls on the ground, and ground in the open.
    glm::vec3 under{0.0f}, open{0.0f};

    explicit ShadowStage(Engine& engine) {
        GameObject& ground = engine.createObject("Ground");
        ground.addComponent<MeshRenderer>()->setMesh("plane:x=30,z=30,segments=4");
        ground.addComponent<Material>()->color = {0.8f, 0.8f, 0.8f, 1.0f};
        GameObject& bike = engine.createObject("Bike");
        bike.transform().setPosition({0, 1.0f, 0});
        bike.addComponent<MeshRenderer>()->setMesh("box:x=0.5,y=0.5,z=1.8");
        bike.addComponent<Material>()->color = {0.8f, 0.1f, 0.1f, 1.0f};
        // Mostly downwards with a slight slant, so the shadow lies a little to the side of the box
        // and not exactly beneath it.
        const glm::vec3 down = glm::normalize(glm::vec3(0.25f, -1.0f, 0.1f));
        GameObject& light = engine.createObject("Sun");
        light.transform().setPosition({0, 10, 0});
        // Looking at a point one unit further along the direction turns the light that way.
        light.transform().lookAt(glm::vec3(0, 10, 0) + down);
        sun = light.addComponent<Light>();
        GameObject& eye = engine.createObject("Camera");
        eye.transform().setPosition({5.0f, 3.0f, 3.0f});
        eye.transform().lookAt({0, 0.3f, 0});
        camera = eye.addComponent<Camera>();
        // The box's centre carried down along the light onto the ground.
        under = glm::vec3(0, 1.0f, 0) + down * (1.0f / -down.y);
        // Clears what rounding leaves of the height.
        under.y = 0.0f;
        open = {2.5f, 0.0f, -2.5f};
    }
};

TEST_F(WindowTest, TheSunThrowsTheBikesShadowOnTheGroundOnBothKindsOfGl) {
    struct Case {
        const char* what;
        bool es;
        QualityLevel level;
    };
    for (const Case& c :
         {Case{"OpenGL, high", false, QualityLevel::High}, Case{"OpenGL, low", false, QualityLevel::Low},
          Case{"OpenGL ES, high", true, QualityLevel::High}}) {
        SCOPED_TRACE(c.what);
        // A new window and engine for each case, so neither a shadow map nor a light is left over
        // from the case before.
        const std::string error = reopen(640, 360, c.es);
        ASSERT_NE(backend, nullptr) << error;  // every shader compiled and linked
        int profile = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
        // Compares the kind of GL asked for with the kind received, in both directions.
        EXPECT_EQ(profile == SDL_GL_CONTEXT_PROFILE_ES, c.es);
        backend->renderer().setQuality(c.level);
        const ShadowStage stage(*engine);
        LogCapture log;
        frames(2);
        const Frame lit = capture();
        // Statistics and map size describe the latest picture, so they are read before the capture
        // without the sun replaces them.
        const RenderStats stats = backend->renderer().stats();
        const int mapSize = backend->renderer().shadowMapSize();
        // The second picture is the control: the box and the camera stay as they are, and only the
        // sun goes.
        stage.sun->setEnabled(false);  // the soft default light, which throws no shadow
        const Frame unlit = capture();
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();

        const glm::vec2 under(stage.camera->worldToScreenPoint(stage.under));
        const glm::vec2 open(stage.camera->worldToScreenPoint(stage.open));
        const float shadowed = brightness(lit, under), sunny = brightness(lit, open);
        // At least 30 percent darker than the open ground in the same picture, so the overall
        // brightness of a level does not matter.
        EXPECT_LT(shadowed, sunny * 0.7f) << "no shadow under the bike: " << shadowed << " against " << sunny;
        EXPECT_GT(sunny, 100.0f) << "the open ground is not in the sun";
        const float plainUnder = brightness(unlit, under), plainOpen = brightness(unlit, open);
        // Without the sun the two places differ by at most 12 percent, so the dark patch above was
        // the sun's shadow and not the ground's own shading.
        EXPECT_NEAR(plainUnder, plainOpen, plainOpen * 0.12f) << "a darker patch without the sun";
        EXPECT_GT(stats.shadowDrawCalls, 0);
        // Sky, ground and box, and the stretch of a smaller picture onto the window.
        const QualitySettings wanted = RenderQuality::settingsFor(c.level);
        // At a render scale of 1, the high level, there are three draws. The low level draws
        // smaller and needs a fourth to fill the window.
        EXPECT_EQ(stats.drawCalls, wanted.renderScale < 1.0f ? 4 : 3)
            << "shadow draws counted with the cameras'";
        EXPECT_EQ(mapSize, wanted.shadowMapSize);
        // The latest capture had no sun, so no map was in use, whatever size the quality level
        // asks for.
        EXPECT_EQ(backend->renderer().shadowMapSize(), 0) << "a shadow map drawn without a sun";
    }
}

TEST_F(WindowTest, EachQualityLevelDrawsWhatItSays) {
    const ShadowStage stage(*engine);
    GameObject& textured = engine->createObject("Road");
    // The road is 0.02 thick with its centre at 0.01, so it rests on the ground and its top lies
    // above it instead of sharing its plane.
    textured.transform().setPosition({-2, 0.01f, 0});
    textured.addComponent<MeshRenderer>()->setMesh("box:x=2,y=0.02,z=8");
    textured.addComponent<Material>()->texture = "builtin/asphalt";
    // Ends with Low again, so that going down from High is checked too and not just climbing.
    for (QualityLevel level :
         {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High, QualityLevel::Low}) {
        const QualitySettings wanted = RenderQuality::settingsFor(level);
        SCOPED_TRACE(RenderQuality::name(level));
        backend->renderer().setQuality(level);
        EXPECT_EQ(backend->renderer().quality(), level);
        const Frame f = capture();
        EXPECT_EQ(f.width, 640) << "the window keeps its size; only the 3D view is drawn smaller";
        EXPECT_EQ(backend->renderer().shadowMapSize(), wanted.shadowMapSize);
        const glm::ivec2 view = backend->renderer().sceneSize();
        // A scale of 0.75, say, would make the view 480 by 270. One pixel of tolerance leaves the
        // rounding open.
        EXPECT_NEAR(view.x, 640 * wanted.renderScale, 1.0);
        EXPECT_NEAR(view.y, 360 * wanted.renderScale, 1.0);
        // The particle scale is a static value outside the renderer, through which effects learn
        // the level without knowing the renderer.
        EXPECT_FLOAT_EQ(RenderQuality::particleScale(), wanted.particleScale);
        EXPECT_GE(backend->renderer().anisotropy(), 1.0f);
        // A range and not an exact value, as the driver may support less than the level asks for.
        EXPECT_LE(backend->renderer().anisotropy(), wanted.anisotropy);
        // Drawn smaller and stretched, the picture is still a picture: the sky at the top.
        const Rgb sky = f.at({320, 350});
        EXPECT_GT(sky.b, sky.r) << show(sky);
    }
    // Closing the window must put the static scale back, or headless effects later in the same
    // process would go on emitting less.
    backend.reset();
    EXPECT_FLOAT_EQ(RenderQuality::particleScale(), 1.0f) << "effects without a renderer emit in full";
}

TEST_F(WindowTest, F3ShowsAndHidesTheFrameTimeGraph) {
    frames(3);
    const Frame before = capture();
    const Uint32 window = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window;
    key.key.keysym.sym = SDLK_F3;
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    frames(3);
    EXPECT_TRUE(backend->renderer().frameTimeOverlay());
    const Frame shown = capture();
    // The graph sits in the top right corner, on a dark backing.
    EXPECT_NE(differences(before, shown, 8), "");
    // (5, 5) is in the bottom left, the corner furthest from the graph.
    EXPECT_TRUE(near(shown.at({5, 5}), before.at({5, 5}), 2)) << "drawn outside its corner";
    // The key is released between the two presses, so the second counts as a new press and hides
    // the graph.
    key.type = SDL_KEYUP;
    SDL_PushEvent(&key);
    key.type = SDL_KEYDOWN;
    SDL_PushEvent(&key);
    frames(3);
    EXPECT_FALSE(backend->renderer().frameTimeOverlay());
}

/// Flips the scene's grade the way a settings button does.
void toggleGrade(Engine& engine) {
    PostProcessing* grade = engine.findObjectOfType<PostProcessing>(true);
    ASSERT_NE(grade, nullptr);
    grade->setEnabled(!grade->enabled());
}

TEST_F(WindowTest, TheGradeColoursTheSceneButNotTheInterface) {
    const SceneLoadResult loaded =
        engine->scenes().loadNow(std::string(MOTO_TEST_DIR) + "/fixtures/graded.json");
    ASSERT_TRUE(loaded.ok) << loaded.error;
    QuadPass overlay;
    overlay.rect = {40, 30, 120, 60};
    overlay.color = {0, 0, 1, 1};
    backend->renderer().addOverlay(overlay);
    frames(1);
    const Camera* world = Camera::main();
    ASSERT_NE(world, nullptr);
    const glm::vec2 scenery(world->worldToScreenPoint({-1.5f, 0, 0}));
    // The panel is drawn by the interface camera, yet its place is asked of the main one, so both
    // cameras must show this point at the same spot in the window.
    const glm::vec2 panel(world->worldToScreenPoint({1.5f, 0, 0}));
    const glm::vec2 inOverlay(100, 60);

    // The fixture's grade starts switched off, so the first picture is the plain one and the first
    // toggle switches the grade on.
    const Frame plain = capture();
    const RenderStats plainStats = backend->renderer().stats();
    toggleGrade(*engine);
    const Frame graded = capture();
    const RenderStats gradedStats = backend->renderer().stats();
    toggleGrade(*engine);
    const Frame plainAgain = capture();
    backend->renderer().removeOverlay(overlay);

    EXPECT_TRUE(near(plain.at(scenery), {255, 0, 0}, 2)) << show(plain.at(scenery));
    // Saturation 0 leaves the red's luminance: 0.2126 of full.
    EXPECT_TRUE(near(graded.at(scenery), {54, 54, 54}, 3)) << show(graded.at(scenery));
    // Had the grade reached the panel, its red would have turned into the same grey of 54 as the
    // scenery.
    EXPECT_TRUE(near(graded.at(panel), {255, 0, 0}, 2)) << "the interface camera was graded";
    EXPECT_TRUE(near(graded.at(inOverlay), {0, 0, 255}, 2)) << "the overlay was graded";
    EXPECT_EQ(gradedStats.drawCalls, plainStats.drawCalls + 1) << "the grade is one full-screen draw";
    // Tolerance 0: the picture has to come back exactly, to the last bit.
    EXPECT_EQ(differences(plain, plainAgain, 0), "") << "switching the grade off did not restore the frame";
    // Removing the overlay draws nothing, so these are still the figures of the last plain
    // capture, which had the overlay in it.
    EXPECT_EQ(backend->renderer().stats().drawCalls, plainStats.drawCalls);
}

TEST_F(WindowTest, ANeutralGradeKeepsEveryPixelAfterTheWindowIsResized) {
    GameObject& cam = engine->createObject("Camera");
    cam.transform().setPosition({0, 1, 5});
    cam.addComponent<Camera>();  // the sky: a picture with a gradient to compare
    PostProcessing* grade = cam.addComponent<PostProcessing>();
    // One is the neutral value of these three and zero that of the vignette, so the grade runs its
    // full pass and should change nothing.
    grade->saturation = grade->contrast = grade->exposure = 1.0f;
    grade->vignette = 0.0f;
    GameObject& box = engine->createObject("Box");
    box.transform().setPosition({-1.5f, 0.5f, 0});
    box.addComponent<MeshRenderer>()->setMesh("box");
    flatMaterial(box, {1, 0, 0, 1});
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    for (glm::ivec2 size : {glm::ivec2(640, 360), glm::ivec2(320, 200), glm::ivec2(800, 450)}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        SDL_SetWindowSize(window, size.x, size.y);
        // The window system resizes in its own time, so events are pumped until the engine reports
        // the new width. 200 tries of 5 ms give it at least a second; for the first size, already
        // in place, the loop ends at once.
        for (int i = 0; i < 200 && engine->screen().width() != size.x; ++i) {
            SDL_Delay(5);
            frames(1);
        }
        ASSERT_EQ(engine->screen().width(), size.x);
        ASSERT_EQ(engine->screen().height(), size.y);
        grade->setEnabled(true);
        const Frame graded = capture();
        grade->setEnabled(false);
        const Frame plain = capture();
        // One step of tolerance for the rounding on the way through the extra pass.
        EXPECT_EQ(differences(graded, plain, 1), "");
        // The box is left of the centre, so a mirrored or shifted picture is caught too.
        EXPECT_TRUE(near(graded.at(engine->findObjectOfType<Camera>()->worldToScreenPoint({-1.5f, 0.5f, 0})),
                         {255, 0, 0}, 2));
    }
}

TEST_F(WindowTest, EachGradeSettingChangesThePicture) {
    GameObject& cam = engine->createObject("Camera");
    Camera* camera = cam.addComponent<Camera>();
    camera->clearFlags = CameraClear::SolidColor;
    camera->backgroundColor = {0.6f, 0.4f, 0.2f, 1.0f};  // 153, 102, 51
    PostProcessing* grade = cam.addComponent<PostProcessing>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float exposure, saturation, contrast, vignette;
        glm::vec3 tint;
        // Two points are checked because the vignette darkens towards the edges: it leaves the
        // centre as drawn and turns the corner black, while the other settings treat both alike.
        Rgb centre, corner;
        bool warns;
    };
    const Rgb asDrawn(153, 102, 51);
    const glm::vec3 white(1.0f);
    // Half the exposure: 153 / 2 = 76.5, drawn as 77. No saturation: 0.2126 * 0.6 + 0.7152 * 0.4 +
    // 0.0722 * 0.2 = 0.428, which is 109. Contrast turns about the middle: 0.6 becomes (0.6 - 0.5)
    // * 2 + 0.5 = 0.7, or 179, while 0.2 would fall to -0.1 and ends at 0. Tint multiplies by
    // channel, so blue doubles from 51 to 102. Of the bad values, saturation -3 is drawn as 0 and
    // an exposure that is not a number as 1.
    for (const Case& c : {
             Case{"neutral", 1, 1, 1, 0, white, asDrawn, asDrawn, false},
             Case{"half the exposure", 0.5f, 1, 1, 0, white, {77, 51, 26}, {77, 51, 26}, false},
             Case{"no saturation", 1, 0, 1, 0, white, {109, 109, 109}, {109, 109, 109}, false},
             Case{"double contrast", 1, 1, 2, 0, white, {179, 77, 0}, {179, 77, 0}, false},
             Case{"tint", 1, 1, 1, 0, {0.5f, 1, 2}, {77, 102, 102}, {77, 102, 102}, false},
             Case{"full vignette", 1, 1, 1, 1, white, asDrawn, {0, 0, 0}, false},
             // Out of range: drawn as the nearest allowed value, with one warning.
             Case{"negative saturation", 1, -3, 1, 0, white, {109, 109, 109}, {109, 109, 109}, true},
             Case{"not a number", nan, 1, 1, 0, white, asDrawn, asDrawn, true},
         }) {
        SCOPED_TRACE(c.what);
        // A new component each time, as the warning is given once per component.
        engine->destroy(*grade);
        // A frame lets the destruction finish before the same object gets its new grade.
        frames(1);
        grade = cam.addComponent<PostProcessing>();
        grade->exposure = c.exposure;
        grade->saturation = c.saturation;
        grade->contrast = c.contrast;
        grade->vignette = c.vignette;
        grade->tint = glm::vec4(c.tint, 1.0f);
        LogCapture log;
        const Frame f = capture();
        // Draws a second time so that a warning repeated with every picture would show up as a
        // count of two.
        capture();
        EXPECT_TRUE(near(f.at({320, 180}), c.centre, 2)) << show(f.at({320, 180}));
        EXPECT_TRUE(near(f.at({0, 0}), c.corner, 3)) << show(f.at({0, 0}));
        EXPECT_EQ(log.count(LogLevel::Warn), c.warns ? 1 : 0) << log.all();
    }
}

// Opening the window installs the URL backend and closing it takes the backend out again, so the
// lifetime of one is that of the other.
TEST_F(WindowTest, TheWindowOpensUrlsOnlyWhileItIsOpen) {
    EXPECT_NE(UrlOpener::current(), nullptr) << "the window installed no URL backend";
    backend.reset();
    EXPECT_EQ(UrlOpener::current(), nullptr) << "the closed window's URL backend is still installed";
}

TEST(DesktopBackend, AWindowThatCannotOpenSuggestsHeadless) {
    const char* before = std::getenv("DISPLAY");
    // Copied at once, because setenv() may make the pointer from getenv() invalid. Later the
    // pointer is only tested for null, which tells a variable that was unset from one that was
    // empty.
    const std::string saved = before ? before : "";
    ::setenv("DISPLAY", ":4093", 1);  // no server there
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    Engine engine;
    std::string error;
    auto backend = DesktopBackend::create(engine, WindowSettings{}, error);
    // The variable is put back before the checks, so tests later in this process find their
    // display again whatever the outcome here.
    if (before) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    } else {
        ::unsetenv("DISPLAY");
    }
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    // A failed start must leave no renderer registered with the engine, so that it can still run
    // headless.
    EXPECT_EQ(engine.service<Renderer>(), nullptr);
}

}  // namespace
}  // namespace moto::test
