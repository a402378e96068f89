/*
 * Sells a single general and tells the buyer what the purchase gave him. The UI reply is stored in
 * generalData, drawn as a card, and compared with the role to remember in oldGeneral what the lord
 * held beforehand. The buy button sends the request, and onMake takes over the new role and then
 * uses those two stored values to choose between a star rise and fragments. onInit must therefore
 * have run for this general before onMake can tell the result correctly.
 */
#include "client/logic/adEvent/make_general_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/tips/tips.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/views.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"

namespace morvex {

using namespace engine;

namespace {

std::unique_ptr<Label> outlined(std::string text, int size, Color color = kWhite) {
    return utils::getTextWidget(
        {.content = std::move(text), .fontSize = size, .fontColor = color, .outLineColor = kBlack, .outLineSize = 2});
}

}  // namespace

MakeGeneralPanel::MakeGeneralPanel(std::int64_t eventId)
    : EventPanel("MakeGeneralPanel", "GUI/UI_Qiyushijian_2.ExportJson", ORDER_LOGIC_LAYER, eventId),
      makeButton(mainPanel.find<Widget>("Button_buy")) {
    dispatcher().on(this, &MakeGeneralPanel::onInit);
    dispatcher().on(this, &MakeGeneralPanel::onMake);
    // No question and no overlay: the server weighs his ingots.
    utils::onClick(makeButton, [this] {
        protocol::MakeGeneralRequest request;
        request.set_eventid(this->eventId);
        game().send(request);
    });
    // The first request goes through sendAndWait, while the repeats from lookAgain use a plain
    // send.
    protocol::MakeGeneralUIRequest request;
    request.set_eventid(eventId);
    sendAndWait(request);
}

void MakeGeneralPanel::lookAgain() {
    protocol::MakeGeneralUIRequest request;
    request.set_eventid(eventId);
    game().send(request);
}

void MakeGeneralPanel::onInit(const Reply<protocol::MakeGeneralUIResponse>& reply) {
    if (!succeeded(reply)) return;
    generalData = reply->general();
    const tables::GeneralRow* general = cfg().general.find(generalData.cfgid());
    // Without a row there is nothing to draw, and neither oldGeneral nor the countdown is set.
    if (!general) return cclog("the general for sale %d has no row", generalData.cfgid());
    drawCard(*general, tables::clampedInt(generalData.star()));
    const General* owned = game().role->findGeneralByCfgId(general->id);
    // A copy, not a pointer, because onMake replaces the role and must still know the stars held
    // before the purchase.
    oldGeneral = owned ? std::optional(*owned) : std::nullopt;
    startCountdown(reply->lefttime());
}

void MakeGeneralPanel::drawCard(const tables::GeneralRow& general, int star) {
    showFigure(general.icon);
    Node& card = mainPanel.find("Panel_card");
    card.removeAllChildren();
    const double top = card.contentSize().height - 36;
    auto& name = utils::addAt(card, outlined(general.name, 30, color::yellow), {30, top}, anchor::kLeft);
    // Placed from the right edge of the name, so the icon follows it however long the name is.
    utils::addAt(card, box::getElementIcon(std::to_string(general.type)),
                 {name.boundingBox().origin.x + name.contentSize().width + 34, top});
    // One picture for each star, 36 apart: three stars stand at 330, 366 and 402.
    for (int i = 0; i < star; ++i) utils::addAt(card, utils::getImage("UI/star_3.png"), {330 + 36.0 * i, top});

    const struct {
        const char *name, *growth;
        double value, grow;
    } rows[] = {{"力量：", "力量成长：", general.str, general.str_grow},
                {"敏捷：", "敏捷成长：", general.agi, general.agi_grow},
                {"智力：", "智力成长：", general.inte, general.int_grow}};
    double y = top - 52;
    for (const auto& row : rows) {
        utils::addAt(card, outlined(fmt::format("{}{:g}", row.name, row.value), 24), {30, y}, anchor::kLeft);
        utils::addAt(card, outlined(fmt::format("{}{:g}", row.growth, row.grow), 24), {250, y}, anchor::kLeft);
        y -= 40;
    }
    for (int i = 0; i < 4; ++i) {
        const int skill = general.skills[i];
        auto& icon = utils::addAt(card, box::getSkillIcon(skill), {80 + 126.0 * i, 58});
        icon.setScale(0.8);
        // The skill id is captured by value, so each icon opens its own skill after the loop has
        // ended.
        utils::onClick(icon, [skill] { Tips::createSkill(skill); });
    }
    // The price depends on the stars alone and is written anew with each card.
    writeTalk(fmt::format("天寒地冻，如果谁能给我|#r{}元宝|，我便会誓死跟随！  ", makeGeneralPrice(star)), 35);
}

void MakeGeneralPanel::onMake(const Reply<protocol::MakeGeneralResponse>& reply) {
    // A refusal shows its error and leaves the button in place for another try.
    if (!reply) return ShowError(reply.errorCode());
    game().takeRole(reply->roledata());
    // Hidden after a success, so this panel sends no second purchase.
    makeButton.setVisible(false);
    if (!oldGeneral) return;
    // With 2 stars held and 3 bought, the general rises; with 3 held and 3 bought, he turns into
    // fragments.
    if (oldGeneral->star < generalData.star()) {
        // Looked up after takeRole, so this is the general with his new stars. He is found by his
        // own id, not by the table's, and the HUD gets him beside the old copy to show the change.
        const General* now = game().role->findGeneralById(oldGeneral->id);
        if (now && screens::shown().hud) screens::shown().hud->updateStarUp(*now, *oldGeneral);
    } else {
        const int souls = makeGeneralSouls(tables::clampedInt(generalData.star()));
        tips(fmt::format("获得{}碎片×{}", generalData.name(), souls));
        // The fragments stay in sight until a tap; a general new to the lord is announced by the city.
        if (const tables::GeneralRow* general = cfg().general.find(generalData.cfgid()))
            Tips::createGains({{general->upItem, souls}});
    }
}

void screens::openMakeGeneralPanel(std::int64_t eventId) {
    show<MakeGeneralPanel>(eventId);
}

}  // namespace morvex
