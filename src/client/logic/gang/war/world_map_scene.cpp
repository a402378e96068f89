/*
 * Runs the world map from loading to leaving. The scene loads its sprite sheets first and adds the
 * layer only when they are ready; the layer then builds the area buttons and the badge from local
 * tables and asks the server who owns what. The reply finds each button again by its tag, which is
 * the area id, and writes labels around it. A tap on an open area leads to that area's own map.
 * The scene and the layer share state through game() and screens::shown(), which must be reset
 * however the player leaves.
 */
#include "client/logic/gang/war/world_map_scene.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/game.h"
#include "client/guide_codes.h"
#include "client/logic/gang/war/area_map_layer.h"
#include "client/logic/gang/war/war_rules.h"
#include "client/lookups.h"
#include "client/net/dispatcher.h"
#include "client/quit.h"
#include "client/scene.h"
#include "client/screens.h"
#include "client/sound.h"
#include "client/text/formats.h"
#include "client/widgets/color.h"
#include "client/widgets/desc.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/loading.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/director.h"
#include "engine/graphics/sprite_frame_cache.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scroll_view.h"
#include "native/irregular_button.h"
#include "proto/gang_war.pb.h"

namespace morvex {

using namespace engine;

namespace {

// Loaded in onEnter and dropped in onExit from this one list, so a sheet added here is also
// released.
constexpr const char* kSheets[] = {"GUI/Map_World0", "GUI/Map_World1", "GUI/UI_City0"};
constexpr double kEdge = 10;
constexpr double kLitSeconds = 0.2;
constexpr double kLitScale = 1.04;
/// Over every area, whose depths go up to 8.
constexpr int kLabelOrder = 20;
constexpr double kLabelRise = 100;
constexpr Size kPostTouchArea{200, 250};
using tables::kTopPost;

// The figures are plain text and follow no constant: a change to the 2.5% bonus or to the hours of
// the county war has to be repeated here by hand. The # and | marks are left for desc::getText to
// read.
constexpr char kHelpText[] =
    "#g一、九州争霸\\n"
    "1.天下分为|#r九州|，随主公等级提升依次开放，开放等级越高的州郡，城池产出越丰厚。\\n"
    "2.每个州郡设有|#r州城|、|#r郡城|与|#r县城|三级城池。\\n"
    "\\n"
    "#g二、县城\\n"
    "1.县城由主公|#r独自|攻打，每日可攻打|#r5|次，胜负都计入次数。\\n"
    "2.每个郡的首座县城可直接攻打；其余县城须先占领同郡的县城，否则需|#r借道|其他城池，宣战消耗增加|#r25%|。\\n"
    "3.攻下县城后可派武将|#r驻守|城中的主城与城墙，驻守的武将不能再驻守其他县城。\\n"
    "4.县城每|#r10分钟|产出一次，产出积攒于城中，在州郡地图中|#r征收|。每多占领一座城池，所有城池产出加成|#r2.5%|。\\n"
    "\\n"
    "#g三、郡城\\n"
    "1.郡城为帮派之争，每日|#r18点至22点|宣战与攻城，每个帮派每日只能宣战|#r一次|。\\n"
    "2.由|#r帮主|花费帮派资金宣战，宣战前帮派须已占领本州的县城。\\n"
    "3.宣战后的攻城期内，本帮成员均可逐座攻打主城、城墙与两座箭塔，全部攻破即占领。\\n"
    "4.攻城可获得|#r帮派贡献|与|#r战功|；占领后帮派成员可驻守，每日零点产出帮派资金与物资，以邮件告知帮众。\\n"
    "\\n"
    "#g四、州城\\n"
    "1.州城的规则与郡城相同，宣战前帮派须已占领本州的|#r郡城|。\\n"
    "2.本州县城凡非本帮主公占领的，须向占领州城的帮派缴纳|#r10%|的|#r赋税|，计入帮派资金。\\n"
    "\\n"
    "#g五、官职\\n"
    "1.攻打县城获胜可获得|#r令牌|，失败将失去令牌。\\n"
    "2.官职随令牌增减而升降，官职越高，可占领的县城越多，战功商店开放的格子也越多。\\n"
    "3.每日零点按官职发放|#r俸禄|，以邮件送达。";

// Post 0 reads the row of post 1. The result is null when the table lacks the row, so callers must
// check it.
const tables::PositionRow* positionOf(int post) {
    return cfg().positions.find(std::max(1, post));
}

/// The post held and the next one up that the tables have a row for; the first is absent only for a lord below
/// every post, and the second at the top.
struct PostStep {
    int post = 0;
    const tables::PositionRow* now = nullptr;
    int next = 0;
    const tables::PositionRow* ahead = nullptr;
};

// Gaps in the table are stepped over in both directions. With rows 1, 2 and 4, a lord of post 3
// gets 2 as the post held and 4 as the one ahead. At kTopPost the second loop never runs and
// `ahead` stays null.
PostStep postStepOf(int post) {
    PostStep step;
    for (int below = std::max(1, post); below >= 1 && !step.now; --below) {
        step.post = below;
        step.now = cfg().positions.find(below);
    }
    for (int above = std::max(1, post) + 1; above <= kTopPost && !step.ahead; ++above) {
        step.next = above;
        step.ahead = cfg().positions.find(above);
    }
    return step;
}

// Both columns of the dialog use the same label names, so each lookup has to start from its own
// column. The salary is the amount of the first award, or 0 for a post without awards.
void fillPostColumn(Node& column, const tables::PositionRow& row) {
    column.find<Label>("Label_name").setText(row.name);
    column.find<Label>("Label_salary").setText(std::to_string(row.award.empty() ? 0 : row.award.front().amount));
    column.find<Label>("Label_city").setText(std::to_string(row.city));
    column.find<Label>("Label_shop").setText(std::to_string(row.shop));
}

}  // namespace

// The scene

WorldMapScene::WorldMapScene() {
    game().viewName = "WorldMapScene";
}

void WorldMapScene::onEnter() {
    // The layer draws from the sheets, so it is created in the callback and not here. The guide
    // step ends after that, once there is a map to point at.
    Loading loading = Loading::create(*this, {.onFinished = [this] {
        addChild(std::make_unique<WorldMapLayer>(), ORDER_BATTLE_WORLD);
        utils::onKeyBack(*this, askToQuit);
        game().finishGuideStep(GuideFinish::WorldMapShown);
    }});
    for (const char* sheet : kSheets) loading.addSprite(sheet);
    loading.start();
}

void WorldMapScene::onExit() {
    // However the scene is left, nothing may point at its layers.
    screens::shown().worldMap = nullptr;
    game().isInBattle = false;
    screens::shown().bzCity = nullptr;
    screens::shown().lzCity = nullptr;
    // Sheets are loaded by bare name but removed by the name of their plist. They go before the
    // texture sweep, so that their frames no longer hold the textures it looks for.
    for (const char* sheet : kSheets) director().spriteFrames().removeSheet(std::string(sheet) + ".plist");
    director().removeUnusedTextures();
}

std::unique_ptr<Scene> screens::makeWorldMapScene() {
    return std::make_unique<WorldMapScene>();
}

// The map

WorldMapLayer::WorldMapLayer() : map_(add<Node>()) {
    game().viewName = "WorldMapLayer";
    screens::shown().worldMap = *this;
    game().isInBattle = true;
    if (game().role->isMusicOpen) playMusic("music/backGroundMusic/btscene.ogg");

    map_.setContentSize(kDesignSize);
    auto& backdrop = utils::addCentered(map_, utils::getImage("bg.png"));
    backdrop.setTouchEnabled(true);
    addAreas();

    auto& closeButton = utils::addAt(*this, std::make_unique<Button>("UI/btn_close.png"),
                                     {kDesignSize.width - kEdge, kDesignSize.height - kEdge}, anchor::kTopRight);
    closeButton.setName("Button_close");
    utils::onClick(closeButton, [this] { close(); });
    auto& help = utils::addAt(*this, std::make_unique<Button>("UI/btn_help.png"), {1180, 80});
    help.setName("Button_help");
    utils::onClick(help, [this] { openHelp(); });
    addBadge();
    // Has to follow addBadge(), which sets the two label pointers that refresh() writes through.
    refresh();
}

void WorldMapLayer::onEnter() {
    // The handler is registered before the request goes out, so the reply finds it in place.
    dispatcher().on(this, &WorldMapLayer::handleWorldInfo);
    game().send(protocol::GangWorldInfoRequest());
}

void WorldMapLayer::addBadge() {
    auto& badge = utils::addAt(*this, utils::getImage("gang/post.png"), {20, 20}, anchor::kBottomLeft);
    utils::addAt(badge, utils::getImage("gang/token.png"), {44, 80});
    tokens_ = &utils::addAt(badge, utils::getText("", 26, color::yellow), {78, 80}, anchor::kLeft);
    tokens_->setName("Label_token");
    post_ = &utils::addAt(badge, utils::getText("", 28, color::yellow), {125, 32});
    post_->setName("Label_post");
    // The tap area has a fixed size of its own, because the label is still empty here and its
    // later width depends on the name of the post.
    auto& touchArea = utils::addAt(*post_, std::make_unique<Node>(), post_->contentRect().center());
    touchArea.setContentSize(kPostTouchArea);
    touchArea.setAnchor(anchor::kCenter);
    utils::onLayerClick(touchArea, [this] { showPostInfoDialog(); });
}

// The config decides which areas exist and the table in the war rules where they stand; an id
// missing from that table gets neither button nor label. The colour of the level label is settled
// here once, by the lord's level at this moment.
void WorldMapLayer::addAreas() {
    for (const auto& [areaId, cities] : cfg().getGangAreas()) {
        const war::Area* area = war::findArea(areaId);
        if (!area) continue;
        const bool isOpen = game().role->level >= area->minLevel();
        auto& label = utils::addAt(
            map_,
            utils::getTextWidget({.content = fmt::format("等级：{} - {}", area->minLevel(), war::kTopLevel),
                                  .fontColor = isOpen ? color::green : color::red,
                                  .outLineColor = color::black,
                                  .outLineSize = 2}),
            area->labelFoot, anchor::kBottom);
        label.setZOrder(kLabelOrder);
        // The area id doubles as the child's tag, by which handleWorldInfo() finds the button
        // again.
        auto& button = map_.addChild(std::make_unique<my::IrregularButton>(fmt::format("gang/{}.png", areaId)),
                                     area->depth, areaId);
        button.setName(fmt::format("Button_area_{}", areaId));
        button.setPosition(area->centre);
        utils::onClick(button, [this, &button, areaId] { onAreaTapped(button, areaId); });
    }
}

void WorldMapLayer::onAreaTapped(Widget& button, int areaId) {
    // Never null here: addAreas() makes buttons only for ids that findArea() knows.
    const war::Area& area = *war::findArea(areaId);
    if (game().role->level < area.minLevel()) return tips(fmt::format("{}级开放", area.minLevel()));
    // A button that is not bright turns grey here, so the lit state is a brief swell instead.
    button.setEnabled(false);
    button.setScale(kLitScale);
    // The button stays disabled during the swell, so a second tap cannot open the area map twice.
    // Scale and touch are both restored, which leaves the button ready for when the lord returns
    // to this map.
    scheduleOnce(kLitSeconds, [&button, areaId] {
        button.setScale(1);
        show<AreaMapLayer>(areaId);
        button.setEnabled(true);
    });
}

// A failed reply leaves the map without owners. Owner and challenger are independent, so an area
// can show both: for area 2000, centred at y 557.5, the owner stands at 657.5, the challenger at
// 557.5 and the countdown at 457.5. An entry for an area without a button is passed over.
void WorldMapLayer::handleWorldInfo(const Reply<protocol::GangWorldInfoResponse>& reply) {
    if (!reply) return;
    for (const protocol::WorldAreaData& entry : reply->worldinfo()) {
        Node* button = map_.childByTag(tables::clampedInt(entry.areaid()));
        if (!button) continue;
        // Over every region, so that a neighbour drawn later covers no part of them.
        const Vec2 middle = button->position();
        if (entry.ownerid() > 0) {
            utils::addAt(map_, utils::getOutlinedText("占领帮派：" + entry.ownername(), 22, color::yellow),
                         middle + Vec2{0, kLabelRise})
                .setZOrder(kLabelOrder);
        }
        if (entry.challengelefttime() > 0) {
            utils::addAt(map_, utils::getOutlinedText("正在挑战帮派：" + entry.challengename(), 22, color::red), middle)
                .setZOrder(kLabelOrder);
            addCountdown(middle - Vec2{0, kLabelRise}, war::secondsOf(entry.challengelefttime()));
        }
    }
}

// Counts its own ticks and does not ask the server again. Starting from 3, the label shows 3, 2
// and 1, a second each, and is hidden on the tick that reaches 0.
void WorldMapLayer::addCountdown(Vec2 place, long long seconds) {
    auto& label = utils::addAt(map_, utils::getOutlinedText("", 22), place);
    label.setZOrder(kLabelOrder);
    const auto left = std::make_shared<long long>(seconds);
    label.setText("剩余时间：" + utils::timeFormat(*left));
    // The callback must cancel the very timer that schedule() returns, which does not exist yet
    // when the lambda is built. Both therefore share this holder, filled by the assignment below.
    auto timer = std::make_shared<Timer>();
    *timer = label.schedule(1, [&label, left, timer] {
        if (--*left <= 0) {
            label.setVisible(false);
            return timer->cancel();
        }
        label.setText("剩余时间：" + utils::timeFormat(*left));
    });
}

void WorldMapLayer::refresh() {
    const Role& role = *game().role;
    tokens_->setText(std::to_string(role.token));
    const tables::PositionRow* row = positionOf(role.getPost(cfg()));
    post_->setText(row ? row->name : "");
}

void WorldMapLayer::showPostInfoDialog() {
    auto dialog = Dialog::createByJson(
        "GUI/position_information.ExportJson",
        {.openAction = DialogOpenAction::EaseInAction, .closeAction = DialogCloseAction::EaseInAction});
    Node& root = dialog->root;
    const PostStep step = postStepOf(game().role->getPost(cfg()));
    // Leaves before the dialog is shown, so nothing appears on the screen.
    if (!step.now) return cclog("the tables hold no post at or below %d", game().role->getPost(cfg()));
    const tables::PositionRow& now = *step.now;
    // At the top, or with no post above in the tables, both columns show the post held.
    const tables::PositionRow& ahead = step.ahead ? *step.ahead : now;
    fillPostColumn(root.find("Panel_1"), now);
    fillPostColumn(root.find("Panel_2"), ahead);
    auto& bar = root.find<LoadingBar>("LoadingBar_token");
    if (step.ahead) {
        // Progress is measured from the post held, not from zero. With 130 tokens between posts
        // that require 100 and 150, the labels read 30 and 50 and the bar stands at 60%.
        const std::int64_t gained = game().role->token - now.require;
        const int span = ahead.require - now.require;
        bar.setPercent(100.0 * gained / span);
        root.find<Label>("Label_gained").setText(std::to_string(gained));
        root.find<Label>("Label_span").setText(std::to_string(span));
    } else {
        // Nothing is left to reach: the bar is full and both numbers repeat what the held post
        // requires.
        bar.setPercent(100);
        root.find<Label>("Label_gained").setText(std::to_string(now.require));
        root.find<Label>("Label_span").setText(std::to_string(now.require));
    }
    // A tap anywhere closes it, so its frame takes none.
    if (auto* frame = dynamic_cast<Widget*>(&root)) frame->setTouchEnabled(false);
    morvex::show(std::move(dialog));
}

void WorldMapLayer::openHelp() {
    constexpr Size kPanel{1140, 600};
    constexpr Size kView{1100, 540};
    constexpr double kGap = 5;
    auto panel = utils::getLayoutWidget(kPanel, "UI/bg_general.png");
    auto& view = utils::addCentered(*panel, std::make_unique<ScrollView>(kView));
    view.setName("ScrollView_help");
    std::vector<std::unique_ptr<RichText>> lines = desc::getText(kHelpText, 950, color::white);
    double height = 0;
    for (const auto& line : lines) height += line->contentSize().height + kGap;
    // The inner area is at least as tall as the view. Lines that add up to 300 still get 540, and
    // as they are laid from the top down, a short text starts at the upper edge.
    view.setInnerSize({kView.width, std::max(height, kView.height)});
    double top = view.innerSize().height;
    for (auto& line : lines) {
        // Read before the line is moved into the view, since the pointer is empty afterwards.
        const double lineHeight = line->contentSize().height;
        utils::addAt(view.inner(), std::move(line), {(kView.width - 950) / 2, top}, anchor::kTopLeft);
        top -= lineHeight + kGap;
    }
    auto& closeButton = utils::addAt(*panel, std::make_unique<Button>("UI/btn_close.png"),
                                     {kPanel.width - 8, kPanel.height - 8}, anchor::kTopRight);
    closeButton.setName("Button_help_close");
    Dialog& dialog =
        morvex::show(Dialog::createByNode(std::move(panel), {.clickRemove = false,
                                                             .openAction = DialogOpenAction::EaseInAction,
                                                             .closeAction = DialogCloseAction::EaseInAction}));
    // Set only now because the handler needs the dialog that show() returns. The button reference
    // is still good: moving the panel's pointer does not move the panel or its children.
    utils::onClick(closeButton, [&dialog] { dialog.close(); });
}

void WorldMapLayer::close() {
    // A layer that is already detached does nothing, so a repeated close cannot enter the main
    // scene a second time.
    if (!parent()) return;
    game().isInBattle = false;
    if (game().role->isMusicOpen)
        playMusic(utils::isNight() ? "music/backGroundMusic/night.ogg" : "music/backGroundMusic/morning.ogg");
    scene().enterMainScene();
    screens::shown().worldMap = nullptr;
}

}  // namespace morvex
