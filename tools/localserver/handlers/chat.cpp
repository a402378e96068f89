#include "localserver/rules/chat.h"

#include "localserver/handlers/handlers.h"
#include "localserver/rules/lords.h"
#include "localserver/world/society.h"

namespace localserver {
namespace {

using namespace protocol;

/// The request's channel is a set of bits, so 3 asks for both.
void getChatMessage(Context& context, const GetChatMessageRequest& request, GetChatMessageResponse& response) {
    const Lord* reader = findLord(context.view(), context.caller.passport);
    require(reader, "ROLE_NOT_CREATED");
    for (const ChatLine& line : context.view().chat()) {
        const bool mayRead = line.gangid() == 0 || line.gangid() == reader->role().gangid();
        const bool isWanted = line.index() > request.lastindex() && (line.message().channel() & request.channel());
        if (mayRead && isWanted) *response.add_message() = line.message();
        response.set_lastindex(line.index());
    }
}

/// The line comes back to him, as to everyone, through the poll. It changes the chat alone: his name and guild are
/// read where they stand, so that his lord is neither copied nor written again for every line he says.
void sendChatMessage(Context& context, const SendChatMessageRequest& request, SendChatMessageResponse&) {
    const Lord* speaker = findLord(context.view(), context.caller.passport);
    require(speaker, "ROLE_NOT_CREATED");
    sayInChat(context.chat(), *speaker, request.channel(), request.content());
}

}  // namespace

void addChatHandlers(Router& router) {
    router.on<GetChatMessageRequest>(getChatMessage);
    router.on<SendChatMessageRequest>(sendChatMessage);
}

}  // namespace localserver
