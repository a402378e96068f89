// The first-recharge gift.
#include "localserver/handlers/services.h"
#include "localserver/rules/holdings.h"
#include "proto/vip.pb.h"

namespace localserver {
namespace {

using namespace protocol;

/// Two stacks of items and a general, for a lord who has paid anything at all, once.
const std::vector<tables::Award> kFirstRechargeGift = {{10016, 12}, {10012, 10}, {1027, 1}};

void getFirstRecharge(Context& context, const VipGetFirstRechargeRequest&, VipGetFirstRechargeResponse&) {
    Lord& lord = context.lord();
    require(!lord.role().isgetfirstrecharge(), "VIP_AWRAD_GET_ALREADY");
    require(lord.role().pay() > 0, "VIP_NOT_PAY");
    grant(context.cfg, lord, kFirstRechargeGift);
    lord.mutable_role()->set_isgetfirstrecharge(true);
}

}  // namespace

void addVipHandlers(Router& router) {
    router.on<VipGetFirstRechargeRequest>(getFirstRecharge);
}

}  // namespace localserver
