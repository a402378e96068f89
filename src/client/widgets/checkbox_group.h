// Check boxes tied together as a radio group or a multiple choice.
#pragma once

#include <map>
#include <set>

#include "engine/ui/check_box.h"

namespace morvex {

struct CheckboxGroupOptions {
    /// Exactly one box is selected; otherwise any number.
    bool radio = true;
    /// Whether the box of that name belongs to the group; without it, all do.
    std::function<bool(const std::string& name)> filter;
    /// What a radio group starts with; otherwise its first box.
    std::string defaultName;
    /// Called after every change, with `getValue`.
    std::function<void(const std::vector<std::string>& selected)> changeListener;
};

/// The boxes keep their group alive, so a screen need not hold it.
class CheckboxGroup : public std::enable_shared_from_this<CheckboxGroup> {
public:
    static std::shared_ptr<CheckboxGroup> createByPanel(const engine::Node& panel, CheckboxGroupOptions options = {});
    static std::shared_ptr<CheckboxGroup> createByTable(const std::vector<engine::CheckBox*>& boxes,
                                                        CheckboxGroupOptions options = {});

    void add(engine::CheckBox& box);
    /// The names of the selected boxes; of a radio group at most one.
    std::vector<std::string> getValue() const { return {_selected.begin(), _selected.end()}; }
    /// Throws for a name that is not in the group.
    void select(const std::string& name);

private:
    explicit CheckboxGroup(CheckboxGroupOptions options) : _config(std::move(options)) {}
    void onTapped(const std::string& name, bool selected);
    void notify() const;

    CheckboxGroupOptions _config;
    std::map<std::string, engine::Weak<engine::CheckBox>> _boxes;
    std::set<std::string> _selected;
};

}  // namespace morvex
