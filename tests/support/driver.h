// Plays whatever the engine is running: steps time, taps, drags, types, reads and takes screenshots.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/graphics/image.h"
#include "engine/scene/layer.h"

namespace engine {
class Window;
}

namespace testkit {

/// What the driver cannot do as a player could, it throws, which fails the test. So does any fault that the test
/// has not taken with `takeFaults` by the time the driver goes.
class Driver {
public:
    Driver();
    virtual ~Driver();

    // Time

    void step(int steps = 1);
    void wait(double seconds);
    /// Steps until the condition holds; throws with `what` when it does not within that much game time.
    void waitUntil(const std::string& what, const std::function<bool()>& condition, double seconds = 10);
    void waitForText(const std::string& part, double seconds = 10);
    void waitForWidget(const std::string& name, double seconds = 10);

    // Input. Every gesture is followed by a step.

    /// Taps the middle of the topmost shown widget of that name; throws unless the touch reaches it.
    void tap(const std::string& name);
    void tap(engine::Node& node);
    /// Taps the topmost label or button that shows exactly that text.
    void tapText(const std::string& text);
    void tapAt(engine::Vec2 point);
    void hold(engine::Vec2 point, double seconds);
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.3);
    /// Taps the field, erases what it holds and types the text.
    void type(const std::string& fieldName, const std::string& text);
    void pressBack();

    // Reading

    engine::Scene& scene() const;
    /// Every node that is shown, from back to front.
    std::vector<engine::Node*> shownNodes() const;
    /// The topmost shown node of that class, and of that name if one is given.
    template <class T = engine::Node>
    T* tryFind(const std::string& name = {}) const {
        const std::vector<T*> found = findAll<T>(name);
        return found.empty() ? nullptr : found.back();
    }
    template <class T = engine::Node>
    T& find(const std::string& name = {}) const {
        T* found = tryFind<T>(name);
        if (!found) fail("no such widget is shown: " + (name.empty() ? typeid(T).name() : name));
        return *found;
    }
    template <class T = engine::Node>
    std::vector<T*> findAll(const std::string& name = {}) const {
        std::vector<T*> found;
        for (engine::Node* node : shownNodes()) {
            if (T* typed = dynamic_cast<T*>(node); typed && (name.empty() || node->name() == name))
                found.push_back(typed);
        }
        return found;
    }
    /// How many close buttons ("×") are shown: of windows over windows, only the front one's.
    std::size_t closeButtonsShown() const;
    /// The texts within the window that are neither hidden, clipped away nor faded out, from back to front.
    std::vector<std::string> visibleTexts() const;
    /// Whether a visible text contains that part.
    bool shows(const std::string& part) const;

    /// Draws the frame, with no display.
    engine::Image capture() const;
    /// Leaves the frame in build/screens/<name>.png.
    void screenshot(const std::string& name) const;

    /// The messages of the faults since the last call.
    std::vector<std::string> takeFaults();

protected:
    /// Lets what runs beside the game keep pace with it.
    virtual void beforeStep() {}
    [[noreturn]] void fail(const std::string& problem) const;

private:
    void tapThrough(engine::Node& node, const std::function<bool(const engine::Node&)>& mayClaim);

    std::vector<engine::Fault> faults_;
    engine::FaultListener faultListener_;
};

/// The one window of the test program, opened with the first frame that is drawn.
engine::Window& offscreenWindow();

}  // namespace testkit
