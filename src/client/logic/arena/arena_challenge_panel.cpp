/*
 * Lists the rings as cards, three to a page, and runs both setting up a ring and fighting one. A
 * tap on a card's attack button copies that ring's owner, type, stake and kill count into the
 * panel, opens the formation picker, and its start button sends the first bout. Each bout result
 * then moves one of the two round counters on and yields the request for the next bout, until the
 * last one shows the result card and asks for the rings again. The chosen teams and the counters
 * live in the panel because every bout request is built from them.
 */
#include "client/logic/arena/arena_challenge_panel.h"

#include <cmath>

#include <fmt/format.h>

#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/arena/arena_record_panel.h"
#include "client/logic/arena/challenge_formation.h"
#include "client/logic/tips/tips.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/page_buttons.h"
#include "client/widgets/touch.h"
#include "engine/ui/page_view.h"
#include "proto/arena.pb.h"
#include "proto/battle_result.pb.h"
#include "rules/arena.h"
#include "rules/gates.h"

namespace morvex {

using namespace engine;
using utils::addAt;
using utils::addCentered;
using utils::getImage;

namespace {

constexpr int kRingsPerPage = 3;
// Distance from one card to the next: the cards of a page sit at x 181, 544 and 907, and since a
// card is 340 wide, 23 remain between neighbours.
constexpr double kCardPitch = 363;

// Type 1 is one team against one; every other value reads as three teams a side.
std::string modeText(int type) {
    return type == 1 ? "5V5" : "15V15";
}

}  // namespace

ArenaChallengePanel::ArenaChallengePanel() : ArenaTabPanel("GUI/arena_challenge.ExportJson") {
    requestInfo();
    game().finishGuideStep(GuideFinish::ArenaChallengeOpened);
    dispatcher().on(this, &ArenaChallengePanel::onInitCallback);
    dispatcher().on(this, &ArenaChallengePanel::onSetCallback);
    dispatcher().on(this, &ArenaChallengePanel::onGiveUpCallback);
    dispatcher().on(this, &ArenaChallengePanel::onBattleCallback);
    dispatcher().on(this, &ArenaChallengePanel::onBattleResultCallback);
    animyRoundId = 1;
    myRoundId = 1;
    // Until the first reply brings the records a tap does nothing; updateData puts the real
    // handler in place.
    utils::onClick(root_.find<Widget>("Button_record"), [] {});
    auto& pages = root_.find<PageView>("PageView_challenge");
    updatePageBtn(root_.find("Button_prev"), root_.find("Button_next"), pages);
}

// The rings

void ArenaChallengePanel::requestInfo() const {
    game().send(protocol::ArenaChallengeInfoRequest());
}

void ArenaChallengePanel::onInitCallback(const Reply<protocol::ArenaChallengeInfoResponse>& reply) {
    if (succeeded(reply)) updateData(*reply);
}

void ArenaChallengePanel::updateData(const protocol::ArenaChallengeInfoResponse& data) {
    auto& pages = root_.find<PageView>("PageView_challenge");
    // Each reply rebuilds the pages from nothing, so cards of withdrawn rings do not linger.
    pages.removeAllPages();
    const auto& rings = data.challengedata();
    auto& put = root_.find<Widget>("Button_put");
    // Only the first ring is compared with the lord's id, so hiding the button relies on his own
    // ring heading the list. The test for an empty list has to come first, since Get(0) needs an
    // element.
    put.setVisible(rings.empty() || rings.Get(0).roleid() != game().role->id);
    utils::onClick(put, [this] { showFormation(); });
    // Copied into the panel because the record button is tapped long after the reply has been
    // handled.
    records_.assign(data.arenarecorddata().begin(), data.arenarecorddata().end());
    utils::onClick(root_.find<Widget>("Button_record"),
                   [this] { show<ArenaRecordPanel>(records_, ArenaRecordPanel::Mode::Ring); });
    // Seven rings give pages starting at 0, 3 and 6 with 3, 3 and 1 cards; std::min stops the last
    // page at the end of the list. No rings means no pages.
    for (int first = 0; first < rings.size(); first += kRingsPerPage) {
        auto page = std::make_unique<Widget>();
        for (int i = first; i < std::min(rings.size(), first + kRingsPerPage); ++i)
            addAt(*page, ringCard(rings.Get(i)), {181 + kCardPitch * (i - first), 240});
        pages.addPage(std::move(page));
    }
    auto& previous = root_.find<Button>("Button_prev");
    auto& next = root_.find<Button>("Button_next");
    utils::onClick(previous, [&pages] { pages.scrollToPage(pages.currentPage() - 1); });
    utils::onClick(next, [&pages] { pages.scrollToPage(pages.currentPage() + 1); });
    updatePageBtn(previous, next, pages);
}

// Builds one card in code and returns it to the caller, who places it on a page. Its handlers run
// later than the reply, so they hold copies of what they need from the ring and no reference to
// it.
std::unique_ptr<Widget> ArenaChallengePanel::ringCard(const protocol::ChallengeData& ring) {
    auto card = utils::getLayoutWidget({340, 330}, "UI/bg_challenge.png");
    card->setName("Panel_ring");
    Widget& root = *card;
    addAt(root, utils::getTextWidget({.content = ring.name(), .fontSize = 26, .shadow = true}), {170, 300});
    ImageView& frame = addAt(root, getImage(box::getGeneralBox(5)), {96, 196});
    ImageView& head = addCentered(frame, getImage(box::headImage(ring.figure())));
    const Tips::Opponent opponent{.formation = ring.formation(), .name = ring.name()};
    const auto kind = ring.type() == 1 ? Tips::OpponentKind::OneTeam : Tips::OpponentKind::ThreeTeams;
    utils::onClick(head, [kind, opponent] { Tips::createChallengeFormation(kind, opponent); });
    const std::string lines[] = {fmt::format("连胜：{}", ring.killcount()), fmt::format("奖池：{}", ring.money()),
                                 fmt::format("等级：{}-{}", rules::kRingLevel, ring.level() + 2),
                                 "类型：" + modeText(tables::clampedInt(ring.type()))};
    // The purple lines read on a dark plate of their own, not on the card's red.
    addAt(root, utils::getLayoutWidget({170, 144}, "UI/bg_challenge_name.png"), {162, 128}, anchor::kBottomLeft);
    // The four lines stand at y 250, 216, 182 and 148, inside the plate, which spans 128 to 272.
    for (int line = 0; line < 4; ++line)
        addAt(root, utils::getOutlinedText(lines[line], 22, color::purple), {172, 250 - 34.0 * line}, anchor::kLeft);

    auto& plate = addAt(root, getImage("UI/bg_challenge_name.png"), {170, -28});
    addAt(plate, getImage("UI/icon_copper1.png"), {36, 22});
    addAt(plate, utils::getOutlinedText(fmt::format("报名费：{}", rules::ringFee(ring.money())), 22), {64, 22},
          anchor::kLeft);

    const bool isOwn = ring.roleid() == game().role->id;
    // One button serves both cases: the lord's own ring offers withdrawal after a confirmation,
    // another lord's ring offers the attack.
    auto button = utils::getUniversalButton(isOwn ? "撤擂" : "攻擂", 26, [this, isOwn, ring] {
        if (isOwn) {
            return confirm(
                "撤销擂台需要扣除20%手续费，是否确定撤销？",
                [] { game().send(protocol::ArenaChallengeGiveUpRequest()); }, this);
        }
        // These fields must be filled before the picker opens: showBattleFormation takes type,
        // stake and count from them, and boutRequest takes the owner and the type.
        roleId = ring.roleid();
        type = tables::clampedInt(ring.type());
        money = ring.money();
        killCount = ring.killcount();
        showBattleFormation();
    });
    button->setName(isOwn ? "Button_giveUp" : "Button_attack");
    addAt(root, std::move(button), {170, 48});
    return card;
}

// Setting up and attacking

void ArenaChallengePanel::showFormation() {
    // The picker stays open after the request is sent; onSetCallback closes it once the server has
    // accepted the ring, so a refusal leaves the chosen teams on screen.
    _uiFormation = show<ChallengeFormation>(
        ChallengeFormationOptions{.onStart =
                                      [](ChallengeFormation& picker) {
                                          if (picker.isEmpty()) return alert("请选择武将上阵");
                                          protocol::ArenaSetChallengeRequest request;
                                          request.set_type(picker.getChallengeType());
                                          // All three teams go out whatever the type.
                                          request.set_formation1(teamText(picker.getFormation()[0]));
                                          request.set_formation2(teamText(picker.getFormation()[1]));
                                          request.set_formation3(teamText(picker.getFormation()[2]));
                                          request.set_money(picker.getMoney());
                                          request.set_count(picker.getCount());
                                          sendAndWait(request);
                                      },
                                  .scope = *this});
}

void ArenaChallengePanel::showBattleFormation() {
    _uiFormation =
        show<ChallengeFormation>(ChallengeFormationOptions{.type = type,
                                                           .money = money,
                                                           .count = killCount,
                                                           .onStart =
                                                               [this](ChallengeFormation& picker) {
                                                                   if (picker.isEmpty()) return alert("请选择武将上阵");
                                                                   // The teams are stored and both counters set back to
                                                                   // 1 before boutRequest is called, because it reads
                                                                   // them from the panel. Done later, the first bout
                                                                   // would carry the teams and rounds of the previous
                                                                   // contest.
                                                                   formation = picker.getFormation();
                                                                   animyRoundId = 1;
                                                                   myRoundId = 1;
                                                                   // No fight exists yet, so the battle id is 0; the
                                                                   // following bouts use the id handed to the callback
                                                                   // in onBattleResultCallback.
                                                                   protocol::ArenaChallengeBattleRequest request =
                                                                       boutRequest(0);
                                                                   request.set_type(picker.getChallengeType());
                                                                   sendAndWait(request);
                                                               },
                                                           .scope = *this});
}

// Builds the request for whichever bout the counters point at. It changes nothing, so the caller
// must move the counters on beforehand.
protocol::ArenaChallengeBattleRequest ArenaChallengePanel::boutRequest(std::int64_t battleId) const {
    protocol::ArenaChallengeBattleRequest request;
    request.set_type(type);
    request.set_formation1(teamText(formation[0]));
    request.set_formation2(teamText(formation[1]));
    request.set_formation3(teamText(formation[2]));
    request.set_battleid(battleId);
    request.set_myroundid(myRoundId);
    request.set_animyroundid(animyRoundId);
    request.set_roleid(roleId);
    return request;
}

void ArenaChallengePanel::onSetCallback(const Reply<protocol::ArenaSetChallengeResponse>& reply) {
    if (!succeeded(reply)) return;
    // The weak handle is tested because the picker may already be gone when the reply arrives.
    if (_uiFormation) _uiFormation->close();
    retake(reply->roledata());
}

void ArenaChallengePanel::onGiveUpCallback(const Reply<protocol::ArenaChallengeGiveUpResponse>& reply) {
    if (succeeded(reply)) retake(reply->roledata());
}

// The contest

void ArenaChallengePanel::onBattleCallback(const Reply<protocol::ArenaChallengeBattleResponse>& reply) {
    if (fight_.refused(reply)) return;
    // The round numbers handed over are those of the bout just requested, since the counters move
    // only when its result comes in.
    fight_.start(BattleConfig::BATTLE_TYPE_PVP, reply->battledata(), BattleConfig::ARENA_CHALLENGE,
                 {.moduleObj = this, .type = type, .roleId = roleId, .myRound = myRoundId, .animyRound = animyRoundId},
                 _uiFormation.get());
}

void ArenaChallengePanel::onBattleResultCallback(const Reply<protocol::ArenaChallengeBattleResultResponse>& reply) {
    // A refusal closes the fight by itself.
    if (!succeeded(reply)) return;
    // The side that lost a bout sends its next team.
    const bool won = reply->result();
    if (!fight_.isLast(*reply, [this, won](std::int64_t battleId) {
            // The counter moves before the request is built. From rounds 1 and 1, a win makes
            // animyRoundId 2 and leaves myRoundId at 1, so the attacker's first team meets the
            // second defender; a loss does the reverse.
            ++(won ? animyRoundId : myRoundId);
            return boutRequest(battleId);
        }))
        return;
    // Read before takeRole replaces the role, because the card shows the difference. With 1000
    // copper before and 1250 after, it shows 250; taken afterwards, both numbers would be equal
    // and the card would show 0.
    const std::int64_t copper = game().role->copper;
    game().takeRole(reply->roledata());
    BattleResult::show(reply->result(), reply->star(), BattleConfig::ARENA_CHALLENGE,
                       {.money = game().role->copper - copper});
    // The contest may have changed the rings, so the list is fetched anew and redrawn through
    // updateData.
    requestInfo();
}

}  // namespace morvex
