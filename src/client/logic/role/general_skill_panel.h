// The third tab of the generals screen: the chosen general's four skills and what raising each costs.
#pragma once

#include "client/logic/role/general_panel.h"

namespace protocol {
class SkillUpResponse;
}

namespace engine {
class Button;
}

namespace morvex {

class GeneralSkillPanel : public GeneralTabPanel {
public:
    /// What the next level of a slot (1 to 4) costs, and how high its base level may go.
    struct SkillStep {
        int book;
        const char* bookName;
        int books;
        int cap;
    };
    static SkillStep stepOf(int slot, int baseLevel, int generalLevel);

    GeneralSkillPanel(const General* general, GeneralPanel& parent);

    /// Empties the rows and fills them again from the general.
    void initData();
    void scrollTo(double percent) override;

private:
    void addRow(int slot, const Skill& skill);
    void onSkillUp(const Reply<protocol::SkillUpResponse>& reply);

    std::optional<General> general_;
    GeneralPanel& parent_;
    engine::ScrollView& list_;
    engine::Weak<engine::Button> btn;
};

}  // namespace morvex
