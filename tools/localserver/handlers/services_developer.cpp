// The developer panel's grants, answered only by a server started with its developer option.
#include "localserver/handlers/services.h"
#include "localserver/rules/holdings.h"
#include "proto/developer.pb.h"

namespace localserver {
namespace {

using namespace protocol;

// Answers the grants of the developer panel. Every handler runs the developer check, directly or
// through grantItem, before it looks at the id in the request or gives anything, so a server
// without the option answers DEVELOPER_ONLY while the requests stay registered. The goods go
// through grant to the calling lord, and the fixed amounts stand in the constants here.
constexpr int kSilverGrant = 1'000'000;
constexpr int kWarMeritGrant = 10'000;
constexpr int kIngotGrant = 10'000;
constexpr int kItemGrant = 10;

void requireDeveloper(const Context& context) {
    require(context.realm.options.developer, "DEVELOPER_ONLY");
}

// Shared by props, equipment and kits. The id must be of the handler's own type and also have a
// configuration row, so a kit's id sent to getProp is refused even though the kit exists.
void grantItem(Context& context, int itemId, tables::ItemType type, int amount) {
    requireDeveloper(context);
    require(tables::itemTypeOf(itemId) == type && context.cfg.getItemCfg(itemId), "REQUEST_PARAM_INVALID");
    grant(context.cfg, context.lord(), {itemId, amount});
}

void getCopper(Context& context, const GetCopperRequest&, GetCopperResponse&) {
    requireDeveloper(context);
    grant(context.cfg, context.lord(), {tables::kSilver, kSilverGrant});
}

// The request says prestige, but what the lord receives is war merit.
void getPrestige(Context& context, const GetPrestigeRequest&, GetPrestigeResponse&) {
    requireDeveloper(context);
    grant(context.cfg, context.lord(), {tables::kWarMerit, kWarMeritGrant});
}

void getGold(Context& context, const GetGoldRequest&, GetGoldResponse&) {
    requireDeveloper(context);
    grant(context.cfg, context.lord(), {tables::kIngots, kIngotGrant});
}

void getGeneral(Context& context, const GetGeneralRequest& request, GetGeneralResponse&) {
    requireDeveloper(context);
    // The id is looked up before clampedInt narrows it, so an id that is not in the table is
    // refused and never clamped into another one.
    require(context.cfg.general.find(request.cfggeneralid()), "REQUEST_PARAM_INVALID");
    grant(context.cfg, context.lord(), {tables::clampedInt(request.cfggeneralid()), 1});
}

void getProp(Context& context, const GetPropRequest& request, GetPropResponse&) {
    // Props come ten at a time, equipment and kits singly.
    grantItem(context, request.itemcfgid(), tables::ItemType::kProp, kItemGrant);
}

void getEquip(Context& context, const GetEquipRequest& request, GetEquipResponse&) {
    grantItem(context, request.itemcfgid(), tables::ItemType::kEquip, 1);
}

void getGem(Context& context, const GetGemRequest& request, GetGemResponse&) {
    grantItem(context, request.itemcfgid(), tables::ItemType::kKit, 1);
}

}  // namespace

void addDeveloperHandlers(Router& router) {
    router.on<GetCopperRequest>(getCopper);
    router.on<GetPrestigeRequest>(getPrestige);
    router.on<GetGoldRequest>(getGold);
    router.on<GetGeneralRequest>(getGeneral);
    router.on<GetPropRequest>(getProp);
    router.on<GetEquipRequest>(getEquip);
    router.on<GetGemRequest>(getGem);
}

}  // namespace localserver
