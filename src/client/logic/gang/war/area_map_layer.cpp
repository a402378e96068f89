#include "client/logic/gang/war/area_map_layer.h"

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/gang/war/city_map_layer.h"
#include "client/logic/gang/war/war_rules.h"
#include "client/logic/gang/war/world_map_scene.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/screen.h"
#include "client/widgets/touch.h"
#include "engine/animation/frame_animation.h"
#include "engine/director.h"
#include "engine/graphics/texture_cache.h"
#include "engine/scene/action.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_reader.h"
#include "engine/ui/list_view.h"

namespace morvex {

using namespace engine;

namespace {

constexpr Size kLandSize{2560, 1440};
constexpr Vec2 kPiecePositions[] = {{0, 0}, {0, -718}, {1278, 396}, {1278, -328}, {1278, -718}};
constexpr int kLandOrder = 6;
constexpr int kTouchOrder = 7;
constexpr int kFloorOrder = -100;
constexpr int kMarkerOrder = 50;
constexpr double kSlide = 0.15;
constexpr Vec2 kTopHidden{256, 729}, kTopShown{256, 529};
constexpr Vec2 kBottomHidden{540, -150}, kBottomShown{540, 0};
/// The land is painted at half its size.
constexpr double kPaintingScale = 2;
/// Under the land's pieces.
constexpr int kPaintingZ = -1;
constexpr size_t kSlotPrefix = 7;

enum MarkerTag { kCanAttack = 50, kAlliance = 51, kMine = 52, kDeclared = 53, kAttacked = 54 };

struct Marker {
    int tag;
    const char* image;
    Vec2 position;
    bool isAnimation = false;
};

constexpr Marker kMarkers[] = {
    {kCanAttack, "canAttack.png", {40, 55}},
    {kAlliance, "aFlag.png", {110, 40}},
    {kMine, "gang_flag.png", {110, 40}},
    {kDeclared, "gaf/others/xuan.gaf", {100, 130}, true},
    {kAttacked, "gaf/others/zhan.gaf", {100, 130}, true},
};

const Marker& markerOf(int tag) {
    return *std::ranges::find(kMarkers, tag, &Marker::tag);
}

/// A slot's number follows "Button_" in its name.
std::optional<int> slotNumberOf(const Node& slot) {
    if (slot.name().size() <= kSlotPrefix) return std::nullopt;
    try {
        return std::stoi(slot.name().substr(kSlotPrefix));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

AreaMapLayer::AreaMapLayer(int areaId) : areaId_(areaId) {
    game().viewName = "AreaMapLayer";
    if (areaId == 2002) screens::shown().bzCity = *this;
    if (areaId == 2005) screens::shown().lzCity = *this;
    if (const auto* cities = cfg().getGangCitys(areaId)) {
        for (const auto& [id, city] : *cities) cities_[id] = city;
    }
    createAreaLayer();
    placeEventFigures();
}

void AreaMapLayer::placeEventFigures() {
    // The figures of events that began before the map opened stand on it at once, not from the next push on.
    for (const AdEvent& event : game().role->adEvent) {
        const bool isHosted =
            event.type == tables::EventType::kBossAttack || event.type == tables::EventType::kTreasureCave;
        if (isHosted && !event.hasEnded()) game().checkOpenEvent(event);
    }
}

void AreaMapLayer::onEnter() {
    dispatcher().on(this, &AreaMapLayer::handleAreaInfo);
    dispatcher().on(this, &AreaMapLayer::updateRewardPanel);
    // Its close button is there before the report, which may never come or not decode.
    createMsgLayer();
    loadAreaInfo();
}

void AreaMapLayer::createAreaLayer() {
    land_ = &addChild(std::make_unique<Node>(), kLandOrder);
    land_->setContentSize(kLandSize);
    // The painting takes longer than a frame to decode, so that is done while the area's reply is on its way.
    const std::string painting = fmt::format("gang/area_{}.png", areaId_);
    director().textures().loadAsync(*land_, painting, [this, painting](bool) {
        auto& picture = utils::addAt(*land_, utils::getImage(painting), {0, kDesignSize.height - kLandSize.height},
                                     anchor::kBottomLeft);
        picture.setScale(kPaintingScale);
        picture.setZOrder(kPaintingZ);
    });
    for (size_t i = 0; i < std::size(kPiecePositions); ++i) {
        Node& piece = land_->addChild(loadLayout(fmt::format("GUI/WorldMapUi_{}.ExportJson", i + 1)));
        piece.place(kPiecePositions[i], anchor::kBottomLeft);
        parts_.push_back(&piece);
        for (Node* slot : piece.find("Panel_city").children()) {
            const std::optional<int> number = slotNumberOf(*slot);
            for (const auto& [id, city] : cities_) {
                if (!number || city->cityLocation != *number) continue;
                Node& town = utils::addAt(*slot, utils::getImage(fmt::format("city_{}.png", city->cityClass)),
                                          {slot->contentSize().width / 2, 44}, anchor::kBottom);
                (void)town;
                auto& plate =
                    utils::addAt(*slot, utils::getImage("UI/bg_text78.png"), {slot->contentSize().width / 2, 26});
                utils::addCentered(plate, utils::getOutlinedText(city->cityName, 24));
                utils::onClick(static_cast<Widget&>(*slot), [this, slot, city] { onCityTapped(*slot, *city); });
                cityBtns[id] = slot;
            }
        }
    }
    bindDrag();
}

void AreaMapLayer::bindDrag() {
    Node& surface = addChild(std::make_unique<Node>(), kTouchOrder);
    const auto moved = [this](const Touch& touch) {
        const Vec2 next = land_->position() + touch.delta();
        land_->setPosition({std::clamp(next.x, kDesignSize.width - kLandSize.width, 0.0),
                            std::clamp(next.y, 0.0, kLandSize.height - kDesignSize.height)});
    };
    const auto ended = [this](const Touch&) {
        if (!isOpening_) hideStrips();
    };
    surface.addTouchListener(
        {.swallows = false, .began = [](const Touch&) { return true; }, .moved = moved, .ended = ended});
    // Below everything of the map: what its cities and figures leave never reaches the world map underneath.
    Node& floor = addChild(std::make_unique<Node>(), kFloorOrder);
    floor.addTouchListener({.swallows = true, .began = [](const Touch&) { return true; }});
}

void AreaMapLayer::hideStrips() {
    if (!top_) return;
    top_->runAction(act::moveTo(kSlide, kTopHidden));
    bottom_->runAction(act::moveTo(kSlide, kBottomHidden));
}

void AreaMapLayer::onCityTapped(Node&, const tables::CityRow& city) {
    if (isOpening_ || !top_) return;
    isOpening_ = true;
    const int cityId = city.id;
    scheduleOnce(kSlide, [this, cityId] {
        isOpening_ = false;
        showCityInfo(*cities_.at(cityId));
        top_->runAction(act::moveTo(kSlide, kTopShown));
        bottom_->runAction(act::moveTo(kSlide, kBottomShown));
    });
}

void AreaMapLayer::showCityInfo(const tables::CityRow& city) {
    top_->setVisible(true);
    bottom_->setVisible(true);
    top_->find<Label>("Label_cityName").setText(city.cityName);
    Node& loot = top_->find("Panel_loot");
    loot.removeAllChildren();
    auto& owner = top_->find<Label>("Label_owner");
    auto& garrison = top_->find<Label>("Label_garrison");
    owner.setText("");
    garrison.setText("");
    if (const auto found = cityInfo.find(city.id); found != cityInfo.end()) {
        const protocol::AreaCityData& entry = found->second;
        owner.setText(entry.ownername().empty() ? "无" : entry.ownername());
        garrison.setText(std::to_string(entry.garrisonednum()));
        double x = 0;
        const auto addLoot = [&](box::Icon icon, std::int64_t amount) {
            icon->setScale(0.5);
            auto& shown = utils::addAt(loot, std::move(icon), {x + 28, loot.contentSize().height / 2});
            (void)shown;
            auto& count = utils::addAt(loot, utils::getText(fmt::format("*{}", amount), 22),
                                       {x + 60, loot.contentSize().height / 2}, anchor::kLeft);
            x += 60 + count.contentSize().width + 20;
        };
        if (war::isCounty(city)) {
            if (const tables::Award* produce = war::firstProduceOf(city))
                addLoot(box::getIcon(produce->id), entry.earnings());
        } else {
            addLoot(utils::getImage("UI/icon_gangMoney.png"), entry.earnings());
            addLoot(utils::getImage("UI/icon_gang_supplies.png"), entry.earngangsupplies());
        }
    }
    const int cityId = city.id;
    utils::onClick(bottom_->find<Widget>("Button_enter"), [cityId] { show<CityMapLayer>(cityId); });
}

void AreaMapLayer::createMsgLayer() {
    if (msgLayer_) msgLayer_->removeFromParent();
    auto layer = std::make_unique<Layer>();
    Widget& root = utils::addCentered(*layer, loadLayout("GUI/gang_area.ExportJson"));
    Node& added = runningScene().addChild(std::move(layer), ORDER_BATTLE_AREA_MSG);
    msgLayer_ = added;
    top_ = &root.find("Panel_top");
    bottom_ = &root.find("Panel_bottom");
    top_->setVisible(false);
    bottom_->setVisible(false);
    utils::onClick(root.find<Widget>("Button_close"), [this] { close(); });
    utils::onClick(root.find<Widget>("Button_income"), [this] { showRewardInfo(); });
    utils::onClick(root.find<Widget>("Button_shop"), [] { screens::openShopPanel(screens::ShopType::WarMerit); });
    if (!cities_.empty()) root.find<Label>("Label_area").setText(cities_.begin()->second->areaName);
    // Until the report has come there is nothing to tell, only the way back.
    for (const char* name : {"Button_income", "Button_shop", "Label_prestige", "Label_cities", "Label_count"}) {
        root.find(name).setVisible(hasReport_);
    }

    const Role& role = *game().role;
    prestige_ = &root.find<Label>("Label_prestige");
    prestige_->setText(fmt::format("战功：{}", role.prestige));
    const auto counties = std::ranges::count_if(myCity, [](int id) {
        const tables::CityRow* city = cfg().city.find(id);
        return city && war::isCounty(*city);
    });
    const tables::PositionRow* post = cfg().positions.find(std::max(1, game().post));
    root.find<Label>("Label_cities").setText(fmt::format("占领城池：{}/{}", counties, post ? post->city : 0));
    root.find<Label>("Label_count").setText(fmt::format("掠夺次数：{}/5", 5 - role.gangCityBattleCount));
}

void AreaMapLayer::showRewardInfo() {
    auto owned = Dialog::createByJson("GUI/gang_earn.ExportJson", {.mask = "public/mask.png"});
    Dialog& dialog = show(std::move(owned));
    rewardDialog_ = dialog;
    Node& root = dialog.root;
    fillRewardBoxes();
    utils::onClick(root.find<Widget>("Button_close"), [&dialog] { dialog.close(); });
    auto& list = root.find<ListView>("ListView_cities");
    int k = 0;
    for (const int cityId : myCity) {
        const tables::CityRow* city = cfg().city.find(cityId);
        if (!city) continue;
        auto row = std::make_unique<Widget>();
        row->setContentSize({list.contentSize().width, 36});
        row->setTouchEnabled(true);
        utils::addAt(*row,
                     utils::getText(fmt::format("{}.{} -- {}", ++k, city->areaName, city->cityName), 22, color::yellow),
                     {10, 18}, anchor::kLeft);
        Widget& added = list.pushBack(std::move(row));
        utils::onClick(added, [&dialog, cityId] {
            dialog.close();
            show<CityMapLayer>(cityId);
        });
    }
    root.find<Label>("Label_cityCount").setText(std::to_string(myCity.size()));
    root.find<Label>("Label_bonus").setText(war::bonusText(static_cast<int>(myCity.size())));
    Node& cities = root.find("Panel_cities");
    utils::onClick(root.find<Widget>("Button_myCities"), [&cities] { cities.setVisible(!cities.isVisible()); });
    utils::onClick(root.find<Widget>("Button_collect"), [this] {
        protocol::GangCityGainRewardRequest request;
        request.set_areaid(areaId_);
        game().send(request);
    });
}

void AreaMapLayer::fillRewardBoxes() {
    if (!rewardDialog_) return;
    const Role& role = *game().role;
    Node& root = rewardDialog_->root;
    root.find<Label>("Label_gold").setText(std::to_string(role.areaCityGold));
    root.find<Label>("Label_silver").setText(std::to_string(role.areaCitySilver));
    root.find<Label>("Label_exp").setText(std::to_string(role.areaCityExp));
    root.find<Label>("Label_prestige").setText("");
}

void AreaMapLayer::loadAreaInfo() {
    protocol::GangAreaInfoRequest request;
    request.set_areaid(areaId_);
    sendAndWait(request);
}

void AreaMapLayer::updateRewardPanel(const Reply<protocol::GangCityGainRewardResponse>& reply) {
    if (!reply) return;
    game().takeRole(reply->roledata());
    fillRewardBoxes();
    if (prestige_ && msgLayer_) prestige_->setText(fmt::format("战功：{}", game().role->prestige));
}

void AreaMapLayer::handleAreaInfo(const Reply<protocol::GangAreaInfoResponse>& reply) {
    if (!reply) {
        // Later reports keep what the map shows; a map without any would show nothing, so it goes and tells why.
        if (hasReport_) return;
        ShowError(reply.errorCode());
        close();
        return;
    }
    cityInfo.clear();
    for (const protocol::AreaCityData& entry : reply->areainfo()) {
        cityInfo[tables::clampedInt(entry.cityid())] = entry;
        if (const auto slot = cityBtns.find(tables::clampedInt(entry.cityid())); slot != cityBtns.end()) {
            for (const Marker& marker : kMarkers) slot->second->removeChildByTag(marker.tag);
        }
    }
    // The report counts the income up to now, which the income dialog shows.
    if (reply->has_roledata()) game().takeRole(reply->roledata());
    myCity.assign(reply->mycity().begin(), reply->mycity().end());
    allianceCity.assign(reply->alliancecity().begin(), reply->alliancecity().end());
    canAttackCity.assign(reply->canattackcity().begin(), reply->canattackcity().end());
    hasReport_ = true;
    createMsgLayer();
    markCities(reply->canattackcity(), kCanAttack);
    markCities(reply->alliancecity(), kAlliance);
    markCities(reply->mycity(), kMine);
    markCities(reply->declarecity(), kDeclared);
    markCities(reply->attackcity(), kAttacked);
}

void AreaMapLayer::markCities(const google::protobuf::RepeatedField<std::int64_t>& ids, int tag) {
    const Marker& marker = markerOf(tag);
    for (const std::int64_t number : ids) {
        const int id = tables::clampedInt(number);
        const auto slot = cityBtns.find(id);
        if (slot == cityBtns.end()) continue;
        slot->second->removeChildByTag(tag);
        if (marker.isAnimation) {
            auto& animation = slot->second->addChild(std::make_unique<FrameAnimation>(marker.image), kMarkerOrder, tag);
            animation.setPosition(marker.position);
            animation.startLooping();
        } else {
            slot->second->addChild(utils::getImage(marker.image), kMarkerOrder, tag).setPosition(marker.position);
        }
    }
}

void AreaMapLayer::leave() {
    if (msgLayer_) msgLayer_->removeFromParent();
    removeFromParent();
}

void AreaMapLayer::onClosed() {
    if (screens::shown().bzCity.get() == this) screens::shown().bzCity = nullptr;
    if (screens::shown().lzCity.get() == this) screens::shown().lzCity = nullptr;
    if (screens::shown().worldMap) static_cast<WorldMapLayer&>(*screens::shown().worldMap).refresh();
}

}  // namespace morvex
