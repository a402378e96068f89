// The recruit platform: six generals on pedestals, one on the stage, and a hand game against him for him or his souls.
#pragma once

#include <array>
#include <cstdint>

#include "client/logic/recruit/recruit_rules.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "engine/core/scheduler.h"
#include "proto/recruit.pb.h"

namespace engine {
// The code below holds these types only by reference, pointer or weak handle, so a declaration is
// enough; a source file that calls their members has to include the full definitions itself.
class Armature;
class Button;
class Label;
}  // namespace engine

namespace tables {
struct GeneralRow;
}

namespace morvex {

// The references root_, stage_ and freeTxt have to be bound in the constructor's initialiser list.
// Members are initialised in the order they are declared, so stage_ may be looked up from root_,
// but not the other way round.
class GeneralRecruitPanel : public Screen {
public:
    GeneralRecruitPanel();
    void close() override;

    static constexpr int kSlots = 6;
    // Sizes playBtn, whose valid indexes are 0 to 3. That is one place more than the three hand
    // values, 1 to 3, that opponentHand cycles through.
    static constexpr int kHands = 4;

private:
    void initUI();
    void addHandButtons();
    void initGenerals(const google::protobuf::RepeatedField<std::int64_t>& list);
    void drawSlot(int slot, int entryId);
    void selectSlot(int slot, int entryId);
    void updateSelectGeneral(int entryId);
    void showStageFigure(engine::Node& stage, const tables::GeneralRow& general);
    void showHandButtons(int entryId);
    void hideHandButtons();
    void setHandsTouchable(bool touchable);
    void showAttrPanel(const tables::GeneralRow& general);
    void showSkillPanel(const tables::GeneralRow& general);
    void removePanes();
    void updateCount(std::int64_t challengeCount);
    void refreshTapped();
    void play(recruit::Hand hand);
    void sendChallenge();
    void reveal(const protocol::ZMBattleResponse& reply);
    void finishReveal(const protocol::ZMBattleResponse& reply);
    void openHelp();

    void onNetCallback(const Reply<protocol::ZMInitUIResponse>& reply);
    void onRefreshNetCallback(const Reply<protocol::ZMRefreshGeneralResponse>& reply);
    void onFightNetCallback(const Reply<protocol::ZMBattleResponse>& reply);

    engine::Widget& root_;
    engine::Widget& stage_;
    engine::Weak<engine::Label> stageHint;
    // Plain pointers, null until they are filled; unlike the weak handles in slotFigures they do
    // not notice when their widget goes.
    std::array<engine::Widget*, kSlots> generalPanels{};
    std::array<engine::Weak<engine::Node>, kSlots> slotFigures;
    std::array<engine::Button*, kHands> playBtn{};
    engine::Label& freeTxt;
    engine::Weak<engine::Label> refreshCountText, requireText;
    engine::Weak<engine::Node> attrPanel, skillPanel, refreshButton;
    engine::Weak<engine::Node> revealTitle, ownHand, otherHand;
    engine::Timer revealTimer;

    std::int64_t refreshCount = 0;
    std::int64_t freeCount = 0;
    std::int64_t count = 0;
    int djtId = 0;
    int stagedId = 0;
    // The starting value is a playable hand, not a marker for "none", so this field alone cannot
    // tell whether a hand has been chosen.
    recruit::Hand index = recruit::kRock;
    bool canClick = true;
    bool countShown = false;
    /// The lord of a challenge's reply is taken at once; the city is redrawn when its reveal ends, or at closing.
    bool revealPending = false;
};

}  // namespace morvex
