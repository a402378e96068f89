#include "proto/guide.pb.h"

#include "localserver/handlers/handlers.h"

namespace localserver {
namespace {

using namespace protocol;

void synchronise(Context& context, const GuideSynchronousRequest& request, GuideSynchronousResponse& response) {
    require(tables::parseLists(request.finishguide()).has_value(), "REQUEST_PARAM_INVALID");
    // Refused during the first battle, before there is a lord. The client's next one carries the whole list again.
    context.lord().set_finishguide(request.finishguide());
    context.lord().set_historypointguide(request.historypointguide());
    response.set_finishguide(request.finishguide());
    response.set_historypointguide(request.historypointguide());
}

}  // namespace

void addGuideHandlers(Router& router) {
    router.on<GuideSynchronousRequest>(synchronise);
}

}  // namespace localserver
