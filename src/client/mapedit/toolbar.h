// The editor's draggable toolbar: choose a stage, save, close it, edit or test-walk, change the difficulty, leave.
#pragma once

#include "engine/ui/widget.h"

namespace morvex::mapedit {

class Toolbar : public engine::Widget {
public:
    Toolbar();
};

/// The chooser of a stage scene file from the editor's map folder.
class LevelSelect {
public:
    /// Builds the chooser and shows it.
    static void open();

    /// Calls `found` with the name of every file of the folder that ends in ".json", by name.
    static void listJsonFiles(const std::function<void(const std::string& name)>& found);
};

}  // namespace morvex::mapedit
