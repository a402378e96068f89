#include "tests/support/city_driver.h"

#include "engine/ui/image_view.h"

namespace testkit {

bool CityDriver::opens(const std::string& screen, const std::function<void()>& gesture) {
    gesture();
    const auto isIt = [&](const engine::Node* node) { return node->className() == screen; };
    const bool opened = isIt(&scene()) || std::ranges::any_of(scene().children(), isIt);
    waitForReply();
    morvex::game().closeScreens();
    wait(0.6);
    return opened;
}

bool CityDriver::hasRedMark(const std::string& widget) const {
    const auto marks = std::ranges::count_if(find(widget).children(), [](const engine::Node* child) {
        const auto* image = dynamic_cast<const engine::ImageView*>(child);
        return image && image->image() == "UI/mark_red.png";
    });
    if (marks > 1) fail(widget + " has several red marks");
    return marks == 1;
}

}  // namespace testkit
