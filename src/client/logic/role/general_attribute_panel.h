// The first tab of the generals screen: attributes, experience, and the stars.
#pragma once

#include "client/logic/role/general_panel.h"

namespace protocol {
class GeneralStarUpResponse;
}

namespace morvex {

class GeneralAttributePanel : public GeneralTabPanel {
public:
    /// Fragments of his soul that each star, from 1 to 4, needs to rise, and the cost named for it.
    struct StarStep {
        int fragments;
        const char* cost;
    };
    static StarStep starStepOf(int star);

    GeneralAttributePanel(const General* general, GeneralPanel& parent);

private:
    void showAttributes(const General& general);
    void showExperience(const General& general);
    void showStars(const General& general);
    void openWays(int propId);
    void onStarUp(const Reply<protocol::GeneralStarUpResponse>& reply);

    std::optional<General> general_;
    GeneralPanel& parent_;
    engine::Widget& root_;
};

}  // namespace morvex
