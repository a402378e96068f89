#include "tests/support/driver.h"

#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/backend/window.h"
#include "engine/graphics/draw_list.h"
#include "engine/graphics/texture_cache.h"
#include "engine/scene/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "tests/support/paths.h"

namespace testkit {

using namespace engine;

namespace {

void collectShown(Node& node, std::vector<Node*>& nodes) {
    if (!node.isVisible()) return;
    nodes.push_back(&node);
    for (Node* child : node.children()) collectShown(*child, nodes);
}

bool canBeSeen(const Node& node) {
    Rect area = node.worldBounds().intersection({{}, kDesignSize});
    for (const Node* outer = node.parent(); outer; outer = outer->parent()) {
        if (outer->isClipping()) area = area.intersection(outer->worldBounds());
    }
    return !area.isEmpty() && node.opacity() > 0;
}

int toSteps(double seconds) {
    return static_cast<int>(std::lround(seconds * kStepsPerSecond));
}

}  // namespace

Window& offscreenWindow() {
    // Never closed: unloading the GL driver at exit would turn what it keeps into leaks that nothing can name.
    static Window* const window = new Window("Morvex", Window::Mode::Offscreen);
    return *window;
}

Driver::Driver() : faultListener_([this](const Fault& fault) { faults_.push_back(fault); }) {}

Driver::~Driver() {
    for (const Fault& fault : faults_) ADD_FAILURE() << "unexpected fault: " << fault.message;
}

std::vector<std::string> Driver::takeFaults() {
    std::vector<std::string> messages;
    for (const Fault& fault : std::exchange(faults_, {})) messages.push_back(fault.message);
    return messages;
}

void Driver::fail(const std::string& problem) const {
    throw Error(fmt::format("{}\nvisible texts: {}", problem, fmt::join(visibleTexts(), " | ")));
}

void Driver::step(int steps) {
    while (steps-- > 0) {
        beforeStep();
        director().textures().waitForNext();
        director().step();
    }
}

void Driver::wait(double seconds) {
    step(toSteps(seconds));
}

void Driver::waitUntil(const std::string& what, const std::function<bool()>& condition, double seconds) {
    for (int left = toSteps(seconds); !condition(); step()) {
        if (left-- == 0) fail(fmt::format("waited {} s in vain for {}", seconds, what));
    }
}

void Driver::waitForText(const std::string& part, double seconds) {
    waitUntil(
        "the text " + part, [&] { return shows(part); }, seconds);
}

void Driver::waitForWidget(const std::string& name, double seconds) {
    waitUntil(
        "the widget " + name, [&] { return tryFind(name) != nullptr; }, seconds);
}

void Driver::tap(const std::string& name) {
    tap(find(name));
}

void Driver::tap(Node& node) {
    tapThrough(node, [&](const Node& claimant) { return claimant.isInside(node); });
}

void Driver::tapText(const std::string& text) {
    Node* label = nullptr;
    for (Node* node : shownNodes()) {
        if (node->shownText() == text && canBeSeen(*node)) label = node;
    }
    if (!label) fail("no such text is shown: " + text);
    tapThrough(*label, [&](const Node& claimant) { return label->isInside(claimant); });
}

void Driver::tapThrough(Node& node, const std::function<bool(const Node&)>& mayClaim) {
    Input& input = director().input();
    const Vec2 point = node.worldBounds().center();
    const std::string target = fmt::format("{} \"{}{}\"", node.className(), node.name(), node.shownText());
    if (!Rect{{}, kDesignSize}.contains(point)) fail(target + " lies outside the window");

    input.touchBegan(point);
    const std::vector<Node*> claimants = input.claimants();
    if (node.isAlive() && std::ranges::none_of(claimants, [&](const Node* claimant) { return mayClaim(*claimant); })) {
        fail(fmt::format(
            "a tap on {} went to {}", target,
            claimants.empty() ? "nothing" : claimants.back()->className() + " " + claimants.back()->name()));
    }
    input.touchEnded(point);
    step();
}

void Driver::tapAt(Vec2 point) {
    hold(point, 0);
}

void Driver::hold(Vec2 point, double seconds) {
    director().input().touchBegan(point);
    wait(seconds);
    director().input().touchEnded(point);
    step();
}

void Driver::drag(Vec2 from, Vec2 to, double seconds) {
    director().input().touchBegan(from);
    const int steps = std::max(1, toSteps(seconds));
    for (int i = 1; i <= steps; ++i) {
        director().input().touchMoved(lerp(from, to, double(i) / steps));
        step();
    }
    director().input().touchEnded(to);
    step();
}

void Driver::type(const std::string& fieldName, const std::string& text) {
    TextField& field = find<TextField>(fieldName);
    tap(field);
    if (!field.isAttached()) fail(fieldName + " did not take the keyboard");
    while (!field.text().empty()) director().input().deleteBackward();
    director().input().insertText(text);
    step();
}

void Driver::pressBack() {
    director().input().backKeyReleased();
    step();
}

Scene& Driver::scene() const {
    if (!director().runningScene()) throw Error("no scene is running");
    return *director().runningScene();
}

std::vector<Node*> Driver::shownNodes() const {
    std::vector<Node*> nodes;
    if (director().runningScene()) collectShown(scene(), nodes);
    return nodes;
}

std::vector<std::string> Driver::visibleTexts() const {
    std::vector<std::string> texts;
    for (const Node* node : shownNodes()) {
        if (std::string text = node->shownText(); !text.empty() && canBeSeen(*node)) texts.push_back(std::move(text));
    }
    return texts;
}

std::size_t Driver::closeButtonsShown() const {
    return std::ranges::count_if(findAll<Button>(),
                                 [](const Button* button) { return button->image() == "UI/btn_close.png"; });
}

bool Driver::shows(const std::string& part) const {
    return std::ranges::any_of(visibleTexts(), [&](const std::string& text) { return text.find(part) != text.npos; });
}

Image Driver::capture() const {
    DrawList list;
    director().draw(list);
    return offscreenWindow().capture(list);
}

void Driver::screenshot(const std::string& name) const {
    const std::filesystem::path folder = sourceDir() / "build/screens";
    std::filesystem::create_directories(folder);
    capture().savePng(folder / (name + ".png"));
}

}  // namespace testkit
