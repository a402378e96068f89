/*
 * Finds, claims, deletes and adds mails in a lord's saved role. Claiming and deleting look the
 * mail up through mailOf, so an unknown id is refused before anything changes. The reward text has
 * two meanings that the mail's type tells apart: goods in an ordinary mail, event and owner ids in
 * an invitation.
 */
#include "localserver/rules/mail.h"

#include <algorithm>
#include <ranges>

#include "localserver/rules/holdings.h"
#include "localserver/rules/refusal.h"

namespace localserver {

protocol::MailData& mailOf(Lord& lord, int mailId) {
    auto& mails = *lord.mutable_role()->mutable_maildata();
    const auto found = std::ranges::find(mails, mailId, &protocol::MailData::id);
    require(found != mails.end(), "MAIL_NOT_FIND");
    return *found;
}

void claimAttachment(const tables::Config& cfg, Lord& lord, int mailId) {
    protocol::MailData& mail = mailOf(lord, mailId);
    require(mail.type() != kInvitationMail && !mail.reward().empty(), "MAIL_REWARD_NOT_FIND");
    require(!mail.isgetattachment(), "MAIL_REWARD_HAS_GET");
    const std::string reward = mail.reward();
    // Marked before the goods are given; should a later step refuse, the marks are forgotten with
    // the rest of the request.
    mail.set_isgetattachment(true);
    mail.set_isread(true);
    for (const auto piece : std::views::split(std::string_view(reward), ';')) {
        const auto entry = tables::parseLists(std::string_view(piece.begin(), piece.end()));
        if (!entry || entry->size() != 1 || entry->front().size() != 2 || entry->front()[1] <= 0) continue;
        const std::vector<int>& award = entry->front();
        // An id that is no currency, item or general is passed over, and the mail still counts as
        // claimed.
        if (tables::isCurrency(award[0]) || cfg.getItemCfg(award[0]) || cfg.general.find(award[0])) {
            grant(cfg, lord, tables::Award{award[0], award[1]});
        }
    }
}

void deleteMail(Lord& lord, int mailId) {
    const protocol::MailData& mail = mailOf(lord, mailId);
    require(mail.type() != kInvitationMail, "REQUEST_PARAM_INVALID");
    auto& mails = *lord.mutable_role()->mutable_maildata();
    mails.erase(std::ranges::find(mails, mailId, &protocol::MailData::id));
}

void sendInvitation(Lord& lord, Millis now, int eventId, int ownerId, const std::string& finder) {
    protocol::MailData& mail = *lord.mutable_role()->add_maildata();
    mail.set_id(nextId(lord));
    mail.set_type(kInvitationMail);
    mail.set_sendername(finder);
    mail.set_sendtime(now / kSecond);
    mail.set_title("讨伐邀请");
    mail.set_content(finder + "在野外发现了作乱的贼首，特邀主公一同前往讨伐，共分战利。");
    // Event 7 of owner 1203 becomes "7;1203", which is why claimAttachment must turn invitations
    // away.
    mail.set_reward(std::to_string(eventId) + ";" + std::to_string(ownerId));
}

}  // namespace localserver
