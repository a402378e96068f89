// The guild list of a lord without a guild, his applications, and the form that founds a guild.
#pragma once

#include <optional>

#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "engine/ui/text_field.h"
#include "proto/guild.pb.h"

namespace morvex {

class GangApplicationPanel : public Screen {
public:
    GangApplicationPanel();

private:
    template <class Response>
    void onNetCallback(const Reply<Response>& reply);
    void drawList(const protocol::GangInitListResponse& list);
    void selectRow(engine::Widget& row, int index, std::int64_t gangId);
    void apply();

    engine::Widget& root_;
    /// The highlighted row's number, from 1, and its guild while the list shows it.
    int index = 1;
    std::optional<std::int64_t> gangId;
    engine::Weak<engine::Widget> selected;
};

/// The announcement's two lines: the caret runs on into the second once the first measures more than the limit, and
/// back into the first once the second is emptied.
class AnnouncementLines {
public:
    AnnouncementLines(engine::TextField& line1, engine::TextField& line2, int limit, bool atLimitMovesOn);

    std::string text() const;
    /// Called when either line gains the keyboard, before it moves.
    std::function<void()> onAttach = [] {};
    /// Called when either line loses it.
    std::function<void()> onDetach = [] {};

private:
    void onEvent(engine::TextField& line, engine::TextField::Event event);

    engine::TextField& line1_;
    engine::TextField& line2_;
    int limit_;
    bool atLimitMovesOn_;
    bool continues_ = true;
    bool moving_ = false;
};

class GangCreatePanel : public Screen {
public:
    GangCreatePanel();

private:
    void onNetCallback(const Reply<protocol::GangCreateResponse>& reply);
    void create();

    engine::Widget& root_;
    std::unique_ptr<AnnouncementLines> lines_;
};

}  // namespace morvex
