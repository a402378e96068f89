// The mailbox: the list of mails, one mail in a dialog, and the requests that read, claim and delete.
#pragma once

#include <vector>

#include "client/model/records.h"
#include "client/net/reply.h"
#include "client/widgets/dialog.h"
#include "client/widgets/screen.h"
#include "tables/lists.h"

namespace protocol {
class ReadMailResponse;
class GetAttachmentRewardResponse;
class DeleteMailResponse;
class RoleData;
}  // namespace protocol

namespace morvex {

class MailPanel : public Screen {
public:
    MailPanel();

    /// Unread mails first, each group newest first.
    static std::vector<Mail> listOrder(std::vector<Mail> mails);
    /// The attachments of a mail's reward text; a piece that does not read as an id and a count is left out, and
    /// logged.
    static std::vector<tables::Award> attachmentsOf(const Mail& mail);

    void createMain();
    void createMailDialog(const Mail& mail);
    void deleteMail(std::int64_t mailId);
    void getAttachment(std::int64_t mailId);

private:
    void addMailBody(engine::Node& card, const Mail& mail);
    void addAttachments(engine::Node& card, const Mail& mail);
    void addInvitation(engine::Node& card, const Mail& mail);
    void askToDelete(std::int64_t mailId);
    void rebuild(const protocol::RoleData& roleData);
    void tintAttachments();

    void onReadCallback(const Reply<protocol::ReadMailResponse>& reply);
    void onRewardCallback(const Reply<protocol::GetAttachmentRewardResponse>& reply);
    void onDeleteCallback(const Reply<protocol::DeleteMailResponse>& reply);

    engine::Widget& mainPanel;
    std::vector<Mail> allItem;
    engine::Weak<engine::Node> scrollPanel;
    engine::Weak<Dialog> mailDialog;
    std::vector<engine::Weak<engine::Node>> reward;
    engine::Weak<engine::Widget> btn_get;
};

}  // namespace morvex
