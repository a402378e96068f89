/*
 * Runs the generals screen: it copies the lord's generals into a sorted list, builds a strip of
 * heads from it, and shows the selected one in slots, details, figure and one open tab. Selection
 * is the centre of the flow: headPanelClicked() records the index and id, then toggle() builds a
 * new tab from selected(), and the show methods redraw the rest. After a server reply the role is
 * updated first, then initUI() rebuilds the list, and update() finds the same general by id, since
 * sorting may have moved him.
 */
#include "client/logic/role/general_panel.h"

#include "client/base/cfg.h"
#include "client/base/log.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/guide_anchors.h"
#include "client/icons/box.h"
#include "client/logic/bag/bag.h"
#include "client/logic/role/general_attribute_panel.h"
#include "client/logic/role/general_skill_panel.h"
#include "client/logic/role/role_bag_panel.h"
#include "client/logic/tips/tips.h"
#include "client/net/dispatcher.h"
#include "client/sound.h"
#include "client/views.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/animation/armature.h"
#include "engine/director.h"
#include "proto/general.pb.h"
#include "proto/task.pb.h"

namespace morvex {

using namespace engine;

namespace {

/// The slot images, by equipment part.
constexpr const char* kSlots[] = {"Image_weapon", "Image_hat",     "Image_cloth",
                                  "Image_shoes",  "Image_jewelry", "Image_assist"};
// In the order of screens::GeneralTab, whose value less 1 is the index here. The two must be
// changed together.
constexpr const char* kTabs[] = {GeneralPanel::kAttributeTab, GeneralPanel::kBagTab, GeneralPanel::kSkillTab};
constexpr int kSkillStage = 100109;
constexpr double kHeadPitch = 139;
constexpr double kStripSeconds = 0.2;
constexpr int kSlotIconTag = 30;
/// Idle plays this many times before the figure cheers once.
constexpr int kIdlesBeforeWin = 3;
/// The last three movements are not offered to a tap.
constexpr size_t kUntappedMovements = 3;
constexpr double kRecommendPitch = 88;
constexpr double kRecommendPaneSeconds = 0.2;

/// The figure, which lets the screen count its movements.
class Figure : public Armature {
public:
    using Armature::Armature;
    // A figure without a rig counts as having no movements, so taps on it do nothing.
    size_t movementCount() const { return rig() ? rig()->movements.size() : 0; }
};

void playVoice(int cfgGeneralId) {
    if (game().role && game().role->isSoundOpen) playEffect(fmt::format("music/sound/{}.ogg", cfgGeneralId));
}

std::vector<General> typeOneGenerals(const Role& role) {
    std::vector<General> generals;
    for (const General& general : role.generals) {
        if (general.type != tables::UnitType::kGeneral) continue;
        // Other code relies on this row: the attribute tab looks it up with at(). A general
        // without one is logged and skipped.
        if (!findRow(cfg().general, general.cfgGeneralId)) {
            cclogOnce("the general %d has no row %d and is left out", general.id, general.cfgGeneralId);
            continue;
        }
        generals.push_back(general);
    }
    // Strongest first. The sort is stable, so generals of equal power keep their order from the
    // role.
    std::ranges::stable_sort(generals, std::greater(), &General::power);
    return generals;
}

/// Of each part, the last piece in the list that the general's level allows.
std::vector<int> recommendedFor(const General& general) {
    // Position in the list decides, not the height of the level. If a part lists pieces for levels
    // 1, 10 and 20, a general of level 15 gets the second. A part with nothing usable adds no
    // entry, so there may be fewer picks than parts.
    std::vector<int> picks;
    const tables::RightEquipRow* row = findRow(cfg().rightEquip, general.cfgGeneralId);
    if (!row) return picks;
    for (const std::vector<int>& part : row->parts) {
        std::optional<int> pick;
        for (const int id : part) {
            const tables::EquipRow* piece = findRow(cfg().equip, id);
            if (piece && piece->useLevel <= general.level) pick = id;
        }
        if (pick) picks.push_back(*pick);
    }
    return picks;
}

}  // namespace

GeneralPanel::GeneralPanel(screens::GeneralTab startTab)
    : Screen("GeneralPanel"),
      root_(addPanel("GUI/role.ExportJson")),
      heads_(root_.find<ScrollView>("ScrollView_heads")),
      tabArea_(root_.find("Panel_tab")) {
    auto& close = root_.find<Widget>("Button_close");
    utils::onClick(close, [this] { this->close(); });
    anchors().Btn_General_Close = close;
    anchors().Btn_Equip_Recommend = root_.find("Button_recommend");
    anchors().Btn_general_equip = root_.find("CheckBox_bag");
    anchors().Btn_general_skill = root_.find("CheckBox_skill");
    utils::onClick(root_.find<Widget>("Button_left"), [this] { heads_.scrollToPercentHorizontal(0, kStripSeconds); });
    utils::onClick(root_.find<Widget>("Button_right"),
                   [this] { heads_.scrollToPercentHorizontal(100, kStripSeconds); });
    // Selects the first head, which already opens the attribute tab because selectToggle_ is still
    // empty.
    initUI(0);
    bindTabs(startTab);
    // Whatever start tab was given, construction ends on the attribute tab, and openGeneralPanel()
    // switches from there. With an empty roster initUI() selects nobody, so this call is what
    // builds a tab, with a null general.
    toggle(kAttributeTab);
    dispatcher().on(this, &GeneralPanel::onLevelUp);
}

void GeneralPanel::close() {
    // A screen that hangs under no parent is left alone, so the steps below do not run for it.
    if (!parent()) return;
    // The tab goes first, so that its closeTab() runs while the screen still stands.
    dropTab();
    dispatcher().un<protocol::GeneralLevelUpResponse>();
    Screen::close();
    // The baseline for the red mark: initUI() compares the bag with this list, so equipment
    // present now does not count as new at the next opening.
    game().equipList = bag::getAllEquip();
    game().refreshCity();
    screens::reloadTaskPanel();
}

// The tabs

void GeneralPanel::bindTabs(screens::GeneralTab startTab) {
    selectToggle_ = kTabs[static_cast<int>(startTab) - 1];
    utils::onChange(
        root_.find("Panel_toggle"), [this](Widget& tab) { toggle(tab.name()); }, static_cast<int>(startTab) - 1);
}

// Lets the tab finish through closeTab() before it is removed; does nothing while no tab is open.
void GeneralPanel::dropTab() {
    if (!changePanel_) return;
    changePanel_->closeTab();
    changePanel_->removeFromParent();
}

void GeneralPanel::highlightTab(const std::string& tabName) {
    for (const char* tab : kTabs) root_.find<Widget>(tab).setHighlighted(tab == tabName);
}

void GeneralPanel::toggle(const std::string& tabName) {
    // Tested before anything is dropped, so a refusal leaves the open tab and selectToggle_ as
    // they were.
    if (tabName == kSkillTab && !game().role->findCampRecord(kSkillStage)) {
        // The button that was tapped loses its highlight to the tab that stays open.
        if (changePanel_) highlightTab(selectToggle_);
        return tips("通关关卡妙手神医可开放");
    }
    dropTab();
    selectToggle_ = tabName;
    highlightTab(tabName);
    // Null for an empty roster; the tab is still built and has to cope with that.
    const General* general = selected();
    std::unique_ptr<GeneralTabPanel> tab;
    if (tabName == kAttributeTab) {
        tab = std::make_unique<GeneralAttributePanel>(general, *this);
    } else if (tabName == kBagTab) {
        tab = std::make_unique<RoleBagPanel>(general, *this);
        game().finishGuideStep(GuideFinish::EquipBagOpened);
        utils::setRedMark(root_.find(kBagTab), false, {});
        // Opening the bag answers the mark, and clearing the flag lets a later initUI() set it
        // again.
        hasMark_ = false;
    } else {
        // Any name other than the first two lands here.
        tab = std::make_unique<GeneralSkillPanel>(general, *this);
    }
    changePanel_ = utils::addAt(tabArea_, std::move(tab), {0, 0}, anchor::kBottomLeft);
}

// The strip of heads

void GeneralPanel::initUI(std::optional<size_t> selectIndex) {
    generalList = typeOneGenerals(*game().role);
    fillHeads();
    if (selectIndex && !generalList.empty()) {
        // An index past the end selects the last general: 9 in a roster of 4 becomes 3.
        headPanelClicked(std::min(*selectIndex, generalList.size() - 1));
        playVoice(generalList.front().cfgGeneralId);
    }
    // The flag keeps a second mark from being added while one is showing.
    if (!hasMark_ && bag::getAllEquip().size() > game().equipList.size()) {
        Node& button = root_.find(kBagTab);
        utils::setRedMark(button, true, {button.contentSize().width - 10, button.contentSize().height - 10});
        hasMark_ = true;
    }
    game().finishGuideStep(GuideFinish::GeneralPanelBuilt);
}

void GeneralPanel::fillHeads() {
    heads_.removeAllChildren();
    // These are plain pointers to the children just removed, so they must be reset together with
    // them; headAt() would otherwise return a dead head.
    headNodes_.assign(generalList.size(), nullptr);
    // Ten heads need 1390, and the inner area is never narrower than the view.
    heads_.setInnerSize(
        {std::max(heads_.contentSize().width, kHeadPitch * generalList.size()), heads_.contentSize().height});
    heads_.setScrollListener([this] { addShownHeads(); });
    addShownHeads();
}

/// Heads are made as they come into sight, so that a long roster opens as fast as a short one.
void GeneralPanel::addShownHeads() {
    const double left = -heads_.innerPosition().x;
    // One spare head is made on each side. With the strip scrolled by 500 in a view 695 wide,
    // heads 3 to 8 are in sight and 2 to 9 are made. The lower bound of 0 matters at the start of
    // the strip, where the quotient less 1 is negative and could not be cast to size_t.
    const auto first = static_cast<size_t>(std::max(0.0, left / kHeadPitch - 1));
    const auto last = static_cast<size_t>((left + heads_.contentSize().width) / kHeadPitch + 1);
    for (size_t i = first; i <= last && i < generalList.size(); ++i) headAt(i);
}

// Returns the head at i, making it on first use. headPanelClicked() relies on this to select a
// head that has not been scrolled into sight.
Node& GeneralPanel::headAt(size_t i) {
    if (headNodes_.at(i)) return *headNodes_[i];
    const General& general = generalList[i];
    auto icon = box::getGeneralIcon(general.cfgGeneralId, general.star, {.withBadge = true, .withStars = true});
    icon->setScale(0.9);
    auto level = utils::getOutlinedText("LV" + std::to_string(general.level), 20);
    level->place({icon->contentSize().width - 8, icon->contentSize().height - 6}, anchor::kTopRight);
    icon->addChild(std::move(level), 11);
    ImageView& head = utils::addAt(heads_, std::move(icon), {kHeadPitch * (i + 0.5), heads_.contentSize().height / 2});
    head.setName(fmt::format("Head_{}", i + 1));
    // The captured index stays right because fillHeads() throws the heads away whenever initUI()
    // replaces the list.
    utils::onClick(head, [this, i, id = general.cfgGeneralId] {
        headPanelClicked(i);
        playVoice(id);
    });
    headNodes_[i] = &head;
    return head;
}

void GeneralPanel::headPanelClicked(size_t index) {
    if (index >= generalList.size()) return;
    // Both are set before toggle(), whose new tab reads selected() and so curId. The id is what
    // update() searches for after the list is rebuilt.
    curId = index;
    generalId_ = generalList[index].id;
    // Weak, so it is already null when the strip was rebuilt and took the frame along.
    if (selection_) selection_->removeFromParent();
    Node& head = headAt(index);
    auto frame = utils::getImage("UI/select_90_2.png");
    frame->setScale(4.0 / 3);
    selection_ = utils::addCentered(head, std::move(frame));
    // Keeps the player on the same kind of tab but builds it anew for this general. The name is
    // empty only during the first selection, made by the constructor.
    toggle(selectToggle_.empty() ? kAttributeTab : selectToggle_);

    const General& general = generalList[index];
    showSlots(general);
    showDetails(general);
    showFigure(general);
    utils::onClick(root_.find<Widget>("Button_levelup"), [id = general.id] {
        protocol::GeneralLevelUpRequest request;
        request.set_generalid(id);
        game().send(request);
    });
    // Captures a whole copy, so the picks follow the level he had when selected. A level-up
    // selects him again and so renews the copy.
    utils::onClick(root_.find<Widget>("Button_recommend"), [this, general] { createRecommend(general); });
}

const General* GeneralPanel::selected() const {
    return curId < generalList.size() ? &generalList[curId] : nullptr;
}

// If a gain in power moves the general from index 2 to 0, he is still the one selected. One who is
// no longer listed gives way to the first, and on an empty list headPanelClicked() returns at
// once.
void GeneralPanel::update(std::optional<double> scrollPercent) {
    const auto same = std::ranges::find(generalList, generalId_,
                                        [](const General& general) { return std::optional<std::int64_t>(general.id); });
    headPanelClicked(same == generalList.end() ? 0 : same - generalList.begin());
    // Comes after the selection, because that replaced the tab; content up to 420 high is not
    // scrolled.
    if (scrollPercent && changePanel_ && changePanel_->maxHeight() > 420) changePanel_->scrollTo(*scrollPercent);
}

// The chosen general

void GeneralPanel::showSlots(const General& general) {
    // Parts count from 1, the slot names from 0.
    for (int part = 1; part <= tables::kEquipParts; ++part) {
        Widget& slot = root_.find<Widget>(kSlots[part - 1]);
        // Removed before the test below, so that a slot that is now empty loses its old icon.
        slot.removeChildByTag(kSlotIconTag);
        const int worn = general.equipOf(part);
        if (worn == 0 || !findRow(cfg().equip, worn)) continue;
        box::Icon icon = box::getItemIcon(worn);
        icon->setPosition(slot.contentSize().center());
        icon->setName(std::string(kSlots[part - 1]) + "_equip");
        ImageView& shown = slot.addChild(std::move(icon), 1, kSlotIconTag);
        utils::onClick(shown, [this, worn] {
            Tips::GearActions actions;
            // Read at the moment of the tap: taking a piece off is offered only while the bag tab
            // is open.
            if (selectToggle_ == kBagTab) {
                actions.unload = [this, worn] {
                    // The tab may have changed since the card opened, so its type is tested again.
                    if (auto* bagTab = dynamic_cast<RoleBagPanel*>(changePanel_.get())) bagTab->unEquip(worn);
                };
            }
            Dialog* card = Tips::createEquip(worn, actions, {.unsealBonus = true});
            if (card && actions.unload) {
                actions.unload = [card = Weak<Dialog>(card), unload = actions.unload] {
                    if (card) card->close();
                    unload();
                };
            }
        });
    }
}

void GeneralPanel::showDetails(const General& general) {
    root_.find<Label>("Label_level").setText("LV." + std::to_string(general.level));
    root_.find<Label>("Label_name").setText(general.name);
    root_.find<Label>("Label_power").setText("战力：" + std::to_string(general.power));
    Node& element = root_.find("Panel_element");
    // This runs at each selection, so the containers are emptied first; otherwise icons and stars
    // would pile up.
    element.removeAllChildren();
    if (const tables::GeneralRow* row = findRow(cfg().general, general.cfgGeneralId))
        utils::addCentered(element, box::getElementIcon(std::to_string(row->type)));
    Node& stars = root_.find("Panel_star");
    stars.removeAllChildren();
    utils::addAt(stars,
                 utils::getStarPanel("UI/star_3.png", "UI/star_4.png", "UI/star_2.png", tables::kTopStar, general.star),
                 {0, stars.contentSize().height / 2}, anchor::kLeft);
}

void GeneralPanel::showFigure(const General& general) {
    Node& stage = root_.find("Panel_figure");
    stage.removeAllChildren();
    const tables::GeneralRow* row = findRow(cfg().general, general.cfgGeneralId);
    // Without a row the stage stays empty.
    if (!row) return;
    auto& figure = stage.add<Figure>(std::to_string(row->icon));
    figure.setPosition({stage.contentSize().width / 2, 10});
    figure.setScale(0.72);
    figure_ = figure;
    // Both counters belong to the figure on stage, so a new figure starts them afresh.
    idleCount_ = 0;
    nextMovement_ = 1;
    figure.setMovementListener([this](Armature::MovementEvent event, const std::string& movement) {
        if (event == Armature::MovementEvent::Start || !figure_) return;
        // The first two reports of idle pass by; the third resets the count and plays "win" once,
        // if the figure has it. The end of "win", or of a movement started by a tap, leads back to
        // looping idle.
        if (movement == "idle" && ++idleCount_ < kIdlesBeforeWin) return;
        const bool cheers = movement == "idle" && figure_->hasMovement("win");
        idleCount_ = 0;
        // Starting the next movement from within the report of the last one waits for the step to end.
        scheduleOnce(0, [this, cheers] {
            // Tested again, since another general may have been selected during the wait.
            if (figure_) figure_->play(cheers ? "win" : "idle", cheers ? false : true);
        });
    });
    figure.playWithIndex(0);
    utils::onClick(root_.find<Widget>("Panel_figure"), [this] {
        if (!figure_) return;
        // The cast holds because figure_ is assigned only above, from a Figure.
        const size_t count = static_cast<Figure&>(*figure_).movementCount();
        if (count <= kUntappedMovements + 1) return;
        // Taps start at index 1 and leave out the last three. With 7 movements they play 1, 2, 3,
        // 4 and then 1 again; with 4 or fewer nothing is left to play.
        if (nextMovement_ > count - kUntappedMovements) nextMovement_ = 1;
        figure_->playWithIndex(nextMovement_++, false);
    });
}

// The recommended equipment

void GeneralPanel::createRecommend(const General& general) {
    const std::vector<int> picks = recommendedFor(general);
    // With no suitable piece no dialog opens, and the code below may use front().
    if (picks.empty()) return;
    Weak<AtlasEquipView> dialog = screens::openAtlasEquipPanel(picks.front(), [this] { close(); });
    game().finishGuideStep(GuideFinish::RecommendedEquipShown);
    if (!dialog) return;
    Node& frame = dialog->dialogRoot();
    // Three picks give a height of 296, with the icons centred at 236, 148 and 60 from the bottom.
    auto strip = utils::getLayoutWidget({120, kRecommendPitch * picks.size() + 32}, "UI/bg_inner7.png");
    for (size_t i = 0; i < picks.size(); ++i) {
        box::Icon icon = box::getItemIcon(picks[i]);
        icon->setScale(0.7);
        icon->setName(fmt::format("Recommend_{}", i + 1));
        ImageView& shown =
            utils::addAt(*strip, std::move(icon), {60, strip->contentSize().height - 60 - kRecommendPitch * i});
        utils::onClick(shown, [dialog, id = picks[i]] {
            if (!dialog) return;
            // With the attribute pane closed the piece changes at once. Otherwise the change
            // follows after 0.2 seconds, when the old pane is dropped and one for the new piece
            // opened. The dialog may be closed in between, hence the second test.
            if (!dialog->isAttr()) return dialog->updateInfo(id);
            dialog->openAttr(id);
            dialog->dialogRoot().scheduleOnce(kRecommendPaneSeconds, [dialog, id] {
                if (!dialog) return;
                dialog->dropAttrPanel();
                dialog->updateInfo(id);
                dialog->openAttr(id);
            });
        });
    }
    const Rect bounds = frame.boundingBox();
    // Added beside the frame rather than inside it, with its top right corner 8 to the left of the
    // frame's top left corner.
    utils::addAt(*frame.parent(), std::move(strip), {bounds.origin.x - 8, bounds.origin.y + bounds.size.height},
                 anchor::kTopRight);
}

// Replies

void GeneralPanel::onLevelUp(const Reply<protocol::GeneralLevelUpResponse>& reply) {
    cclog("bag error_code %s", reply.errorCode());
    // A failed reply leaves the role and the screen as they are.
    if (!reply) return alert(ErrorCode(reply.errorCode()));
    // The role must be rebuilt first, as initUI() reads its generals; update() then finds the
    // general in the new list.
    game().buildRole(reply->roledata());
    initUI();
    update();
}

// The registry

void screens::openGeneralPanel(GeneralTab tab) {
    GeneralPanel& panel = show<GeneralPanel>(tab);
    // The constructor has left the attribute tab open, so only another one needs switching. If
    // toggle() refuses the skill tab, the attributes stay.
    if (tab != GeneralTab::Attributes) panel.toggle(kTabs[static_cast<int>(tab) - 1]);
}

void screens::refreshGeneralBagTab() {
    // Switches to the bag tab even when another is open, and does nothing when the screen is not
    // found.
    if (GeneralPanel* panel = findScreen<GeneralPanel>()) panel->toggle(GeneralPanel::kBagTab);
}

}  // namespace morvex
