// The frame over the city: the lord, his purse, the service buttons, their red marks and the notices.
#pragma once

#include "client/views.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"

namespace morvex {

class Exchanges;

class HUDLayer : public HudView {
public:
    HUDLayer();

    void refresh() override;
    /// Takes up the guide at the last step that was committed, unless that guide is finished.
    void checkNewGuide();
    void createExchangeDialog(ExchangeKind kind) override;

    // The notices (hud_notices.cpp). What has been announced is kept in `Game`, and so outlives the HUD.

    void updateNewGeneral() override;
    void updateStarUp(const General& newGeneral, const General& oldGeneral) override;
    void showEventIcon(const AdEvent& event) override;
    void hideEventIcon(const AdEvent& event) override;

    // No button of the layout leads to these.

    static void openArena();
    static void openShop();
    static void openArmory();
    static void openGang();
    static void openLiBao();
    static void unOpen();

private:
    void bindButtons();
    /// Only with the developer's flag.
    void addDeveloperButton();
    void slidePanel();
    void drawLordInfo();
    void drawRechargeButton();
    void drawServiceMarks();

    void announceChanges();
    /// Whether a new general, level or post is still to be announced.
    bool hasNews() const;
    void updateLevelUp();
    void updatePostUp();
    void updateFunOpen();
    void showFunOpenDialog();
    void updateGameTime();
    engine::Button& addNoticeButton(const std::string& image, engine::Vec2 position, std::function<void()> onTap);

    engine::Widget& panel;
    Exchanges& exchanges_;
    engine::Node& Panel_shrinkage;
    /// Of the slide-out panel while it is in.
    const engine::Vec2 shrinkageHome_;
    engine::ImageView* shrinkageMark;

    engine::Weak<engine::Node> nextFunTipButton, gameTimeLayer, triggerEventTipButton;
    EventType curShowEventType = EventType::kNone;
    /// Asks again for the notices that wait their turn.
    engine::Timer noticeTurn_;
};

}  // namespace morvex
