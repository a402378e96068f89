// The members tab of the guild window, the join-request list and a member's profile.
#pragma once

#include <memory>

#include "client/logic/gang/guild/gang_application_panel.h"
#include "client/net/reply.h"
#include "client/widgets/screen.h"
#include "proto/gang.pb.h"
#include "proto/guild.pb.h"

namespace morvex {

// Lives as the content of GangPanel rather than as a screen of its own, and is destroyed when
// another tab is chosen.
class GangMemberPanel : public engine::Widget {
public:
    GangMemberPanel();

    // Used both for typing and for splitting the stored text, so the two must not drift apart.
    static constexpr int kLineLimit = 36;

private:
    void onInitCallback(const Reply<protocol::GangInitDataResponse>& reply);
    void onAnnounceCallback(const Reply<protocol::GangChangeAnnounceResponse>& reply);
    void drawMembers(const protocol::GangData& data);
    void sendAnnouncement();

    engine::Widget& root_;
    std::unique_ptr<AnnouncementLines> lines_;
    // The player's rank from the latest reply: 2 and 3 manage the guild, 3 alone may disband it.
    int authority = 1;
    // The last text known or sent, against which an edit is compared.
    std::string announce;
};

// Answers requests one by one or all together; closing it refreshes the member tab.
class GangApplyListPanel : public Screen {
public:
    GangApplyListPanel();
    void close() override;

private:
    template <class Response>
    void onNetCallback(const Reply<Response>& reply);
    void drawList(const google::protobuf::RepeatedPtrField<protocol::GangApplyData>& applicants);

    engine::Widget& root_;
};

// Takes its ranks as arguments, so it shows the rights as they stood when the row was drawn.
class GangMemberInfoPanel : public Screen {
public:
    GangMemberInfoPanel(std::int64_t roleId, int targetAuthority, int myAuthority);

private:
    void onInfoCallback(const Reply<protocol::LookRoleInfoResponse>& reply);
    void onAuthorityCallback(const Reply<protocol::GangChangeAuthorityResponse>& reply);
    void onFireCallback(const Reply<protocol::GangFireResponse>& reply);

    engine::Widget& root_;
    std::int64_t roleId_;
};

}  // namespace morvex
