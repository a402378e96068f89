// The one kind of pop-up: a mask over the window, and one content in its middle.
#pragma once

#include "client/widgets/screen.h"
#include "engine/ui/image_view.h"

namespace morvex {

enum class DialogOpenAction { None, EaseInAction, OrbitCamera };
enum class DialogCloseAction { None, EaseInAction };

/// The mask that leaves the screen beneath fully visible.
inline constexpr char kClearMask[] = "public/nothing.png";
/// The mask that dims it.
inline constexpr char kDimMask[] = "public/mask.png";

struct DialogOptions {
    /// Takes every touch that its content does not.
    bool modal = true;
    /// Such a touch closes it.
    bool clickRemove = true;
    /// Empty for none.
    std::string mask = "public/mask.png";
    bool dragable = false;
    bool autoClose = false;
    /// Seconds in the running scene.
    double autoCloseTime = 3;
    int order = ORDER_DIALOG_LAYER;
    DialogOpenAction openAction = DialogOpenAction::None;
    DialogCloseAction closeAction = DialogCloseAction::None;
};

/// `show(Dialog::createByJson(...))`, or derive from it. A screen that leaves the session's view name as it is. A reply
/// handler that it owns ends however it closes.
class Dialog : public Screen {
public:
    explicit Dialog(std::unique_ptr<engine::Node> content, DialogOptions options = {});

    static std::unique_ptr<Dialog> createByJson(const std::string& layoutFile, DialogOptions options = {});
    static std::unique_ptr<Dialog> createByNode(std::unique_ptr<engine::Node> node, DialogOptions options = {});

    /// Null without a mask.
    engine::ImageView* const mask;
    engine::Node& root;

protected:
    /// Fades out first with `DialogCloseAction::EaseInAction`.
    void leave() override;

private:
    void playOpenAction();

    DialogOptions _config;
};

}  // namespace morvex
