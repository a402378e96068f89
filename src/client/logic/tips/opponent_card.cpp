/*
 * Draws the card of an arena opponent in one of three layouts, chosen by createChallengeFormation.
 * Each layout opens an empty card, writes its texts at fixed places measured from the bottom left
 * corner, and hands the line-up to addSlots. readLineUp separates a hidden line-up from a known
 * one, and addSlots draws the two differently.
 */
#include <fmt/core.h>

#include "client/icons/box.h"
#include "client/logic/tips/text_card.h"
#include "client/model/team.h"
#include "client/widgets/factories.h"

namespace morvex::Tips {

using namespace engine;
using utils::addAt;
using utils::addCentered;
using utils::getImage;

namespace {

// Frames start at x = 70 and stand 130 px apart, so a fifth one at 590 leaves the same 70 px on
// the right.
constexpr double kWidth = 660;

/// Nothing for a line-up that is hidden.
using LineUp = std::optional<Team>;

// Empty text becomes no team at all, which is not the same as a team without entries: the first
// draws question marks, the second bare frames.
LineUp readLineUp(const std::string& formation) {
    return formation.empty() ? LineUp() : parseTeam(formation);
}

void addText(Node& card, const std::string& text, int size, Vec2 corner, Color color = color::white) {
    addAt(card, utils::getText(text, size, color), corner, anchor::kBottomLeft);
}

// The frames are drawn in any case. A hidden line-up puts a question mark in each; a known team of
// three fills slots 0 to 2 and leaves the rest bare.
void addSlots(Node& card, const LineUp& lineUp, double y) {
    for (size_t slot = 0; slot < kTeamSize; ++slot) {
        Node& frame = addAt(card, getImage(box::getGeneralBox(1)), {70 + 130.0 * slot, y});
        if (!lineUp) {
            addCentered(frame, getImage("UI/mark_question.png"));
        } else if (slot < lineUp->size()) {
            const TeamEntry& entry = (*lineUp)[slot];
            // An entry may lack its quality or level; either then counts as 1.
            const int quality = entry.quality.value_or(1), level = entry.level.value_or(1);
            addCentered(frame, box::getGeneralIcon(entry.cfgId, quality, {.withBadge = true, .withStars = true}));
            addAt(frame, utils::getOutlinedText(fmt::format("LV{}", level), 20), {10, 25}, anchor::kBottomLeft);
        }
    }
}

// The prefix goes away with a missing level, so no lone "LV " is left. The test is for presence,
// so a level of 0 is still written.
std::string levelText(const std::string& prefix, const Opponent& opponent) {
    return opponent.level ? prefix + std::to_string(*opponent.level) : "";
}

// Heights count from the bottom, so the heading is tied to the top: y is 140 on a card of 180 and
// 460 on one of 500.
Dialog& showWithHeading(const Opponent& opponent, double height) {
    Dialog& card = showCard({kWidth, height});
    addText(card.root, opponent.name, 30, {30, height - 40});
    addText(card.root, levelText("LV ", opponent), 30, {230, height - 40}, color::yellow);
    return card;
}

Dialog& showOneTeam(const Opponent& opponent) {
    Dialog& card = showWithHeading(opponent, 180);
    addSlots(card.root, readLineUp(opponent.formation), 70);
    return card;
}

Dialog& showThreeTeams(const Opponent& opponent) {
    constexpr Color kTeamColors[] = {color::yellow, color::green, color::blue};
    Dialog& card = showWithHeading(opponent, 500);
    for (int team = 0; team < 3; ++team) {
        addText(card.root, fmt::format("【{}队】", team + 1), 20, {20, 430 - 150.0 * team}, kTeamColors[team]);
        // An opponent carries one formation, which belongs to the first team; the other two are
        // drawn as hidden. The rows of frames lie at 370, 220 and 70, each 60 px below its label.
        addSlots(card.root, team == 0 ? readLineUp(opponent.formation) : LineUp(), 370 - 150.0 * team);
    }
    return card;
}

Dialog& showRanked(const Opponent& opponent) {
    Dialog& card = showCard({kWidth, 430});
    Node& root = card.root;
    addCentered(addAt(root, getImage(box::getGeneralBox(5)), {90, 340}), getImage(box::headImage(opponent.figure)));
    addText(root, opponent.name, 36, {180, 340});
    addText(root, levelText("等级：", opponent), 28, {180, 300}, color::yellow);
    addText(root, fmt::format("当前排名：{}", opponent.rank), 28, {70, 230});
    addText(root, fmt::format("竞技场积分：{}", opponent.points), 28, {350, 230});
    addText(root, fmt::format("队伍战力：{}", opponent.power), 28, {70, 180});
    addSlots(root, readLineUp(opponent.formation), 90);
    return card;
}

}  // namespace

Dialog* createChallengeFormation(OpponentKind kind, const Opponent& opponent) {
    switch (kind) {
        case OpponentKind::OneTeam: return &showOneTeam(opponent);
        case OpponentKind::ThreeTeams: return &showThreeTeams(opponent);
        case OpponentKind::Ranked: return &showRanked(opponent);
    }
    // Reached when a number outside the enumerators was cast to the kind. The caller still gets a
    // card, though an empty one, and not null.
    return &showCard({300, 300});
}

}  // namespace morvex::Tips
