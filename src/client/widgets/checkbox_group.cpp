/*
 * Builds a group from a panel's direct children or from a list, and keeps the names of the
 * selected boxes in one set. Taps and calls from code both change that set and then report it to
 * the change listener. A radio group makes its first selection while it is being built, so the
 * listener can run before the caller holds the group.
 */
#include "client/widgets/checkbox_group.h"

#include <utility>

namespace morvex {

using engine::CheckBox;

std::shared_ptr<CheckboxGroup> CheckboxGroup::createByPanel(const engine::Node& panel, CheckboxGroupOptions options) {
    std::vector<CheckBox*> boxes;
    for (engine::Node* child : panel.children()) {
        if (auto* box = dynamic_cast<CheckBox*>(child)) boxes.push_back(box);
    }
    return createByTable(boxes, std::move(options));
}

std::shared_ptr<CheckboxGroup> CheckboxGroup::createByTable(const std::vector<CheckBox*>& boxes,
                                                            CheckboxGroupOptions options) {
    // Copies the options, because the filter and the default name are still needed below.
    std::shared_ptr<CheckboxGroup> group(new CheckboxGroup(options));
    for (CheckBox* box : boxes) {
        if (options.filter && !options.filter(box->name())) continue;
        group->add(*box);
        // The first box that passes the filter becomes the default. A default given by the caller
        // must itself be in the group, or `select` throws.
        if (options.defaultName.empty()) options.defaultName = box->name();
    }
    if (options.radio && !group->_boxes.empty()) group->select(options.defaultName);
    return group;
}

void CheckboxGroup::add(CheckBox& box) {
    _boxes[box.name()] = box;
    // The listener owns the group while the group holds the box weakly, so the two form no
    // ownership cycle. `shared_from_this` needs a group that a shared pointer already owns.
    box.setChangeListener(
        [group = shared_from_this(), name = box.name()](bool selected) { group->onTapped(name, selected); });
}

void CheckboxGroup::select(const std::string& name) {
    if (!_boxes.contains(name)) throw engine::Error("the group has no check box \"" + name + "\"");
    if (_config.radio) {
        for (const std::string& previous : std::exchange(_selected, {})) {
            // A box selected earlier may be gone by now.
            if (const auto& box = _boxes[previous]) box->setSelected(false);
        }
    }
    _selected.insert(name);
    _boxes[name]->setSelected(true);
    notify();
}

void CheckboxGroup::onTapped(const std::string& name, bool selected) {
    // Tapping the chosen radio box would clear it; selecting it again keeps one choice, and the
    // listener is called once more.
    if (selected || (_config.radio && _selected.contains(name))) return select(name);
    _selected.erase(name);
    notify();
}

void CheckboxGroup::notify() const {
    if (_config.changeListener) _config.changeListener(getValue());
}

}  // namespace morvex
