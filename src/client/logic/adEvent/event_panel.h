// The frame that the random events' panels share: layout, talk line, rewards, the event's figure and its countdown.
#pragma once

#include <cstdint>

#include "client/widgets/screen.h"
#include "engine/core/scheduler.h"

namespace engine {
class Label;
}

namespace morvex {

/// Whether the tables have a row for the id of a reward or a prize: a currency, a general or an item.
bool isKnownReward(int id);

class EventPanel : public Screen {
protected:
    /// Loads the layout, binds its close button and writes the talk line.
    EventPanel(std::string viewName, const std::string& layoutFile, int order, std::int64_t eventId);

    /// Asks for what the event shows now: the request whose type ends in "UI".
    virtual void lookAgain() = 0;

    /// Lines of coloured markup in the talk bubble, in place of what it held.
    void writeTalk(const std::string& text, double lineSpacing = 32);
    /// Reward slots 1, 2, ... hold the icons of these ids; an id without a row is logged and left out.
    void fillRewards(const std::vector<int>& cfgIds, double warMeritScale = 1);
    /// The armature of a figure in the figure holder, or nothing when it has none.
    void showFigure(int figureId);
    /// Counts down whole seconds from the time left, and looks again once it has run out.
    void startCountdown(std::int64_t leftTimeMs);

    /// Whether the server has said that the event is over: the time label says so, and nothing more is asked.
    bool hasEnded() const { return ended_; }
    /// Takes the refusal of a request that found the event over: the countdown stops and the label tells it.
    void takeEnding(const std::string& errorCode);

    engine::Widget& mainPanel;
    const std::int64_t eventId;

private:
    void tick();

    bool ended_ = false;

    engine::Label& timeLabel_;
    std::int64_t coolDown = 0;
    engine::Timer countdown_;
};

}  // namespace morvex
