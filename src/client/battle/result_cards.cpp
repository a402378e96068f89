/*
 * Fills the loaded win and lose layouts with what a battle brought or cost. For a win, the kind of
 * battle selects pictures and up to three lines of text, and the pictures are added first because
 * their presence decides how the lines are laid out. For a loss, the two country kinds show their
 * contribution or tokens, and the others get advice and shortcuts to panels that help. Both cards
 * finish by letting the main block rise into view.
 */
#include "client/battle/result_cards.h"

#include "client/base/cfg.h"
#include "client/base/lists.h"
#include "client/battle/battle_media.h"
#include "client/game.h"
#include "client/icons/box.h"
#include "client/lookups.h"
#include "client/screens.h"
#include "client/widgets/color.h"
#include "client/widgets/factories.h"
#include "client/widgets/touch.h"
#include "engine/scene/action.h"

namespace morvex {
namespace {

using namespace BattleConfig;
using engine::Label;
using engine::Node;
namespace act = engine::act;

constexpr double kTitleScale = 1 / 0.65;
// Subtracted once and added back once in riseIn, so a node ends exactly where the layout put it.
constexpr Vec2 kRise{0, 100};
// Item ids up to and including this one get no icon.
constexpr int kLastCurrency = 1000;
constexpr size_t kMostIcons = 5;
constexpr int kItemNameSize = 20;
// No row beyond this post is looked up.
constexpr int kHighestPost = 26;
// The order matches Lines: text i goes to label i.
constexpr std::array kLineLabels = {"Label_level", "Label_exp", "Label_copper"};

// Compared with a reward's cfgId, not with its type.
enum Currency { kSilver = 1, kIngots = 2, kWarMerit = 3, kContribution = 6 };

/// An empty line keeps the layout's text.
using Lines = std::array<std::string, kLineLabels.size()>;

void playTitle(Node& holder, const std::string& name, Vec2 offset = {}) {
    // The name serves as both folder and file: three stars play gaf/result/3xing/3xing.gaf.
    auto& title = holder.add<engine::FrameAnimation>(fmt::format("gaf/result/{0}/{0}.gaf", name));
    title.setPosition(holder.contentSize().center() + offset);
    title.setScale(kTitleScale);
    title.start();
}

std::string gain(std::string_view what, std::int64_t amount) {
    // An amount of 0 still yields a text, "+0", and so still takes up a line on the card.
    return fmt::format("{}：+{}", what, amount);
}

/// By the last entry of that currency; empty without one.
std::string gain(std::string_view what, const std::vector<Reward>& rewards, Currency currency) {
    // The search runs from the back and stops at the first match. Two silver entries of 50 and 80
    // therefore give "+80", neither the sum nor the first.
    const auto entry = std::ranges::find(rewards.rbegin(), rewards.rend(), currency, &Reward::cfgId);
    return entry == rewards.rend() ? "" : gain(what, entry->amount);
}

// Entries that a case leaves out are empty strings, and a kind without a case gets three of them,
// which showLines skips.
Lines rewardLines(Kind kind, const BattleResultData& data) {
    switch (kind) {
        case RECRUIT: return {"主公经验：+20"};
        case CAMP:
            return {gain("主公经验", cfg().camp.at(data.campId).energy),
                    gain("武将经验", BattleResult::getCampTotalExp(data.campId)),
                    gain("银两", BattleResult::getCampTotalCopper(data.campId))};
        case ARENA_RANK: return {gain("积分", data.integral), gain("元宝", data.gold), gain("银两", data.copper)};
        case ARENA_CHALLENGE: return {gain("银两", data.money)};
        case EVENT_BOSS: return {gain("战功", data.itemList, kWarMerit), gain("银两", data.itemList, kSilver)};
        case EVENT_BULLY: return {gain("元宝", data.itemList, kIngots)};
        case EVENT_GUARD: return {gain("帮派贡献", data.itemList, kContribution), gain("银两", data.itemList, kSilver)};
        case GANG_COUNTRY: return {gain("帮派贡献", data.contribution), gain("战功", data.prestige)};
        case GANG_ROB: return {gain("帮派贡献", data.money), gain("帮派材料", data.material)};
        default: return {};
    }
}

/// In a row above the pictures, or without any one below the other in their place.
void showLines(Node& block, const Lines& lines, bool hasPictures) {
    const auto count = std::ranges::count_if(lines, [](const std::string& line) { return !line.empty(); });
    const Vec2 step = hasPictures ? Vec2{290, 0} : Vec2{0, -58};
    const Vec2 middle{block.contentSize().width / 2, hasPictures ? 228.0 : 146.0};
    // Centres the used lines around the middle. Two lines without pictures start at y 175 and
    // continue at 117, on either side of 146; three lines with pictures stand 290 apart in x, the
    // second in the middle. The count is signed, so even 0 does not wrap around.
    Vec2 place = middle - step * ((count - 1) / 2.0);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Skipped without advancing the place, so an empty line leaves no gap between its
        // neighbours.
        if (lines[i].empty()) continue;
        Label& label = block.find<Label>(kLineLabels[i]);
        label.setText(lines[i]);
        label.setPosition(place);
        place += step;
    }
    block.find("Label_nothing").setVisible(count == 0 && !hasPictures);
}

// Shows each distinct item once, in the order of first appearance, until the row is full.
void addItemIcons(Node& block, const std::vector<Reward>& items) {
    std::vector<int> shown;
    for (const Reward& item : items) {
        const int id = item.cfgId;
        if (id <= kLastCurrency || utils::isObjInTable(shown, id) || shown.size() == kMostIcons) continue;
        box::Icon made = box::getItemIcon(id);
        // An id without an icon is not recorded, so it uses up none of the places.
        if (!made) continue;
        shown.push_back(id);
        // The size already includes this icon: the first stands at x 200, the second at 350 and a
        // fifth at 800.
        auto& icon = utils::addAt(block, std::move(made), {50 + 150.0 * shown.size(), 130});
        icon.setName(fmt::format("Image_item{}", shown.size()));
        // The id is captured by value, since the tap comes long after this loop has ended.
        utils::onClick(icon, [id] { screens::openItemCard(id); });
        // Every icon tells what it is and how many came, one as well as several.
        const auto times = std::ranges::count(items, id, &Reward::cfgId);
        const utils::TextOptions mark{
            .content = fmt::format("×{}", times), .fontSize = 30, .fontColor = color::yellow, .shadow = true};
        utils::addAt(icon, utils::getTextWidget(mark), {8, 4}, engine::anchor::kBottomLeft);
        const utils::TextOptions name{
            .content = utils::getItemName(id), .fontSize = kItemNameSize, .outLineColor = engine::kBlack};
        utils::addAt(icon, utils::getTextWidget(name), {icon.contentSize().width / 2, -6}, engine::anchor::kTop);
    }
}

void addGeneralWon(Node& block, std::int64_t generalId) {
    const tables::GeneralRow& row = cfg().general.at(generalId);
    auto& head = utils::addCentered(block, box::getGeneralIcon(generalId, row.star, {.withBadge = true}));
    // It opens nothing, so a tap on it carries on like a tap anywhere else on the card.
    head.setTouchEnabled(false);
    // The name stands on the shade at the card's foot rather than on the face.
    utils::addAt(head, utils::getImage("public/card_footer.png"), {head.contentSize().width / 2, 6},
                 engine::anchor::kBottom)
        .setZOrder(9);
    // One step above the shade's order of 9, which would otherwise cover the name.
    utils::addAt(head, utils::getOutlinedText(row.name, 20), {10, 8}, engine::anchor::kBottomLeft).setZOrder(10);
}

void addAmount(Node& block, const std::string& picture, const std::string& text, Vec2 position) {
    // The picture is placed at the given position, and the text begins 32 to the right of it.
    utils::addAt(block, utils::getImage(picture), position);
    utils::addAt(block, utils::getOutlinedText(text, 30), position + Vec2{32, 0}, engine::anchor::kLeft);
}

int tokensFor(int post) {
    // Post 0 means no post yet. It needs no tokens and its row is not looked up, so the way to the
    // first post is counted from zero.
    return post > 0 ? cfg().positions.at(post).require : 0;
}

/// The badge of the lord's post on the left, and his way to the next one below.
void addPostProgress(Node& block) {
    const Role& lord = *game().role;
    const int post = lord.getPost(cfg());
    auto& badge = utils::addAt(block, utils::getImage("gang/post_bg.png"), {200, 140});
    badge.setScale(1.2);
    utils::addCentered(badge, utils::getOutlinedText(post > 0 ? cfg().positions.at(post).name : "白身", 20));

    const bool isHighest = post >= kHighestPost;
    // The lord's tokens are a running total, so the current post's requirement is taken off. With
    // 160 tokens, a post that required 100 and a next one at 250, the card reads "60/150" and the
    // bar stands at 40.
    const std::int64_t earned = lord.token - tokensFor(post);
    // The test for the highest post comes first, so no row past the last is asked for. The 0 it
    // leaves is not divided by, as the bar is then simply full.
    const int needed = isHighest ? 0 : tokensFor(post + 1) - tokensFor(post);
    utils::addAt(block, utils::getOutlinedText("官职升级：", 28, color::brown), {340, 96}, engine::anchor::kLeft);
    auto& groove = utils::addAt(block, utils::getImage("public/strip_em.png"), {570, 96});
    // Multiplying by 100.0 first makes the division a floating one; whole numbers would drop the
    // fraction.
    utils::addCentered(groove, std::make_unique<engine::LoadingBar>("public/strip_red.png",
                                                                    isHighest ? 100 : 100.0 * earned / needed));
    utils::addAt(block, utils::getOutlinedText(isHighest ? "已满级" : fmt::format("{}/{}", earned, needed), 26),
                 {664, 96}, engine::anchor::kLeft);
}

void addCountyRewards(Node& block, const BattleResultData& data) {
    constexpr std::array kIconsByType = {"UI/icon_gold1.png", "UI/icon_copper1.png", "UI/icon_exp.png",
                                         "UI/icon_prestige.png"};
    Vec2 place{362, 180};
    // Each call moves the place on by 190, so the amounts stand at x 362, 552 and 742 in the order
    // of the calls. A skipped one leaves no hole.
    const auto add = [&](const char* picture, std::int64_t amount) {
        addAmount(block, picture, fmt::format("+{}", amount), place);
        place.x += 190;
    };
    const std::vector<Reward>& items = data.itemList;
    // The last item is shown as prestige, with "+0" when the list is empty.
    add("UI/icon_prestige.png", items.empty() ? 0 : items.back().amount);
    // With a single item, front and back are the same entry, and it would appear twice. Types 1 to
    // 4 map to indices 0 to 3; another type has no picture and is passed over.
    if (items.size() > 1 && items.front().type >= 1 && items.front().type <= std::ssize(kIconsByType))
        add(kIconsByType[items.front().type - 1], items.front().amount);
    add("gang/token.png", data.token);
    addPostProgress(block);
}

// Kinds not named here add nothing, and fillWinCard notices that from the number of children.
void addRewardPictures(Node& block, Kind kind, const BattleResultData& data) {
    if (kind == CAMP) addItemIcons(block, data.itemList);
    if (kind == SINGEL_COUNTRY) addCountyRewards(block, data);
    if ((kind == UNIQUE || kind == SOLUTION) && data.award > 0) addGeneralWon(block, data.award);
    if (kind == RECRUIT && !data.itemList.empty()) utils::addCentered(block, box::getIcon(data.itemList.front().cfgId));
}

/// The node comes up from below to where the layout has it.
void riseIn(Node& node, double riseAfter, double fadeAfter) {
    node.setOpacity(0);
    node.setPosition(node.position() - kRise);
    // Rising and fading are two separate actions that overlap. On the win card the block rises
    // from 0.5 to 0.8 seconds and fades in from 0.7 to 1.0.
    node.runAction(act::sequence({act::delay(riseAfter), act::moveBy(0.3, kRise)}));
    node.runAction(act::sequence({act::delay(fadeAfter), act::fadeIn(0.3)}));
}

void addAdvice(Node& line) {
    constexpr double kGap = 10;
    const std::pair<const char*, engine::Color> parts[] = {
        {"可以通过以下方式来", color::brown}, {"提升战力", color::green}, {"哦！", color::brown}};
    auto words = std::make_unique<Node>();
    // Advances by the width of each piece plus a gap, so the coloured words join into one
    // sentence. Widths of 100, 60 and 20 bring it to 210, and the trailing gap is taken off below,
    // leaving 200 to centre by.
    double x = 0;
    for (const auto& [text, tone] : parts)
        x += utils::addAt(*words, utils::getOutlinedText(text, 32, tone), {x, 0}, engine::anchor::kLeft)
                 .contentSize()
                 .width +
             kGap;
    words->setContentSize({x - kGap, 0});
    utils::addCentered(line, std::move(words));
    line.setOpacity(0);
    line.runAction(act::sequence({act::delay(0.1), act::fadeIn(0.3)}));
}

struct Shortcut {
    const char* button;
    void (*open)();
};

// The lambdas capture nothing, which lets them convert to the plain function pointer that the
// struct holds.
constexpr Shortcut kShortcuts[] = {
    {"Button_lose1", [] { screens::openGeneralPanel(); }},
    {"Button_lose2", screens::openSmithyPanel},
    {"Button_lose3", [] { screens::openGeneralPanel(screens::GeneralTab::Skills); }},
};

void bindShortcuts(Node& card, bool offered) {
    for (const auto& [name, open] : kShortcuts) {
        auto& button = card.find<engine::Button>(name);
        button.setVisible(offered);
        utils::onClick(button, [open = open] {
            // Closing comes before opening, or the panel just opened would be closed with the
            // rest.
            game().closeScreens();
            game().battleDeadCount = 0;
            open();
        });
    }
}

}  // namespace

void fillWinCard(Node& card, int star, Kind kind, const BattleResultData& data) {
    // Any other number of stars leaves the card without a title animation.
    if (star >= 1 && star <= 3) playTitle(card.find("Panel_star"), fmt::format("{}xing", star), {0, 150});
    Node& block = card.find("Image_chest");
    // The layout's own children are counted before anything is added. A larger number afterwards
    // means that a picture really appeared, which also covers item ids that had no icon.
    const size_t furniture = block.children().size();
    addRewardPictures(block, kind, data);
    showLines(block, rewardLines(kind, data), block.children().size() > furniture);
    riseIn(block, 0.5, 0.7);
    media::playSound("win");
}

void fillLoseCard(Node& card, Kind kind, const BattleResultData& data) {
    playTitle(card.find("Image_1"), "zhandoushibai");
    Node& block = card.find("Image_3");
    // The two country kinds use the block for their own figures, so they get neither the shortcuts
    // nor the advice.
    bindShortcuts(card, kind != GANG_COUNTRY && kind != SINGEL_COUNTRY);
    if (kind == GANG_COUNTRY) {
        utils::addCentered(block, utils::getOutlinedText(gain("帮派贡献", data.contribution), 30));
    } else if (kind == SINGEL_COUNTRY) {
        // The tokens are shown as a loss here, whereas the win card adds them with a plus.
        addAmount(block, "gang/token.png", fmt::format("-{}", data.token), {362, 180});
        addPostProgress(block);
    } else {
        addAdvice(card.find("Panel_txt"));
    }
    riseIn(block, 0, 0.1);
}

}  // namespace morvex
