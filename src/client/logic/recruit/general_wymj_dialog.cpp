// The info dialog of a unique general: his growth, power, popularity and master, the lord's favour with him, the two
// gifts that raise it, and the button that leads to a fight for him.
#include "client/base/cfg.h"
#include "client/error_code.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/logic/recruit/general_wymj_panel.h"
#include "client/logic/recruit/unique_rules.h"
#include "client/logic/tips/tips.h"
#include "client/model/role.h"
#include "client/net/dispatcher.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/desc.h"
#include "client/widgets/dialog.h"
#include "client/widgets/factories.h"
#include "client/widgets/messages.h"
#include "client/widgets/touch.h"
#include "engine/scene/progress_sprite.h"
#include "rules/unique_generals.h"

namespace morvex {

using namespace engine;

namespace {

constexpr char kInfoLayout[] = "GUI/recruit_general_attribute.ExportJson";
constexpr double kSkillSpacing = 165;
constexpr double kBarSpacing = 130;
constexpr int kHeadStar = 4;
constexpr char kOwnMasterText[] = "主公，我的忠心天地可鉴，就不用试探了吧。";

constexpr const char* kFavourRules[] = {
    "1.好感度为冷淡时，不能挑战也不能游说。",
    "2.好感度达到友善后，即可挑战或游说。",
    "3.挑战失败，好感度会略微降低。",
    "4.好感度越高，游说越易成功，出战武将越强。",
    "5.名将归属主公后，好感度越高，战斗中越强。",
};

std::unique_ptr<Widget> starRow(int star) {
    return utils::getStarPanel("UI/star_3.png", "UI/star_4.png", "UI/star_2.png", tables::kTopStar, star);
}

// Half of the per-level growth for each star plus one: 1.2 per level at 4 stars gives 1.2 * 5 *
// 0.5, shown as "3" because {:g} drops trailing zeros.
std::string growth(double perLevel, int star) {
    return fmt::format("{:g}", perLevel * (star + 1) * 0.5);
}

}  // namespace

// Looks the general up through the entry's table row and opens nothing when either is absent. The
// order of the later steps matters: viewPanel must be set, and fillInfo must have stored
// btnBattle, before createBall runs, because createBall draws into the one and sets the picture of
// the other.
void GeneralWYMJPanel::viewButtonClicked(const protocol::UniqueGeneralEntry& entry,
                                         const protocol::UniqueMaster& master) {
    const auto* row = cfg().dianJiangTai.find(entry.id());
    const auto* general = row ? cfg().general.find(row->generalId) : nullptr;
    if (!general) return;
    // Kept for the reply to a gift, where updateGeneralFavorability uses it to find the entries
    // whose favour changes.
    favGeneralId = general->id;
    auto dialog = Dialog::createByJson(
        kInfoLayout, {.openAction = DialogOpenAction::EaseInAction, .closeAction = DialogCloseAction::EaseInAction});
    // Taken before the dialog is moved into show(). The move hands over ownership but leaves the
    // widget where it is, so the reference still serves fillInfo.
    Widget& panel = dynamic_cast<Widget&>(dialog->root);
    viewPanel = panel;
    fillInfo(panel, *general, entry, master);
    messageDialog = show(std::move(dialog));
    createBall(tables::clampedInt(entry.favorability()));
}

void GeneralWYMJPanel::fillInfo(Widget& panel, const tables::GeneralRow& general,
                                const protocol::UniqueGeneralEntry& entry, const protocol::UniqueMaster& master) {
    Widget& info = panel.find<Widget>("Panel_info");
    const double middle = info.contentSize().height / 2;
    // The badge beside the name is the general's own type, as on his portrait.
    utils::addAt(info, box::getElementIcon(std::to_string(general.type)), {34, middle});
    panel.find<Label>("Label_117").setText(general.name);
    utils::addAt(info, starRow(general.star), {info.contentSize().width - 110, middle});

    panel.find<Label>("Label_strGrow").setText(growth(general.str_grow, general.star));
    panel.find<Label>("Label_agiGrow").setText(growth(general.agi_grow, general.star));
    panel.find<Label>("Label_intGrow").setText(growth(general.int_grow, general.star));
    Widget& head = panel.find<Widget>("Image_head");
    utils::addCentered(head, box::getGeneralIcon(general.id, kHeadStar, {.withBadge = true}));
    panel.find<Label>("Label_level").setText(std::to_string(entry.power()));
    panel.find<Label>("Label_popularity").setText(std::to_string(entry.popularity()));
    // An empty name stands for a general without a master and is shown as "无".
    panel.find<Label>("Label_master").setText(master.name().empty() ? "无" : master.name());

    Widget& skills = panel.find<Widget>("Panel_skill");
    // Centres a row of four icons: their offsets from the middle are -247.5, -82.5, 82.5 and
    // 247.5. Another number of skills would need a factor other than 1.5.
    const double first = skills.contentSize().width / 2 - 1.5 * kSkillSpacing;
    for (int i = 0; i < 4; ++i) {
        const int skill = general.skills[i];
        auto& icon = utils::addAt(skills, box::getSkillIcon(skill),
                                  {first + kSkillSpacing * i, skills.contentSize().height / 2});
        utils::onClick(icon, [skill] { Tips::createSkill(skill); });
    }

    // The handlers below keep the id and not the entry, because a newly arrived list replaces the
    // contents of generalList while the dialog may still be open.
    const int entryId = tables::clampedInt(entry.id());
    utils::onClick(panel.find<Widget>("Button_refresh"), [this, entryId] { sendGift(1, entryId); });
    utils::onClick(panel.find<Widget>("Button_refresh_0"), [this, entryId] { sendGift(2, entryId); });
    panel.find<Label>("Label_challenge").setText(unique::actionLabel(master.roleid()));
    auto& action = panel.find<Button>("Button_recruit");
    btnBattle = action;
    // The master is copied into the handler as he was when the dialog opened, while onActionTapped
    // looks the favour up again at the tap and so sees the effect of gifts sent meanwhile.
    utils::onClick(action, [this, entryId, master] { onActionTapped(entryId, master); });
    const std::int64_t roleId = master.roleid();
    utils::onClick(panel.find<Widget>("Button_view"), [roleId] {
        // Without a master the role id is not positive, and the tap does nothing.
        if (roleId > 0) screens::openGangMemberInfoPanel(roleId, 1, 1);
    });
}

// Draws the favour bars, both when the dialog opens and after each successful gift. The block is
// emptied first so that a redraw does not pile new bars on old ones. If the dialog has gone by the
// time the reply to a gift arrives, viewPanel is empty and nothing is drawn.
void GeneralWYMJPanel::createBall(int favour) {
    if (!viewPanel) return;
    Widget& block = viewPanel->find<Widget>("Panel_top_0");
    block.removeAllChildren();
    const Size size = block.contentSize();
    utils::addAt(block, utils::getOutlinedText("好感度：", 22, color::yellow), {0, size.height - 14}, anchor::kLeft);
    // The factor 1.5 centres exactly four bars, at -195, -65, 65 and 195 from the middle; it has
    // to change if kFavourLevels gets another length.
    const double first = size.width / 2 - 1.5 * kBarSpacing;
    for (std::size_t i = 0; i < unique::kFavourLevels.size(); ++i) {
        const unique::FavourLevel& level = unique::kFavourLevels[i];
        const Vec2 centre{first + kBarSpacing * i, size.height / 2 + 4};
        auto& empty = utils::addAt(block, utils::getImage("icon/element/empty_power_big.png"), centre);
        empty.setName(fmt::format("Image_favour_{}", i + 1));
        auto& bar = utils::addCentered(empty, std::make_unique<ProgressSprite>(level.bar, FillFrom::Bottom));
        bar.setPercent(unique::barPercent(level, favour));
        bar.setName(fmt::format("Bar_favour_{}", i + 1));
        utils::addAt(block, utils::getOutlinedText(level.label, 22), {centre.x, 14});
        utils::onClick(empty, [this] { openFavourHelp(); });
    }
    // Only the picture changes below the threshold. The button keeps its handler, so a tap on the
    // grey one still reaches onActionTapped, which answers with a tip.
    if (btnBattle) {
        btnBattle->setImages(favour >= unique::kFavourToFight ? "UI/btn_universal.png" : "UI/btn_universal_grey.png");
    }
}

void GeneralWYMJPanel::openFavourHelp() {
    constexpr Size kHelpSize{500, 250};
    constexpr double kLineGap = 10;
    auto content = utils::getLayoutWidget(kHelpSize, "UI/bg_inner7.png");
    Widget& frame = *content;
    frame.setName("Panel_favourHelp");
    std::vector<std::unique_ptr<RichText>> lines;
    // Starts one gap below zero because the loop adds a gap with every line, though gaps lie only
    // between lines: three lines of 20 give -10 + 3 * 30 = 80, which is 60 of text and two gaps.
    double height = -kLineGap;
    for (const char* rule : kFavourRules) {
        for (auto& line : desc::getText(rule, 440, kWhite, 20)) {
            height += line->contentSize().height + kLineGap;
            lines.push_back(std::move(line));
        }
    }
    // The top edge of the text block, with y growing upwards. A block 80 high in the frame of 250
    // starts at 165 and ends at 85, which leaves 85 free above and below.
    double y = (kHelpSize.height + height) / 2;
    for (auto& line : lines) {
        const double lineHeight = line->contentSize().height;
        utils::addAt(frame, std::move(line), {30, y}, anchor::kTopLeft);
        y -= lineHeight + kLineGap;
    }
    Dialog& help = show(std::make_unique<Dialog>(std::move(content), DialogOptions{.mask = kClearMask}));
    // Any tap closes it, on the text as well as beside it.
    utils::onClick(frame, [&help] { help.close(); });
}

// Decides at the moment of the tap, from the current favour and the lord's current stamina, what
// the button does. An entry that is no longer in the list ends it silently.
void GeneralWYMJPanel::onActionTapped(int entryId, const protocol::UniqueMaster& master) {
    const protocol::UniqueGeneralEntry* entry = entryOf(entryId);
    if (!entry) return;
    const Role& lord = *game().role;
    switch (unique::actionFor(tables::clampedInt(entry->favorability()), lord.physical, master.roleid(), lord.id)) {
        case unique::Action::NeedFavour: return tips("好感度不足");
        case unique::Action::NeedStamina: return tips("体力不足");
        case unique::Action::OwnMaster:
            tips(kOwnMasterText);
            if (messageDialog) messageDialog->close();
            return;
        case unique::Action::Persuade: return solutionButtonClicked(entryId);
        case unique::Action::Challenge:
            // The challenge closes the dialog here, since fightButtonClicked does not;
            // solutionButtonClicked closes it itself for a persuasion.
            if (messageDialog) messageDialog->close();
            return fightButtonClicked(entryId);
    }
}

void GeneralWYMJPanel::sendGift(int index, int entryId) {
    // Remembered until the reply, because onSwornCallback works out the announced increase from
    // the gift's index.
    sworn = index;
    protocol::GeneralSwornRequest request;
    request.set_index(index);
    request.set_djtid(entryId);
    sendAndWait(request);
}

// A refused gift changes nothing. Otherwise the favour in the reply is the new total, not the
// increase: it goes to the open dialog through createBall and into generalList through
// updateGeneralFavorability, so that the next tap or the next opening of the dialog starts from
// it. The increase in the tip comes from the rules instead.
void GeneralWYMJPanel::onSwornCallback(const Reply<protocol::GeneralSwornResponse>& reply) {
    if (!succeeded(reply)) return;
    game().takeRole(reply->roledata());
    createBall(tables::clampedInt(reply->favorability()));
    updateGeneralFavorability(tables::clampedInt(reply->favorability()));
    tips(fmt::format("好感度增加{}", rules::giftFavour(sworn)));
}

// Matches by the general's id, which is reached through the table row, because favGeneralId holds
// that and not the entry's id. The loop does not stop at the first match, so every entry for this
// general gets the new favour.
void GeneralWYMJPanel::updateGeneralFavorability(int favour) {
    for (protocol::UniqueGeneralEntry& entry : generalList) {
        const auto* row = cfg().dianJiangTai.find(entry.id());
        if (row && row->generalId == favGeneralId) entry.set_favorability(favour);
    }
}

}  // namespace morvex
