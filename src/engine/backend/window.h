// The game's window and its frame loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/graphics/image.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Director;
class DrawList;
class Input;
class Renderer;

/// One per process. The mouse is the finger and Esc is Back.
class Window {
public:
    enum class Mode { OnScreen, Offscreen };

    /// Throws an `Error` of one line when there is no display or no OpenGL ES.
    explicit Window(const std::string& title, Mode mode = Mode::OnScreen);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Steps and draws in real time until the director ends or the window is closed.
    void run(Director& director);

    void setMinimisedListener(std::function<void(bool minimised)> listener) { onMinimised_ = std::move(listener); }

    /// Draws the list and returns when it is finished, without showing it.
    void render(const DrawList& list);
    Image capture(const DrawList& list);

private:
    void open(const std::string& title, Mode mode);
    void shut();
    void handle(const SDL_Event& event, Director& director);
    void handleKey(const SDL_Event& event, Input& input);
    void followFocus(const Input& input);
    Size windowSize() const;
    Vec2 toDesign(int x, int y) const;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::function<void(bool)> onMinimised_ = [](bool) {};
};

}  // namespace engine
