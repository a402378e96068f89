/*
 * Opens an SDL window with an OpenGL ES 2 context and drives the game in it. Each turn of run
 * waits until a step is due, passes the pending events to the director's input, advances the game
 * in fixed steps and draws once. Mouse positions are converted from window units, with y down, to
 * design units, with y up. The renderer lives strictly inside the lifetime of the context, which
 * open and shut keep by their order.
 */
#include "engine/backend/window.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <fmt/core.h>

#include <chrono>
#include <thread>

#include "engine/backend/renderer.h"
#include "engine/director.h"
#include "engine/scene/input.h"
#include "engine/ui/text_field.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Whole nanoseconds, rounded down: 60 steps a second would give 16666666.
constexpr auto kStep = std::chrono::nanoseconds(std::nano::den / kStepsPerSecond);
/// After a longer stall the game goes on from where it was, instead of racing to catch up.
constexpr int kMaxStepsPerFrame = 8;

void require(bool holds, std::string_view problem) {
    if (!holds) throw Error(fmt::format("{}: {}", problem, SDL_GetError()));
}

}  // namespace

Window::Window(const std::string& title, Mode mode) {
    try {
        open(title, mode);
    } catch (...) {
        // A constructor that throws gets no destructor call, so whatever was already opened is
        // closed by hand.
        shut();
        throw;
    }
}

Window::~Window() {
    shut();
}

void Window::open(const std::string& title, Mode mode) {
    // The override priority also beats a driver named in the environment.
    if (mode == Mode::Offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Left to itself, SDL would fall back on a driver that shows nothing.
    if (!SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) throw Error("no display: DISPLAY is not set");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_getenv("WAYLAND_DISPLAY") ? "x11,wayland" : "x11");
    }
    // With its handlers on, SDL turns an interrupt or termination signal into SDL_QUIT, which
    // handle passes on as the director's end. Offscreen, the signals keep their usual effect.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, mode == Mode::Offscreen ? "1" : "0");
    // Through GLX, a missing driver ends the program inside Xlib; through EGL it is an error that we can tell.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // The click that brings the window to the front also counts as a touch.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    require(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0, "no display");

    // These attributes are read when the window and context are created, so they must be set
    // beforehand. The stencil bits serve the renderer's clip shapes.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE}) {
        SDL_GL_SetAttribute(channel, 8);
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDesignSize.width,
                               kDesignSize.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    require(window_ && (context_ = SDL_GL_CreateContext(window_)), "no OpenGL ES 2");
    SDL_GL_SetSwapInterval(1);
    SDL_StopTextInput();
    renderer_ = std::make_unique<Renderer>();
}

void Window::shut() {
    // The renderer needs a current context, so it goes first. Textures that outlive it then find
    // it expired and make no GL call. The checks below let this run after an open that stopped
    // halfway.
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::run(Director& director) {
    DrawList list;
    Clock::time_point nextStep = Clock::now();
    while (!director.hasEnded()) {
        std::this_thread::sleep_until(nextStep);
        for (SDL_Event event; SDL_PollEvent(&event);) handle(event, director);

        const Clock::time_point now = Clock::now();
        nextStep = std::max(nextStep, now - kMaxStepsPerFrame * kStep);
        // Runs the steps that have come due, however many frames were drawn. When nextStep lies
        // 2.5 steps back, three run, and the next is due half a step from now.
        for (; nextStep <= now && !director.hasEnded(); nextStep += kStep) director.step();
        // Comes after both events and steps, as either may have moved the focus.
        followFocus(director.input());

        director.draw(list);
        render(list);
        SDL_GL_SwapWindow(window_);
    }
}

void Window::render(const DrawList& list) {
    int width = 0, height = 0;
    // The drawable size is in pixels, which can differ from the window's own units on a dense
    // display.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    renderer_->render(list, width, height);
    glFinish();
}

Image Window::capture(const DrawList& list) {
    render(list);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    // Read before any buffer swap, after which the drawn contents would no longer be guaranteed.
    return renderer_->readPixels(width, height);
}

void Window::handle(const SDL_Event& event, Director& director) {
    Input& input = director.input();
    switch (event.type) {
        case SDL_QUIT: return director.end();
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) input.touchBegan(toDesign(event.button.x, event.button.y));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) input.touchEnded(toDesign(event.button.x, event.button.y));
            return;
        case SDL_MOUSEMOTION: return input.touchMoved(toDesign(event.motion.x, event.motion.y));
        case SDL_WINDOWEVENT:
            // The button may be released over another window, and that event would never arrive
            // here.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.touchCancelled();
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) onMinimised_(true);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) onMinimised_(false);
            return;
        case SDL_TEXTINPUT: return input.insertText(event.text.text);
        case SDL_TEXTEDITING: return input.setComposition(event.edit.text);
        case SDL_KEYDOWN:
        case SDL_KEYUP: return handleKey(event, input);
    }
}

// Backspace and Enter act on key down, which repeats while the key is held; Escape acts on
// release, and so once per press.
void Window::handleKey(const SDL_Event& event, Input& input) {
    // While the input method composes, the keys are its own.
    if (input.focus() && input.focus()->isComposing()) return;
    const SDL_Keycode key = event.key.keysym.sym;
    if (event.type == SDL_KEYUP) {
        if (key == SDLK_ESCAPE) input.backKeyReleased();
    } else if (key == SDLK_BACKSPACE) {
        input.deleteBackward();
    } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        input.setFocus(nullptr);
    }
}

void Window::followFocus(const Input& input) {
    const TextField* field = input.focus();
    // SDL's own state serves as the memory, so text input is switched only when it disagrees with
    // the focus.
    if ((field != nullptr) == SDL_IsTextInputActive()) return;
    if (!field) return SDL_StopTextInput();

    const Rect bounds = field->worldBounds();
    const Vec2 zoom{windowSize().width / kDesignSize.width, windowSize().height / kDesignSize.height};
    // Tells the input method where the text is, in window units counted from the top. In a window
    // twice the design size, a field whose top edge lies 100 below the design's top gets y = 200.
    const SDL_Rect area{int(bounds.left() * zoom.x), int((kDesignSize.height - bounds.top()) * zoom.y),
                        int(bounds.size.width * zoom.x), int(bounds.size.height * zoom.y)};
    SDL_StartTextInput();
    SDL_SetTextInputRect(&area);
}

Size Window::windowSize() const {
    // Starting from 1 keeps toDesign from dividing by zero should SDL write nothing.
    int width = 1, height = 1;
    SDL_GetWindowSize(window_, &width, &height);
    return {double(width), double(height)};
}

Vec2 Window::toDesign(int x, int y) const {
    const Size size = windowSize();
    // A click a quarter of the way down gives (1 - 0.25) of the design height. The sizes are
    // doubles, so the division keeps its fraction.
    return {x * kDesignSize.width / size.width, (1 - y / size.height) * kDesignSize.height};
}

}  // namespace engine
