// The smithy: unsealing the equipment parts, composing kits and wearing them in the four kit bags.
#include "proto/smithy.pb.h"

#include "localserver/handlers/generals_parts.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "rules/smithy.h"
#include "tables/ids.h"

namespace localserver {
namespace {

using namespace protocol;

// Handles the lord's equipment parts and kits: raising a part's unseal level, composing kits,
// buying blessing stones, and putting kits into the bags or taking them out. Each handler checks
// the request against the tables and the lord's level where one is asked, then takes the cost, and
// changes his state last. Worn kits live in the role's kitsdata and not among his holdings, so
// wearing spends a kit and taking it off grants it back.
constexpr int kUnsealStone = 10009;
using tables::kBlessingStone;
constexpr int kMostBought = 99;
using rules::kKitsToCompose;
constexpr double kComposeChance = 0.5;
constexpr double kBlessingChance = 0.3;
using rules::kKitBags;

void unseal(Context& context, const UnsealRequest& request, UnsealResponse&) {
    RoleData& role = context.role();
    require(request.part() >= 1 && request.part() <= tables::kEquipParts, "REQUEST_PARAM_INVALID");
    // The list may still be shorter than the number of parts; it is filled up with level 0 so that
    // the index below exists.
    if (role.unseallevel_size() < tables::kEquipParts) role.mutable_unseallevel()->Resize(tables::kEquipParts, 0);
    // Parts count from 1 and the list from 0, so part 3 is read at index 2. With that part at
    // level 4, next is 5: the table needs a row 5 and the lord must be at least level 5.
    const int next = role.unseallevel(request.part() - 1) + 1;
    const tables::EquipStrengthenRow* row = context.cfg.equipStrengthen.find(next);
    require(row, "LEVEL_IS_FULL");
    require(next <= role.level(), "LEVEL_NOT_REACH");
    spend(context.lord(), {tables::kSilver, row->money});
    spend(context.lord(), {kUnsealStone, row->num});
    context.role().set_unseallevel(request.part() - 1, next);
}

/// Two kits of the level below go into the roll whatever comes of it, with the silver and the blessing stone.
void gemCompose(Context& context, const GemComposeRequest& request, GemComposeResponse& response) {
    const tables::KitRow* product = context.cfg.kits.find(request.cfggemid());
    require(product, "GEM_NOT_FOUND");
    // A kit whose stoneCompose is 0 has no kit to be made from, so it cannot be composed.
    require(product->stoneCompose != 0 && context.cfg.kits.find(product->stoneCompose), "CONFIGURE_ERROR");
    require(request.cfgblessid() == 0 || request.cfgblessid() == kBlessingStone, "REQUEST_PARAM_INVALID");
    Lord& lord = context.lord();
    spend(lord, {product->stoneCompose, kKitsToCompose});
    spend(lord, {tables::kSilver, rules::kitComposeCost(product->level)});
    const bool blessed = request.cfgblessid() == kBlessingStone;
    if (blessed) spend(lord, {kBlessingStone, 1});
    // The chance is 0.5 without the stone and 0.5 + 0.3 = 0.8 with it. Everything is spent by now,
    // so a failed roll returns nothing.
    response.set_issuccess(context.dice.chance(kComposeChance + (blessed ? kBlessingChance : 0)));
    if (response.issuccess()) grant(context.cfg, lord, {product->id, 1});
}

void buyItem(Context& context, const BuyItemRequest& request, BuyItemResponse&) {
    // The blessing stone is the one item sold here; any other id is answered as sold out.
    require(request.itemcfgid() == kBlessingStone, "SHOP_GOODS_HAS_SOLD_OUT");
    const int count = statedCount(request.amount(), kMostBought);
    spend(context.lord(), priceOf({tables::kIngots, rules::kBlessingStonePrice}, count));
    grant(context.cfg, context.lord(), {kBlessingStone, count});
}

/// A kit of the kind that its slot holds already goes back into the bag.
void kitsUse(Context& context, const KitsUseRequest& request, KitsUseResponse&) {
    require(request.index() >= 1 && request.index() <= kKitBags, "REQUEST_PARAM_INVALID");
    const tables::KitRow* kit = context.cfg.kits.find(request.cfgid());
    require(kit, "GEM_NOT_FOUND");
    // Each bag takes only certain kinds of kit, and the index was checked above to name one of the
    // bags.
    const auto kinds = context.cfg.getKitsConditionList(request.index());
    require(kinds && std::ranges::find(*kinds, kit->type) != kinds->end(), "KITS_NOT_CONFORM");
    require(context.role().level() >= kit->playerLevel, "LEVEL_NOT_REACH");
    Lord& lord = context.lord();
    auto& worn = *lord.mutable_role()->mutable_kitsdata();
    // A slot is a bag and a kind together, so a kit of the same kind in another bag does not
    // count.
    const auto sameKind = std::ranges::find_if(worn, [&](const KitData& entry) {
        return entry.index() == request.index() && context.cfg.kits.at(entry.cfgid()).type == kit->type;
    });
    // The very same kit is refused before anything is spent; another kit of its kind is a swap.
    require(sameKind == worn.end() || sameKind->cfgid() != kit->id, "KITS_SAME");
    spend(lord, {kit->id, 1});
    // With a level 2 kit worn and a level 3 one of its kind put on, the level 3 kit has been
    // spent, the level 2 kit is granted back and the entry is overwritten, so the slot still has
    // one entry.
    if (sameKind != worn.end()) {
        grant(context.cfg, lord, {tables::clampedInt(sameKind->cfgid()), 1});
        sameKind->set_cfgid(kit->id);
        return;
    }
    KitData& entry = *worn.Add();
    entry.set_index(request.index());
    entry.set_cfgid(kit->id);
}

void kitsUnuse(Context& context, const KitsUnuseRequest& request, KitsUnuseResponse&) {
    Lord& lord = context.lord();
    auto& worn = *lord.mutable_role()->mutable_kitsdata();
    // Bag and kit must both match, so a request from an outdated screen finds nothing and gets no
    // kit.
    const auto entry = std::ranges::find_if(
        worn, [&](const KitData& kit) { return kit.index() == request.index() && kit.cfgid() == request.cfgid(); });
    require(entry != worn.end(), "GEM_NOT_FOUND");
    // The iterator is no longer valid after this, so the grant takes the id from the request,
    // which the search matched.
    worn.erase(entry);
    grant(context.cfg, lord, {tables::clampedInt(request.cfgid()), 1});
}

}  // namespace

void addSmithyHandlers(Router& router) {
    router.on<UnsealRequest>(unseal);
    router.on<GemComposeRequest>(gemCompose);
    router.on<BuyItemRequest>(buyItem);
    router.on<KitsUseRequest>(kitsUse);
    router.on<KitsUnuseRequest>(kitsUnuse);
}

/// The strength bag full at level 3, so that its first two tiers are lit.
void prepareGeneralsVeteran(const tables::Config& cfg, World&, Lord& lord, Millis) {
    constexpr int kBag = 1;
    constexpr int kLevel = 3;
    const auto kinds = cfg.getKitsConditionList(kBag);
    if (!kinds) return;
    // The entries are written straight into the worn list, one for each level 3 kit of the bag's
    // kinds, without spending kits or asking for the lord's level.
    for (const int kind : *kinds) {
        for (const tables::KitRow& kit : cfg.kits) {
            if (kit.type != kind || kit.level != kLevel) continue;
            KitData& entry = *lord.mutable_role()->add_kitsdata();
            entry.set_index(kBag);
            entry.set_cfgid(kit.id);
        }
    }
}

}  // namespace localserver
