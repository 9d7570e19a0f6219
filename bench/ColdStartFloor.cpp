// The floor of a cold start: a bare SDL window with the game's kind of GL context that clears and
// swaps once, then waits to be stopped. bench/cold-start times it beside the game; what is left
// between the two is the game's own start.
#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

using ClearColor = void (*)(float, float, float, float);
using Clear = void (*)(unsigned);
constexpr unsigned kColorAndDepth = 0x00004000u | 0x00000100u;  // GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT

int fail(const char* what) {
    std::fprintf(stderr, "cold_start_floor: %s (%s)\n", what, SDL_GetError());
    return 1;
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    // As the game asks for it: OpenGL 3.3 core, double-buffered, a depth buffer, vsync.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    if (!window) return fail("cannot open a window");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return fail("cannot get an OpenGL 3.3 context");
    SDL_GL_SetSwapInterval(1);
    auto clearColor = reinterpret_cast<ClearColor>(SDL_GL_GetProcAddress("glClearColor"));
    auto clear = reinterpret_cast<Clear>(SDL_GL_GetProcAddress("glClear"));
    if (!clearColor || !clear) return fail("no glClear");
    clearColor(0.0f, 0.0f, 0.0f, 1.0f);
    clear(kColorAndDepth);
    SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "first frame drawn\n");
    std::fflush(stderr);
    // Stopped by the timer's SIGTERM, like the game.
    for (;;) pause();
}
