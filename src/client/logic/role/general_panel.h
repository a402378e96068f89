// The generals screen: a strip of heads, the chosen general's equipment and figure, and three tabs about him.
#pragma once

#include <optional>

#include "client/model/role.h"
#include "client/net/reply.h"
#include "client/screens.h"
#include "client/widgets/screen.h"
#include "engine/ui/scroll_view.h"

namespace protocol {
class GeneralLevelUpResponse;
class RoleData;
}  // namespace protocol

namespace engine {
class Armature;
class Button;
}  // namespace engine

namespace morvex {

/// What a tab of the generals screen offers it.
class GeneralTabPanel : public engine::Widget {
public:
    /// The height of a scrolled content, for the tabs that scroll.
    virtual double maxHeight() const { return 0; }
    virtual void scrollTo(double /*percent*/) {}
    /// Called before the screen removes the tab.
    virtual void closeTab() {}
};

class GeneralPanel : public Screen {
public:
    static constexpr char kAttributeTab[] = "CheckBox_attribute";
    static constexpr char kBagTab[] = "CheckBox_bag";
    static constexpr char kSkillTab[] = "CheckBox_skill";

    explicit GeneralPanel(screens::GeneralTab startTab = screens::GeneralTab::Attributes);

    void close() override;
    /// Refused for the skill tab until the lord has cleared the stage that opens it.
    void toggle(const std::string& tabName);
    /// Rebuilds the strip from the lord, and selects that head when one is given.
    void initUI(std::optional<size_t> selectIndex = {});
    /// Selects the general who was selected before, which rebuilds the open tab, and scrolls it.
    void update(std::optional<double> percent = {});
    void headPanelClicked(size_t index);
    void createRecommend(const General& general);

    /// The selected general; null while the roster is empty.
    const General* selected() const;
    const std::string& selectToggle() const { return selectToggle_; }
    GeneralTabPanel* changePanel() const { return changePanel_.get(); }

    /// Where the open tab was scrolled before a request: 0 at the top, 100 at the bottom.
    double percent = 0;

private:
    void bindTabs(screens::GeneralTab startTab);
    void dropTab();
    void highlightTab(const std::string& tabName);
    void fillHeads();
    void addShownHeads();
    engine::Node& headAt(size_t index);
    void showSlots(const General& general);
    void showDetails(const General& general);
    void showFigure(const General& general);
    void onLevelUp(const Reply<protocol::GeneralLevelUpResponse>& reply);

    engine::Widget& root_;
    engine::ScrollView& heads_;
    engine::Node& tabArea_;
    std::vector<General> generalList;
    /// Null for a head that has not come into sight yet.
    std::vector<engine::Node*> headNodes_;
    size_t curId = 0;
    std::optional<std::int64_t> generalId_;
    std::string selectToggle_;
    engine::Weak<GeneralTabPanel> changePanel_;
    engine::Weak<engine::Node> selection_;
    engine::Weak<engine::Armature> figure_;
    bool hasMark_ = false;
    int idleCount_ = 0;
    size_t nextMovement_ = 1;
};

}  // namespace morvex
