// The mailbox's requests.
#include "localserver/handlers/services.h"
#include "localserver/rules/mail.h"
#include "proto/mail.pb.h"

namespace localserver {
namespace {

using namespace protocol;

// Passes the mailbox's requests on to the mail rules, with the calling lord and the mail's id.
// Marking a mail read is done here on the stored mail itself, and repeating it changes nothing.
void readMail(Context& context, const ReadMailRequest& request, ReadMailResponse&) {
    mailOf(context.lord(), request.mailid()).set_isread(true);
}

// Asking for the attachment does not set the read flag here; that comes with ReadMailRequest.
void getAttachmentReward(Context& context, const GetAttachmentRewardRequest& request, GetAttachmentRewardResponse&) {
    claimAttachment(context.cfg, context.lord(), request.mailid());
}

void dropMail(Context& context, const DeleteMailRequest& request, DeleteMailResponse&) {
    deleteMail(context.lord(), request.mailid());
}

}  // namespace

void addMailHandlers(Router& router) {
    router.on<ReadMailRequest>(readMail);
    router.on<GetAttachmentRewardRequest>(getAttachmentReward);
    router.on<DeleteMailRequest>(dropMail);
}

}  // namespace localserver
