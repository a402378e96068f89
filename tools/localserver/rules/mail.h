// What the mailbox's requests do, and the mails that the player's services send.
#pragma once

#include "localserver/options.h"
#include "tables/config.h"
#include "tools/localserver/save.pb.h"

namespace localserver {

constexpr int kInvitationMail = 3;

/// Refuses with MAIL_NOT_FIND an id that is not in his mailbox.
protocol::MailData& mailOf(Lord& lord, int mailId);

/// Gives what the mail's reward text holds, once. An entry that does not read as an id and a count is left out.
void claimAttachment(const tables::Config& cfg, Lord& lord, int mailId);
/// An invitation stays until its event ends.
void deleteMail(Lord& lord, int mailId);

/// Invites him to the boss that `finder` found; the mail leads to that event's screen.
void sendInvitation(Lord& lord, Millis now, int eventId, int ownerId, const std::string& finder);

}  // namespace localserver
