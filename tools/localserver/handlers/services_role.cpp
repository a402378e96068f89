// The lord's profile: his portrait, his two sound switches and the gift codes that the server knows.
#include <algorithm>
#include <array>

#include "localserver/handlers/services.h"
#include "localserver/rules/holdings.h"
#include "proto/role_info.pb.h"

namespace localserver {
namespace {

using namespace protocol;

// Changes the lord's portrait and sound switches and redeems gift codes. A code passes the try
// limits, then the table, then the world's list of spent codes and the lord's list of kinds, and
// only then is the reward granted and the use recorded in those lists. Portraits outside this list
// are refused.
constexpr std::array kPortraits = {1037, 1013, 1012, 1016, 1036, 1047, 1026, 1021, 1034, 1033, 1011, 1038};

/// A code of a kind that every lord may redeem once, or one of several of a kind that only one lord in the world
/// may redeem.
struct GiftCode {
    const char* code;
    // Stored with the lord on redeeming, so codes that share a kind exclude each other for him.
    const char* kind;
    // When set, the code itself is also stored with the world, and no second lord can use it.
    bool singleUse;
    const char* reward;
};

constexpr GiftCode kGiftCodes[] = {
    {"MORVEX888", "newcomer", false, "2,188;10019,1"},
    {"TAOYUAN2024", "taoyuan", false, "1,88888;10023,20"},
    {"JUNXIANG-A1", "junxiang", true, "2,500;10013,2"},
    {"JUNXIANG-B2", "junxiang", true, "2,500;10013,2"},
};

void changeFigure(Context& context, const RoleChangeFigureRequest& request, RoleChangeFigureResponse&) {
    require(std::ranges::count(kPortraits, request.figure()) > 0, "REQUEST_PARAM_INVALID");
    context.role().set_figure(request.figure());
}

void changeSound(Context& context, const RoleChangeSoundRequest& request, RoleChangeSoundResponse&) {
    RoleData& role = context.role();
    // The request carries no wanted state: each one flips the switch, so two in a row leave it as
    // it was.
    switch (request.type()) {
        case 1: return role.set_ismusicopen(!role.ismusicopen());
        case 2: return role.set_issoundopen(!role.issoundopen());
        default: throw Refusal("REQUEST_PARAM_INVALID");
    }
}

void exchangeGiftCode(Context& context, const GiftCodeExchangeRequest& request, GiftCodeExchangeResponse&) {
    Realm& realm = context.realm;
    const std::string& lordKey = context.caller.passport;
    const std::string addressKey = std::to_string(context.caller.address);
    // Both limits must allow the try, and they are asked before the code is looked up, so even a
    // right code has to wait.
    require(
        realm.giftCodesByLord.allows(lordKey, context.now) && realm.giftCodesByAddress.allows(addressKey, context.now),
        "GIFT_CODE_TRY_LATER");
    const auto known =
        std::ranges::find_if(kGiftCodes, [&](const GiftCode& code) { return request.code() == code.code; });
    // A request type other than 1 counts as a wrong try too, whatever its code.
    if (request.type() != 1 || known == std::end(kGiftCodes)) {
        realm.giftCodesByLord.noteWrong(lordKey, context.now);
        realm.giftCodesByAddress.noteWrong(addressKey, context.now);
        throw Refusal("GIFT_CODE_INVALID");
    }
    ServicesWorld& world = *context.world().mutable_services();
    // A lord who redeemed the first junxiang code gets GIFT_CODE_USED for that code and
    // GIFT_CODE_TYPE_HAS_GET for the second one, which another lord may still redeem. Neither
    // refusal counts as a wrong try.
    require(!known->singleUse || std::ranges::count(world.spentcodes(), known->code) == 0, "GIFT_CODE_USED");
    Lord& lord = context.lord();
    require(std::ranges::count(lord.services().giftcodes(), known->kind) == 0, "GIFT_CODE_TYPE_HAS_GET");
    grant(context.cfg, lord, tables::parseAwards(known->reward).value());
    lord.mutable_services()->add_giftcodes(known->kind);
    if (known->singleUse) world.add_spentcodes(known->code);
}

}  // namespace

void addRoleInfoHandlers(Router& router) {
    router.on<RoleChangeFigureRequest>(changeFigure);
    router.on<RoleChangeSoundRequest>(changeSound);
    router.on<GiftCodeExchangeRequest>(exchangeGiftCode);
}

}  // namespace localserver
