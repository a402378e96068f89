/*
 * Runs the screen of a single city: entering it requests the city record, and updateInfo() redraws
 * owner, income, start button, challenger and strength bars from the reply. The start button's
 * action depends on the kind of city and on who holds or challenges it, and leads to a
 * declaration, an attack or a garrison. An attack goes in rounds: the picker's line-up is sent,
 * the reply starts the fight, and the result handler either requests the next round with the same
 * line-up or shows the outcome. The draw methods read _cityInfo, so they may run only after
 * updateInfo() has stored it.
 */
#include "client/logic/gang/war/city_map_layer.h"

#include "client/base/cfg.h"
#include "client/base/gaf_manager.h"
#include "client/battle/battle.h"
#include "client/battle/battle_result.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/formation/ui_formation.h"
#include "client/logic/gang/war/building_def.h"
#include "client/logic/gang/war/war_rules.h"
#include "client/net/dispatcher.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/overlays.h"
#include "client/widgets/touch.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"
#include "proto/battle_result.pb.h"

namespace morvex {

using namespace engine;

namespace {

constexpr int kBuildings = 4;
constexpr Size kBarSize{160, 60};
constexpr double kIncomeIconScale = 0.3;
// Vertical step between income lines; the first line stands 30 below the panel's top, so the
// second is at 74 and the third at 118.
constexpr double kLineHeight = 44;
constexpr char kCityCapTip[] = "你的个人城池数量已达上限,无法占领该城池";
// Asked before a county attack when helpNum is above 0.
constexpr char kDetourQuestion[] = "此城相距较远，需要借道其他城池才能攻打，宣战消耗将增加25%，是否攻打？";

/// Where each building's strength bar stands, over its roof.
constexpr Vec2 kBarPlaces[kBuildings] = {{640, 560}, {640, 130}, {300, 446}, {980, 446}};

// Tells which entries of a saved line-up may be preset in the picker; entries of other types are
// dropped by the garrison methods.
bool isPlaced(const TeamEntry& entry) {
    return entry.type == TeamEntry::kStoredGeneral || entry.type == TeamEntry::kStoredMachine;
}

}  // namespace

// Keeps a reference to the city's config row, so the row has to outlive the layer. The static
// parts are built here; live data comes later through onEnter().
CityMapLayer::CityMapLayer(int cityId)
    : Screen("CityMapLayer", ORDER_BATTLE_CITY),
      _cfgCity(cfg().city.at(cityId)),
      root_(addPanel("GUI/gang_city.ExportJson")),
      _cityId(cityId) {
    hostFights();
    // A county's title starts with the name of the city that its hierarchy points to. Other
    // cities, and counties whose hierarchy matches no row, use the area name instead.
    const tables::CityRow* seat = war::isCounty(_cfgCity) ? cfg().city.find(_cfgCity.hierarchy) : nullptr;
    const std::string head = seat ? seat->cityName : _cfgCity.areaName;
    root_.find<Label>("Label_title").setText(head + "-" + _cfgCity.cityName);
    root_.find<Label>("Label_owner").setText("所属:无");
    buildBuildings();
    auto& start = root_.find<Button>("Button_start");
    start.setPosition({kDesignSize.width - 130, 130});
    // Only this button asks for the area's data on the way out; a close() from elsewhere sends
    // nothing.
    utils::onClick(root_.find<Widget>("Button_close"), [this] {
        protocol::GangAreaInfoRequest request;
        request.set_areaid(_cfgCity.areaId);
        game().send(request);
        close();
    });
}

// Handlers are registered before the request goes out, so the reply cannot arrive without a
// receiver.
void CityMapLayer::onEnter() {
    Dispatcher& replies = dispatcher();
    replies.on(this, &CityMapLayer::onGangCityInfo);
    replies.on(this, &CityMapLayer::onGangPersonalCityBattle);
    replies.on(this, &CityMapLayer::onGangCityBattle);
    replies.on(this, &CityMapLayer::onGangFormationSave);
    replies.on(this, &CityMapLayer::onGangCityDeclar);
    Wait::showFor(messageType(protocol::GangCityInfoRequest()));
    loadCity();
}

// A layer that has already left its parent ignores the call, so a repeated close does not reach
// Screen::close() again.
void CityMapLayer::close() {
    if (!parent()) return;
    Screen::close();
}

// Asks for a fresh city record; onGangCityInfo() redraws from it. Used on entry and when a
// countdown runs out.
void CityMapLayer::loadCity() {
    protocol::GangCityInfoRequest request;
    request.set_cityid(_cityId);
    game().send(request);
}

// Fills bars_ with exactly kBuildings entries, in building order, because updateInfo() finds a bar
// by building id minus one. Counties use only the first two buildings.
void CityMapLayer::buildBuildings() {
    const bool isCounty = war::isCounty(_cfgCity);
    for (int index = 1; index <= kBuildings; ++index) {
        auto& building = root_.find<Widget>(fmt::format("Button_building_{}", index));
        if (index > 2) building.setVisible(!isCounty);
        if (index > 2 && isCounty) {
            // The null entry keeps the positions aligned: a county ends up with two bars followed
            // by two nulls, and readers must test for null.
            bars_.push_back(nullptr);
            continue;
        }
        utils::onClick(building, [this, index] { buildingClickHandle(index); });
        utils::ProgressBar bar = utils::getProgressBarWidget(
            {.bgImage = "public/strip_em.png", .bgSize = kBarSize, .barImage = "public/strip_red.png"});
        // Bars start full and keep that value until a city record brings the real strength.
        bar.bar.setPercent(100);
        bar.bar.setName(fmt::format("LoadingBar_building_{}", index));
        auto glow = GafCache().create("xuetiao", GAF_TYPE_OTHER);
        glow->startLooping();
        utils::addCentered(*bar.frame, std::move(glow));
        // The raw pointer is taken before the frame is moved into root_. Ownership passes to the
        // tree while the bar stays at the same address, so the pointer remains valid as long as
        // the frame does.
        bars_.push_back(&bar.bar);
        utils::addAt(root_, std::move(bar.frame), kBarPlaces[index - 1]).setZOrder(3);
    }
    root_.find("Image_tiger_1").setVisible(isCounty);
    root_.find("Image_tiger_2").setVisible(isCounty);
}

// The redraw

void CityMapLayer::updateInfo(const protocol::CityInfo& cityInfo) {
    _cityInfo = cityInfo;
    _pauseBattleId = cityInfo.pausebattleid();
    helpNum = cityInfo.attackhelpernum();
    root_.find<Label>("Label_owner")
        .setText("所属：" + (cityInfo.ownername().empty() ? std::string("无") : cityInfo.ownername()));
    // The payout label dies here, and coolDown's callback holds a reference to it. The timer must
    // therefore be cancelled in this same call, before it can tick again.
    root_.find("Panel_income").removeAllChildren();
    // Hidden by default; showChallenger() turns it on again only when there is a challenger to
    // show.
    root_.find("Panel_challenger").setVisible(false);
    coolDown.cancel();
    coolDown2.cancel();
    showIncome();
    showStartButton();
    showChallenger();
    for (const protocol::CityBuildingData& building : cityInfo.buildingdata()) {
        // Ids outside 1 to 4 and the null bars of a county are skipped. The record holds a
        // fraction while the bar takes percent, so 0.35 becomes 35.
        if (building.id() >= 1 && building.id() <= kBuildings && bars_[building.id() - 1])
            bars_[building.id() - 1]->setPercent(building.percent() * 100);
    }
}

// Lays out the income panel from the top down. A free county shows its production rate, an owned
// county shows earnings, payout time, bonus and tax, and other cities show gang money and
// supplies. The panel must be empty on entry, which updateInfo() sees to.
void CityMapLayer::showIncome() {
    Node& panel = root_.find("Panel_income");
    const protocol::CityInfo& info = *_cityInfo;
    double y = panel.contentSize().height - 30;
    // Places the parts from left to right and then moves y down for the next line. The scaled
    // width counts: a 100 wide icon at scale 0.6 starts at 20, and the next part starts at 20 + 60
    // + 8 = 88.
    const auto addLine = [&](std::vector<std::unique_ptr<Widget>> parts) {
        double x = 20;
        for (auto& part : parts) {
            auto& placed = utils::addAt(panel, std::move(part), {x, y}, anchor::kLeft);
            x += placed.contentSize().width * placed.scale().x + 8;
        }
        y -= kLineHeight;
    };
    const auto icon = [](box::Icon picture, double scale) {
        picture->setScale(scale);
        return std::unique_ptr<Widget>(std::move(picture));
    };
    const auto text = [](const std::string& words, Color colour = kWhite) {
        return std::unique_ptr<Widget>(utils::getText(words, 22, colour));
    };
    // Adds the payout line with a running countdown.
    const auto addPayout = [&] {
        auto countdown = utils::getText("", 22);
        // Taken before the move below, which leaves the unique_ptr empty; the label object itself
        // stays where it is.
        Label& label = *countdown;
        std::vector<std::unique_ptr<Widget>> parts;
        parts.push_back(text("发放奖励"));
        // The countdown has to be the last part: addLine() measures it while its text is still
        // empty, so anything after it would overlap the time.
        parts.push_back(std::move(countdown));
        addLine(std::move(parts));
        label.setName("Label_payout");
        startCountdown(label, info.earnlefttime(), "", coolDown);
    };
    if (war::isCounty(_cfgCity)) {
        const tables::Award* produce = war::lastProduceOf(_cfgCity);
        if (info.ownerid() == 0) {
            // A free county without a production entry leaves the panel empty.
            if (!produce) return;
            std::vector<std::unique_ptr<Widget>> parts;
            parts.push_back(icon(box::getIcon(produce->id), kIncomeIconScale * 2));
            parts.push_back(text(fmt::format("*{}", produce->amount)));
            parts.push_back(text("/10分钟"));
            return addLine(std::move(parts));
        }
        std::vector<std::unique_ptr<Widget>> parts;
        // An owned county still shows its earnings when there is no production entry; only the
        // icon is left out.
        if (produce) parts.push_back(icon(box::getIcon(produce->id), kIncomeIconScale * 2));
        parts.push_back(text(fmt::format("*{}", info.earnings())));
        addLine(std::move(parts));
        addPayout();
        std::vector<std::unique_ptr<Widget>> shares;
        shares.push_back(text("加成 : " + utils::numberText(info.bonus()) + "%", color::green));
        shares.push_back(text("赋税 : " + utils::numberText(info.tax()) + "%", color::red));
        return addLine(std::move(shares));
    }
    std::vector<std::unique_ptr<Widget>> money;
    money.push_back(icon(utils::getImage("UI/icon_gangMoney.png"), 0.8));
    money.push_back(text(fmt::format("*{}", info.earnings())));
    addLine(std::move(money));
    std::vector<std::unique_ptr<Widget>> supplies;
    supplies.push_back(icon(utils::getImage("UI/icon_gang_supplies.png"), 0.8));
    supplies.push_back(text(fmt::format("*{}", info.earngangsupplies())));
    addLine(std::move(supplies));
    // Only members of the owning gang see the payout time. The test against 0 keeps a player whose
    // gangId is 0 from matching a city without an owner.
    if (info.ownerid() != 0 && info.ownerid() == game().role->gangId) addPayout();
}

void CityMapLayer::showChallenger() {
    const protocol::CityInfo& info = *_cityInfo;
    // Counties have no challenger box. Returning here leaves the panel hidden, as updateInfo() set
    // it.
    if (war::isCounty(_cfgCity) || info.challengeid() <= 0) return;
    Node& box = root_.find("Panel_challenger");
    box.setVisible(true);
    box.find<Label>("Label_challenger").setText("进攻帮派：" + info.challengename());
    // Uses its own timer, because the payout countdown can run at the same time in coolDown.
    startCountdown(box.find<Label>("Label_challengeTime"), war::secondsOf(info.challengelefttime()), "挑战倒计时：",
                   coolDown2);
}

// Shows the time left, counts it down each second and reloads the city after zero. The callback
// holds references to label and timer, so the timer must be cancelled whenever the label is
// removed. With 2 seconds it shows 2, 1 and 0, and the tick after that reloads.
void CityMapLayer::startCountdown(Label& label, long long seconds, std::string prefix, Timer& timer) {
    // Shared between this call and the callback, which needs a count that lasts from tick to tick.
    auto left = std::make_shared<long long>(seconds);
    // A negative time is shown as zero, and the first tick then reloads.
    label.setText(prefix + utils::getLenQueTime(std::max(0LL, *left)));
    timer = schedule(1, [this, &label, left, prefix, &timer] {
        if (*left <= 0) {
            // Stopped before the reload, or each further tick would send another request until the
            // reply came.
            timer.cancel();
            return loadCity();
        }
        --*left;
        label.setText(prefix + utils::getLenQueTime(*left));
    });
}

// Picks the one action open to the player and leaves action empty when there is none, which hides
// the button. For a city that is not a county and a player in gang 7: owner 0 and challenger 0
// offers a declaration, owner 0 or 9 with challenger 7 an attack, owner 7 a garrison, and owner 9
// with challenger 3 nothing.
void CityMapLayer::showStartButton() {
    const protocol::CityInfo& info = *_cityInfo;
    auto& start = root_.find<Button>("Button_start");
    Node& cost = root_.find("Panel_cost");
    std::function<void()> action;
    const char* image = "UI/btn_kaizhan.png";
    bool showsCost = false;
    const std::int64_t roleId = game().role->id;
    const std::int64_t gangId = game().role->gangId;
    // A gangId of 0 means no gang here, so it must not match an ownerid or challengeid of 0.
    const bool isOwnGuild = gangId > 0 && info.ownerid() == gangId;
    const bool challengesIt = gangId > 0 && info.challengeid() == gangId;
    if (war::isCounty(_cfgCity)) {
        // Counties belong to a player and not to a gang, so the owner is compared with the role
        // id.
        if (info.canattack() && info.ownerid() != roleId) {
            showsCost = true;
            action = [this] {
                // Read when the button is pressed, so it uses the helpNum of the latest record.
                // Above 0 the player must confirm the detour first.
                if (helpNum <= 0) return startPersonalCityBattle();
                confirm(
                    kDetourQuestion, [this] { startPersonalCityBattle(); }, this);
            };
            showCountyCost();
        }
    } else if (info.ownerid() == 0 && info.challengeid() == 0) {
        image = "UI/btn_xuanzhan.png";
        showsCost = true;
        action = [this] { declarGangCityBattle(); };
        showDeclarationCost();
    } else if (info.ownerid() == 0 && challengesIt) {
        action = [this] { startGangCityBattle(); };
    } else if (isOwnGuild) {
        image = "UI/btn_zhushou.png";
        action = [this] { garrisonGangCity(); };
    } else if (info.ownerid() != 0 && challengesIt) {
        action = [this] { startGangCityBattle(); };
    }
    start.setVisible(static_cast<bool>(action));
    start.setImages(image);
    // A box left from an earlier state would show a stale price.
    cost.setVisible(showsCost);
    // Without an action the button gets a handler that does nothing, since calling an empty
    // std::function would throw.
    utils::onClick(
        start, action ? action : [] {});
}

// Fills the price box for a county attack. The earnings are passed on only for an owned county; a
// free one is priced without them.
void CityMapLayer::showCountyCost() {
    const protocol::CityInfo& info = *_cityInfo;
    const std::optional<int> earnings = info.ownerid() != 0 ? std::optional<int>(info.earnings()) : std::nullopt;
    Node& iconHost = root_.find("Panel_costIcon");
    // The icon host is shared with showDeclarationCost() and filled again on each redraw, so the
    // old icon has to go first.
    iconHost.removeAllChildren();
    utils::addCentered(iconHost, box::getIcon(war::attackCurrencyOf(_cfgCity))).setScale(kIncomeIconScale * 2);
    // Rounded to the nearest whole number, with halves going up: 12.5 shows as *13.
    root_.find<Label>("Label_cost").setText(fmt::format("*{}", std::lround(war::countyAttackCost(_cfgCity, earnings))));
}

void CityMapLayer::showDeclarationCost() {
    Node& iconHost = root_.find("Panel_costIcon");
    iconHost.removeAllChildren();
    utils::addCentered(iconHost, utils::getImage("UI/icon_gangMoney.png")).setScale(0.7);
    root_.find<Label>("Label_cost").setText(fmt::format("*{}", war::declarationCost(_cfgCity)));
}

// The buildings

void CityMapLayer::buildingClickHandle(int index) {
    // Clicks before the first record has come, or on a building that the record does not list, do
    // nothing.
    if (!_cityInfo || index > _cityInfo->buildingdata_size()) return;
    const protocol::CityBuildingData& building = _cityInfo->buildingdata(index - 1);
    const protocol::CityInfo& info = *_cityInfo;
    const std::string gangName = info.has_gang() && !info.gang().name().empty() ? info.gang().name() : "无";
    std::unique_ptr<Dialog> dialog;
    if (war::isCounty(_cfgCity)) {
        if (info.ownerid() == 0) {
            // The dialog receives a pointer to the config row's army list and not a copy, so the
            // row must outlive it.
            dialog =
                std::make_unique<BuildingDef>(BuildingDefOptions{.npcList = &_cfgCity.battleList, .buildId = index});
        } else if (info.ownerid() == game().role->id) {
            // The owner goes straight to the picker, and no dialog is opened.
            return garrisonCountyBuilding(index);
        } else {
            // A county building shows only its first line-up; with none saved the dialog gets an
            // empty team.
            Team team = building.formation().empty() ? Team() : parseTeam(building.formation(0));
            dialog = std::make_unique<BuildingDef>(
                BuildingDefOptions{.generalList = std::move(team),
                                   .masterName = info.ownername(),
                                   .masterLevel = tables::clampedInt(info.master().level()),
                                   .gangName = gangName});
        }
    } else if (info.ownerid() == 0) {
        const size_t place = static_cast<size_t>(index - 1);
        // A building with no entry in the config shows an empty army.
        std::vector<int> armies = place < _cfgCity.battleList.size() ? _cfgCity.battleList[place] : std::vector<int>();
        dialog = std::make_unique<GangBuildingDef>(GangBuildingDefOptions{
            .npcList = std::move(armies), .type = tables::clampedInt(building.id()), .percent = building.percent()});
    } else {
        std::vector<DefenderGroup> groups;
        const size_t place = static_cast<size_t>(building.id() - 1);
        // The city's own helper army always forms the first group, ahead of the players' teams. An
        // id beyond extraArmy gives army 0; an id of 0 wraps to a huge place and ends up there as
        // well.
        groups.push_back({.helperArmy = place < _cfgCity.extraArmy.size() ? _cfgCity.extraArmy[place] : 0});
        for (const std::string& text : building.formation()) {
            // An empty line-up is stored as this text and would otherwise add a group without
            // members.
            if (text == "[]") continue;
            Team team = parseTeam(text);
            // The name is copied out before the team is moved into the group. It comes from the
            // first entry, and stays empty if that entry has no owner name.
            const std::string owner = team.empty() ? "" : team.front().ownerName.value_or("");
            groups.push_back({.masterName = owner, .team = std::move(team)});
        }
        dialog = std::make_unique<GangBuildingDef>(GangBuildingDefOptions{.gangDefList = std::move(groups),
                                                                          .type = tables::clampedInt(building.id()),
                                                                          .percent = building.percent()});
    }
    buildingDef = show(std::move(dialog));
}

// Shared way into the line-up picker. Attacks pass an empty preset with helper set; garrisons pass
// the saved line-up without it. The handle is kept so that the reply handlers can close the picker
// once the server has answered.
void CityMapLayer::openPicker(std::string title, Team preset, bool helper, std::function<void(UIFormation&)> onStart) {
    _uiFormation = show<UIFormation>(FormationOptions{.startBtnText = std::move(title),
                                                      .formation = std::move(preset),
                                                      .onStart = std::move(onStart),
                                                      .scope = *this,
                                                      .helper = helper,
                                                      .cfgCity = &_cfgCity});
}

// Needs a stored record and an index already checked against it, as buildingClickHandle() does.
void CityMapLayer::garrisonCountyBuilding(int index) {
    const protocol::CityBuildingData& building = _cityInfo->buildingdata(index - 1);
    Team preset = building.formation().empty() ? Team() : parseTeam(building.formation(0));
    std::erase_if(preset, [](const TeamEntry& entry) { return !isPlaced(entry); });
    // There is no member check here, unlike in the other pickers, so the owner can also save an
    // empty line-up for a building.
    openPicker("完成\n布置", std::move(preset), false, [this, index](UIFormation& picker) {
        protocol::GangFormationSaveRequest request;
        request.set_cfgcityid(_cityId);
        request.set_buildingid(index);
        request.set_formation(teamText(picker.getFormation()));
        sendAndWait(request);
    });
}

// The actions

void CityMapLayer::startPersonalCityBattle() {
    openPicker("开始\n攻城", {}, true, [this](UIFormation& picker) {
        if (!picker.requireMembers()) return;
        // Kept because onPersonalGangBattleResult() sends the same text again for each following
        // round.
        fightFormation = teamText(picker.getFormation());
        protocol::GangPersonalCityBattleRequest request;
        // The first round carries 0; later rounds carry the battle id that the result reply
        // brought.
        request.set_battleid(0);
        request.set_cfgcityid(_cityId);
        request.set_formation(fightFormation);
        sendAndWait(request);
    });
}

void CityMapLayer::declarGangCityBattle() {
    protocol::GangCityDeclarRequest request;
    request.set_cfgcityid(_cityId);
    sendAndWait(request);
}

// Attacks a city that is not a county. A paused battle is resumed at once without a picker;
// otherwise the player chooses a line-up first.
void CityMapLayer::startGangCityBattle() {
    // The handle is weak and tests false when no building dialog is open.
    if (buildingDef) buildingDef->close();
    if (_pauseBattleId > 0) {
        protocol::GangCityBattleRequest request;
        request.set_cfgcityid(_cityId);
        return game().send(request);
    }
    openPicker("开始\n攻城", {}, true, [this](UIFormation& picker) {
        if (!picker.requireMembers()) return;
        fightFormation = teamText(picker.getFormation());
        protocol::GangCityBattleRequest request;
        request.set_battleid(0);
        request.set_cfgcityid(_cityId);
        request.set_formation(fightFormation);
        sendAndWait(request);
    });
}

// Opens the picker with the player's own team already in it. Unlike the county version it sends no
// building id, since the line-up is saved for the city as a whole.
void CityMapLayer::garrisonGangCity() {
    Team preset;
    for (const protocol::CityBuildingData& building : _cityInfo->buildingdata()) {
        for (const std::string& text : building.formation()) {
            Team team = parseTeam(text);
            // A team counts as the player's if at least one entry belongs to them. Should several
            // match, the last one found is used; with no match the picker starts empty.
            if (std::ranges::any_of(team, [](const TeamEntry& entry) { return entry.ownerId == game().role->id; }))
                preset = std::move(team);
        }
    }
    std::erase_if(preset, [](const TeamEntry& entry) { return !isPlaced(entry); });
    openPicker("完成\n布置", std::move(preset), false, [this](UIFormation& picker) {
        if (!picker.requireMembers()) return;
        protocol::GangFormationSaveRequest request;
        request.set_cfgcityid(_cityId);
        request.set_formation(teamText(picker.getFormation()));
        sendAndWait(request);
    });
}

// The replies

void CityMapLayer::onGangCityInfo(const Reply<protocol::GangCityInfoResponse>& reply) {
    if (!reply) return;
    // The role is taken over first, because the redraw compares the city's owner and challenger
    // with the role's id and gang.
    game().takeRole(reply->roledata());
    updateInfo(reply->cityinfo());
}

// Shared by both kinds of attack when the server turns a round down.
void CityMapLayer::refuseRound(const std::string& errorCode) {
    ShowError(errorCode);
    // A refused round after a finished one must not leave the player in that fight.
    battlePanel.abandon();
}

void CityMapLayer::onGangPersonalCityBattle(const Reply<protocol::GangPersonalCityBattleResponse>& reply) {
    if (!reply) return refuseRound(reply.errorCode());
    // A county taken without a fight still closes the one that ran and the picker.
    closeRunningFight(_uiFormation.get());
    game().takeRole(reply->roledata());
    // An ended attack has no fight to play, so only the city is redrawn.
    if (reply->isended()) return updateInfo(reply->cityinfo());
    battlePanel.start(fightTypeOf(reply->ispvp()), reply->battledata(), BattleConfig::SINGEL_COUNTRY,
                      {.moduleObj = this, .cityId = tables::clampedInt(reply->cityinfo().cityid())}, nullptr);
}

// Called when a county fight has been played. Until the server reports the end it requests another
// round, whose reply starts the next fight; after that it shows the result and redraws.
void CityMapLayer::onPersonalGangBattleResult(const Reply<protocol::GangPersonalBattleResultResponse>& reply) {
    const tables::CityRow* city = cfg().city.find(reply->cityinfo().cityid());
    // Results for other kinds of city are left alone. An id that is missing from the table still
    // passes.
    if (city && !war::isCounty(*city)) return;
    if (!reply->isended()) {
        protocol::GangPersonalCityBattleRequest request;
        request.set_cfgcityid(reply->cityinfo().cityid());
        request.set_formation(fightFormation);
        request.set_battleid(reply->battleid());
        return game().send(request);
    }
    game().takeRole(reply->roledata());
    // Copied out of the reply for the callback below. The tip concerns a won city that could not
    // be kept, so a defeat never shows it.
    const bool isFull = reply->result() && reply->istokencityfull();
    BattleResult::show(reply->result(), reply->star(), BattleConfig::SINGEL_COUNTRY,
                       {.itemList = toRewards(reply->itemlist()), .token = reply->token()}, *this, [isFull] {
                           if (isFull) tips(kCityCapTip);
                       });
    updateInfo(reply->cityinfo());
    if (_uiFormation) _uiFormation->close();
}

void CityMapLayer::onGangCityBattle(const Reply<protocol::GangCityBattleResponse>& reply) {
    if (!reply) return refuseRound(reply.errorCode());
    game().takeRole(reply->roledata());
    battlePanel.start(fightTypeOf(reply->ispvp()), reply->battledata(), BattleConfig::GANG_COUNTRY,
                      {.moduleObj = this,
                       .cityId = tables::clampedInt(reply->cityinfo().cityid()),
                       .build = tables::clampedInt(reply->buildingid())},
                      _uiFormation.get());
}

// The gang counterpart of onPersonalGangBattleResult(), with the same loop of rounds until the
// server reports the end.
void CityMapLayer::onGangBattleResult(const Reply<protocol::GangBattleResultResponse>& reply) {
    if (!reply->isended()) {
        protocol::GangCityBattleRequest request;
        request.set_cfgcityid(reply->cityinfo().cityid());
        // A resumed attack on a fresh screen has no line-up of its own.
        if (!fightFormation.empty()) request.set_formation(fightFormation);
        request.set_battleid(reply->battleid());
        return game().send(request);
    }
    BattleResult::show(reply->result(), reply->star(), BattleConfig::GANG_COUNTRY,
                       {.contribution = reply->contribution(), .prestige = reply->pestige()}, *this);
    game().takeRole(reply->roledata());
    updateInfo(reply->cityinfo());
    if (_uiFormation) _uiFormation->close();
}

// The reply carries the new city record, so the redraw can switch the start button without another
// request.
void CityMapLayer::onGangCityDeclar(const Reply<protocol::GangCityDeclarResponse>& reply) {
    if (!succeeded(reply)) return;
    alert("宣战成功");
    updateInfo(reply->cityinfo());
}

// Answers the saves of both garrisonCountyBuilding() and garrisonGangCity(). A refused save leaves
// the picker open, so the line-up is not lost.
void CityMapLayer::onGangFormationSave(const Reply<protocol::GangFormationSaveResponse>& reply) {
    if (!succeeded(reply)) return;
    tips("驻守成功");
    game().takeRole(reply->roledata());
    if (_uiFormation) _uiFormation->close();
    updateInfo(reply->cityinfo());
}

}  // namespace morvex
