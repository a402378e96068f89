/*
 * Wires the editor's toolbar and its stage chooser to the running editor scene. The buttons keep
 * no state of their own beyond the texts they show; mode, difficulty and graph live in the scene.
 * Before another stage or difficulty is shown, or the stage is closed, the graph is saved with
 * `save(false)`, which leaves a file that could not be read untouched. Only the save button counts
 * as a save by hand.
 */
#include "client/mapedit/toolbar.h"

#include <filesystem>

#include "client/base/log.h"
#include "client/mapedit/map_edit_scene.h"
#include "client/scene.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/io/file_utils.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text_field.h"
#include "tables/lists.h"

namespace morvex::mapedit {

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr Size kFileButton{330, 50};

// Dereferences without a check, so the toolbar and the chooser may be used only while the editor
// runs.
MapEditScene& editor() {
    return *MapEditSceneInstance();
}

// The length test refuses a file named just ".json", which has 5 characters and no stage name.
bool endsWithJson(const std::string& name) {
    return name.size() > 5 && name.ends_with(".json");
}

}  // namespace

Toolbar::Toolbar() {
    auto layout = loadLayout("battle_map_edit/toolbar.ExportJson");
    setContentSize(layout->contentSize());
    Widget& bar = addChild(std::move(layout));
    Label& mode = bar.find<Label>("Label_mode");
    // This text and the "1" below are fixed, not read from the scene; they must match its initial
    // mode and difficulty.
    mode.setText("编辑模式");
    auto& difficulty = bar.find<TextField>("TextField_difficult");
    difficulty.setText("1");

    utils::onClick(bar.find<Widget>("Button_stage"), [] { LevelSelect::open(); });
    utils::onClick(bar.find<Widget>("Button_save"), [] { editor().save(); });
    utils::onClick(bar.find<Widget>("Button_close_stage"), [] {
        editor().save(false);
        editor().closeScene();
    });
    utils::onClick(bar.find<Widget>("Button_edit"), [&mode] {
        editor().setMode(Mode::Edit);
        mode.setText("编辑模式");
    });
    utils::onClick(bar.find<Widget>("Button_walk"), [&mode] {
        editor().setMode(Mode::Walk);
        mode.setText("测试行走");
    });
    utils::onClick(bar.find<Widget>("Button_difficult"), [&difficulty] {
        // Text that is no number becomes 0, which `setDifficult` refuses with its alert. Nothing
        // is then saved or reloaded.
        if (!editor().setDifficult(tables::parseInt(difficulty.text()).value_or(0))) return;
        editor().save(false);
        editor().reloadScene();
    });
    utils::onClick(bar.find<Widget>("Button_back"), [] { scene().enterMainScene(); });
    utils::dragable(*this);
}

void LevelSelect::listJsonFiles(const std::function<void(const std::string& name)>& found) {
    std::error_code error;
    std::vector<std::string> names;
    // With the error code, a missing folder yields an empty listing instead of an exception, and
    // `found` is not called.
    for (const auto& entry : fs::directory_iterator(editor().mapFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(error) && endsWithJson(name)) names.push_back(name);
    }
    // By name, so that the stages stand in their order whatever the file system lists first.
    std::ranges::sort(names);
    for (const std::string& name : names) found(name);
}

void LevelSelect::open() {
    auto dialog = Dialog::createByJson("battle_map_edit/map_select.ExportJson", {.clickRemove = false});
    Dialog& shown = show(std::move(dialog));
    // Shared by all the handlers, which outlive this call; it stays empty until a file is clicked.
    auto selected = std::make_shared<std::optional<std::string>>();
    auto& list = shown.root.find<ListView>("ListView_files");

    // The current graph is saved before `loadScene` moves on to another stage. A name with a
    // folder in it, such as "sub/100101.json", differs from its own last part and is dropped
    // without an alert.
    const auto openFile = [&shown, selected] {
        if (!*selected) return alert("请选择要加载的文件");
        // A name from the chooser is only ever a file of the map folder itself.
        if (!staysInside(**selected) || fs::path(**selected).filename() != **selected) return;
        editor().save(false);
        editor().loadScene(**selected);
        shown.close();
    };
    listJsonFiles([&](const std::string& name) {
        auto button = utils::getButtonWidget(
            {.normalImage = "button.png", .pressImage = "buttonHighlighted.png", .text = {.content = name}});
        button->setContentSize(kFileButton);
        button->setName("Button_file_" + name);
        // One click only marks the file for the open button. A double click sets the name itself
        // before opening, so it does not depend on the single-click handler having run.
        utils::onDoubleClick(
            *button,
            [selected, name, openFile] {
                *selected = name;
                openFile();
            },
            [selected, name] { *selected = name; });
        list.pushBack(std::move(button));
    });
    utils::onClick(shown.root.find<Widget>("Button_open"), openFile);
    utils::onClick(shown.root.find<Widget>("Button_close"), [&shown] { shown.close(); });
}

}  // namespace morvex::mapedit
