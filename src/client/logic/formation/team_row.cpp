/*
 * Moves the cards of a team between the slots of a layout. Insertions and removals change the list
 * of cards first and then slide the later cards to the slots of their new indices, so list and
 * slots stay in the same order. The layout owns the cards and the list holds plain pointers, so a
 * leaving card is taken off the list before it removes itself.
 */
#include "client/logic/formation/team_row.h"

#include <fmt/core.h>

#include "client/widgets/factories.h"
#include "engine/scene/action.h"

namespace morvex {

using namespace engine;

namespace {

constexpr double kMoveSeconds = 0.3;
constexpr double kRise = 500;

Action blink(Color tint) {
    return act::sequence({act::tintTo(kMoveSeconds, tint), act::tintTo(kMoveSeconds, kWhite)});
}

/// Moves add up, so a card that is still on its way first gives up its old goal.
void redirect(Node& card, const Action& move) {
    card.stopAllActions();
    // A blink that was cut short would otherwise leave its tint on the card.
    card.setColor(kWhite);
    card.runAction(move);
}

}  // namespace

Node& TeamRow::slot(size_t place) const {
    return layout_.find(fmt::format("Image_{}", place + 1));
}

Vec2 TeamRow::pointOf(const Node& node) const {
    return layout_.toLocal(node.worldBounds().center());
}

// Gives the number of cards for one that is not in the row, such as a card that is still fading
// out.
size_t TeamRow::placeOf(const GeneralFigure& card) const {
    return std::ranges::find(cards_, &card) - cards_.begin();
}

// The size is read before the card joins the list, so it is the index of the next slot. The caller
// sees to it that one is free.
GeneralFigure& TeamRow::append(std::unique_ptr<GeneralFigure> card) {
    return *cards_.emplace_back(&utils::addAt(layout_, std::move(card), pointOf(slot(cards_.size()))));
}

GeneralFigure& TeamRow::insert(size_t place, std::unique_ptr<GeneralFigure> card, const Node& origin) {
    GeneralFigure& added = utils::addAt(layout_, std::move(card), pointOf(origin));
    cards_.insert(cards_.begin() + place, &added);
    added.runAction(act::moveTo(kMoveSeconds, pointOf(slot(place))));
    slot(place).runAction(blink({255, 0, 0}));
    // Inserting at 1 among three cards sends the old second and third to Image_3 and Image_4.
    slideFrom(place + 1);
    return added;
}

void TeamRow::remove(size_t place, const Node* home) {
    GeneralFigure& card = *cards_.at(place);
    cards_.erase(cards_.begin() + place);
    card.enable(false);
    const Action move = home ? act::moveTo(kMoveSeconds, pointOf(*home)) : act::moveBy(kMoveSeconds, {0, kRise});
    redirect(card, act::sequence({act::spawn({move, act::fadeOut(kMoveSeconds)}), act::removeSelf()}));
    // This index now belongs to the card that stood behind the removed one.
    slideFrom(place);
}

void TeamRow::slideFrom(size_t place) const {
    for (; place < cards_.size(); ++place)
        redirect(*cards_[place], act::easeSineIn(act::moveTo(kMoveSeconds, pointOf(slot(place)))));
}

void TeamRow::flash() const {
    for (GeneralFigure* card : cards_) card->runAction(act::repeat(blink({100, 59, 80}), 2));
}

void TeamRow::showPower(std::int64_t power) const {
    Node& frame = layout_.find("Image_power");
    frame.removeAllChildren();
    utils::addAt(frame, utils::getNumPanel(power), {frame.contentSize().width / 2, 50});
}

}  // namespace morvex
