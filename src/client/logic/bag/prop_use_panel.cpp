/*
 * Turns touches on a grid of general cards into at most one pill request per gesture. A hold or a
 * tap points fed_ at a card and copies the general's level into preview_, step() advances the
 * preview and count, and send() passes the total on, through the bag while it exists. The preview
 * is local arithmetic; the lord's own data changes only when onNetCallback takes the role from the
 * reply. From send() until that reply pending_ turns new gestures away, and endGesture() clears
 * the shared gesture state for the next one.
 */
#include "client/logic/bag/prop_use_panel.h"

#include <algorithm>

#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag_panel.h"
#include "client/net/dispatcher.h"
#include "client/sound.h"
#include "client/widgets/card_grid.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/animation/frame_animation.h"
#include "engine/scene/action.h"
#include "engine/ui/scroll_view.h"
#include "proto/bag.pb.h"
#include "tables/limits.h"

namespace morvex {

using namespace engine;
using utils::addAt;

namespace {

constexpr Size kListSize{800, 410};
constexpr double kListLift = 20;
constexpr Size kPlateSize{390, 126};
constexpr CardGrid kGrid{.columns = 2, .pitch = {410, 136}, .first = {kPlateSize.width / 2 + 6, 68}, .leastRows = 3};
constexpr Size kBarSize{250, 32};
constexpr Size kTipSize{200, 35};
constexpr double kStepSeconds = 0.05;
constexpr double kTipLinger = 0.2;
constexpr double kAnimationSeconds = 1;
constexpr int kBarTag = 1;

// The experience that leads out of a level stands in the next level's row, so need(4) reads row 5.
// Both users check for kTopLevel before asking, because the top level has no next one.
int need(int level) {
    return cfg().exp.at(level + 1).generalExp;
}

}  // namespace

PropUsePanel::PropUsePanel(BagPanel& bag, const Item& entry)
    : Screen("PropUsePanel"), bag_(bag), entry_(entry), gain_(tables::pillExperience(entry.cfgId)) {
    // The bag hands over the answers to this dialog's requests; only without the bag does the dialog take them.
    dispatcher().on<protocol::ItemUseResponse>(*this, [this](const Reply<protocol::ItemUseResponse>& reply) {
        if (!bag_) onNetCallback(reply);
    });
    initUI();
}

void PropUsePanel::initUI() {
    Widget& root = addPanel("GUI/use_item.ExportJson");
    const tables::PropRow* pill = findRow(cfg().prop, entry_.cfgId);
    pillName_ = pill ? pill->name : "";
    root.find<Label>("Label_item_name").setText(pillName_);
    utils::onClick(root.find<Widget>("Button_close"), [this] { close(); });
    createGeneralPanel();
}

// The timer is cancelled first, so that a hold still in progress takes no further steps while the
// dialog goes away.
void PropUsePanel::close() {
    repeat_.cancel();
    Screen::close();
    game().viewName = "BagPanel";
}

// Experience counts within the current level, and the remainder carries over, so one pill can
// raise several levels. With needs of 100 at level 4 and 150 at level 5, and a cap above both, 90
// plus a gain of 200 makes 290, then level 5 with 190, then level 6 with 40.
PropUsePanel::Step PropUsePanel::updateProgress(Preview& preview, int gain, int lordLevel) {
    if (preview.level >= tables::kTopLevel) return kExperienceFull;
    const int cap = tables::generalLevelCap(lordLevel);
    preview.exp += gain;
    // Experience equal to the need does not yet raise the level.
    while (preview.exp > need(preview.level)) {
        if (preview.level >= cap) {
            // At the cap a pill still counts if the experience before it was under the need, even
            // when it overshoots. With a need of 100 and a gain of 20, 90 becomes 110 and is kept;
            // the next pill makes 130, is undone to 110 and reported as full.
            if (preview.exp - gain < need(preview.level)) return kTaken;
            preview.exp -= gain;
            return kExperienceFull;
        }
        preview.exp -= need(preview.level);
        ++preview.level;
        // Leaving here keeps the loop from asking for the need of the top level.
        if (preview.level >= tables::kTopLevel) return kTaken;
    }
    return kTaken;
}

void PropUsePanel::createGeneralPanel() {
    std::vector<General> roster;
    for (const General& general : game().role->generals) {
        if (general.type == tables::UnitType::kGeneral) roster.push_back(general);
    }
    // Strongest first, and generals of equal power keep the role's order. The list is built once
    // per dialog, so the cards hold their places while generals are fed.
    std::ranges::stable_sort(roster, std::greater{}, &General::power);
    Node& main = find("Panel_main");
    auto& list = addAt(main, std::make_unique<ScrollView>(kListSize), {main.contentSize().width / 2, kListLift},
                       anchor::kBottom);
    list.setName("ScrollView_generals");
    list.setClipping(true);
    // The scroll range and the centre of each card are both worked out from this height, so they
    // must get the same value.
    const double height = kGrid.height(roster.size(), kListSize.height);
    list.setInnerSize({kListSize.width, height});
    for (size_t i = 0; i < roster.size(); ++i) addCell(list.inner(), roster[i], kGrid.centre(i, height));
}

void PropUsePanel::addCell(Node& grid, const General& general, Vec2 place) {
    auto& plate = addAt(grid, utils::getLayoutWidget(kPlateSize, "UI/bg_inner2.png"), place);
    plate.setName("Panel_general_" + std::to_string(general.id));
    auto& head =
        addAt(plate, box::getGeneralIcon(general.cfgGeneralId, general.star, {.withBadge = true, .withStars = true}),
              {66, kPlateSize.height / 2});
    head.setScale(0.9);
    Node& namePlate = addAt(plate, utils::getImage("UI/bg_text78.png"), {200, 92});
    utils::addCentered(namePlate, utils::getOutlinedText(general.name, 30));
    auto& level = addAt(plate, utils::getOutlinedText("", 26), {286, 92}, anchor::kLeft);
    level.setName("Label_level");
    utils::ProgressBar bar = utils::getProgressBarWidget(
        {.bgImage = "UI/strip_gray2.png", .bgSize = kBarSize, .barImage = "UI/strip_red2.png"});
    LoadingBar& loading = bar.bar;
    addAt(plate, std::move(bar.frame), {255, 38}).setTag(kBarTag);
    cells_.push_back({.generalId = general.id, .plate = &plate, .head = &head, .level = &level, .bar = &loading});
    showPreview(cells_.back());
    // The gestures carry an index and not a reference, because cells_ may move its elements as it
    // grows. Plate and portrait get the same handlers.
    bindGestures(plate, cells_.size() - 1);
    bindGestures(head, cells_.size() - 1);
}

void PropUsePanel::bindGestures(Widget& widget, size_t cell) {
    utils::onLongClick(widget, {.onHold = [this, cell] { onHold(cell); },
                                .onRelease = [this] { onRelease(); },
                                .onTap = [this, cell] { onTap(cell); }});
}

void PropUsePanel::showPreview(const Cell& cell) {
    const General* general = game().role->findGeneralById(cell.generalId);
    // The address tells whether this card is the one being fed, so callers must pass an element of
    // cells_ and not a copy.
    Preview shown = fed_ && &cells_[*fed_] == &cell ? preview_ : Preview{general->level, general->exp};
    cell.level->setText("LV " + std::to_string(shown.level));
    const double percent = shown.level >= tables::kTopLevel ? 100 : 100.0 * shown.exp / need(shown.level);
    // At the lord's cap the experience can exceed the need, as with 110 of 100, so the bar is held
    // at full.
    cell.bar->setPercent(std::min(100.0, percent));
}

void PropUsePanel::startFeeding(size_t cell) {
    const General* general = game().role->findGeneralById(cells_[cell].generalId);
    fed_ = cell;
    preview_ = {general->level, general->exp};
}

void PropUsePanel::onHold(size_t cell) {
    if (pending_) return;
    // A gain of 0 would pass updateProgress as a taken pill, and the request would then spend
    // pills without effect on the preview.
    if (gain_ == 0) return tips("该道具无法服用");
    startFeeding(cell);
    repeat_ = schedule(kStepSeconds, [this] { step(); });
}

void PropUsePanel::onRelease() {
    repeat_.cancel();
    // A hold that onHold turned away leaves fed_ empty, and its release must not send anything.
    if (!fed_ || pending_) return;
    if (count > 0) return send(count);
    endGesture();
}

void PropUsePanel::onTap(size_t cell) {
    if (pending_) return;
    if (gain_ == 0) return tips("该道具无法服用");
    startFeeding(cell);
    step();
    if (count > 0) return send(count);
    // No pill was taken, so no reply will come to end the gesture; it ends here once the tip has
    // been seen. If another tap has sent a request meanwhile, its gesture is left to
    // onNetCallback.
    scheduleOnce(kTipLinger, [this] {
        if (!pending_) endGesture();
    });
}

void PropUsePanel::step() {
    if (!fed_) return;
    const Cell& cell = cells_[*fed_];
    const Step result =
        gone_ || count >= entry_.amount ? kNoPillLeft : updateProgress(preview_, gain_, game().role->level);
    if (result == kTaken) count = std::min(count + 1, entry_.amount);
    // This also holds right after the last pill: with an amount of 3, the third step raises count
    // to 3 and shows the used-up text instead of the number. It is tested before full experience,
    // so it wins when both apply.
    if (count >= entry_.amount || result == kNoPillLeft) {
        showTip(pillName_ + "已用完");
    } else if (result == kExperienceFull) {
        showTip("经验已满");
    } else {
        showTip(pillName_ + "*" + std::to_string(count));
        auto& motes = addAt(*cell.plate, std::make_unique<FrameAnimation>("gaf/others/chijingyandan.gaf"), {10, 10});
        motes.start();
        motes.runAction(act::sequence({act::delay(kAnimationSeconds), act::removeSelf()}));
    }
    showPreview(cell);
}

void PropUsePanel::showTip(const std::string& text) {
    // One tip serves the whole gesture, and later steps change only its text.
    if (!tip_) {
        const Cell& cell = cells_[*fed_];
        auto plate = utils::getLayoutWidget(kTipSize, "UI/bg_black.png");
        plate->setName("Panel_tip");
        // Above the list, which would clip it on the top row.
        const Vec2 above = cell.plate->toWorld(cell.plate->contentRect().center() + Vec2{0, 100});
        tip_ = addAt(*this, std::move(plate), toLocal(above));
        tip_->setZOrder(20);
        utils::addCentered(*tip_, utils::getOutlinedText("", 20)).setName("Label_tip");
    }
    tip_->find<Label>("Label_tip").setText(text);
}

void PropUsePanel::endGesture() {
    if (tip_) tip_->removeFromParent();
    tip_.reset();
    count = 0;
    fed_.reset();
}

void PropUsePanel::send(std::int64_t pills) {
    // fed_ stays set until the reply, because onNetCallback needs it to find the card to unlock.
    pending_ = true;
    const Cell& cell = cells_[*fed_];
    cell.plate->setTouchEnabled(false);
    cell.head->setTouchEnabled(false);
    protocol::ItemUseRequest request;
    request.set_cfgitemid(entry_.cfgId);
    request.set_num(pills);
    request.set_generalid(cell.generalId);
    if (bag_) return bag_->sendPills(request, *this);
    game().send(request);
}

void PropUsePanel::onNetCallback(const Reply<protocol::ItemUseResponse>& reply) {
    if (!pending_ || !fed_) return;
    pending_ = false;
    Cell& cell = cells_[*fed_];
    cell.plate->setTouchEnabled(true);
    cell.head->setTouchEnabled(true);
    if (reply) {
        game().takeRole(reply->roledata());
        const std::vector<Item>& items = game().role->bag.items;
        // entry_ is a copy, so its amount has to be read again from the new role. An entry no
        // longer in the bag is used up, and gone_ makes every later step report that no pill is
        // left.
        const auto found = std::ranges::find(items, entry_.id, &Item::id);
        if (found != items.end()) {
            entry_ = *found;
        } else {
            entry_.amount = 0;
            gone_ = true;
        }
        if (bag_) bag_->refreshItem();
        playEffect("music/effect/use.ogg");
    } else {
        ShowError(reply.errorCode());
    }
    // The index is saved because endGesture clears fed_. That must happen before showPreview,
    // which would otherwise draw the preview again instead of the general's stored values.
    const size_t fed = *fed_;
    endGesture();
    // A refusal takes back what the preview showed.
    if (!reply) showPreview(cells_[fed]);
}

}  // namespace morvex
