// The bag, experience pills, the collection book and the ways to get an item.
#include "localserver/handlers/handlers.h"
#include "localserver/handlers/items_rules.h"
#include "localserver/rules/claims.h"
#include "localserver/rules/holdings.h"
#include "proto/atlas.pb.h"
#include "proto/bag.pb.h"
#include "proto/general.pb.h"
#include "proto/smithy.pb.h"
#include "tables/limits.h"

namespace localserver {
namespace {

using namespace protocol;
using tables::PropKind;

/// What he sells goes for the row's price in silver; he sells only what he holds.
template <class Row>
void sell(Context& context, const tables::Table<Row>& table, int cfgId, std::int64_t count, const char* missing) {
    // The id must be in this request's own table. An id from elsewhere gets the same answer as
    // goods he does not hold.
    const Row* row = table.find(cfgId);
    require(row, missing);
    const int held = amountOf(context.lord(), cfgId);
    require(held > 0, missing);
    // The count comes from the client, so it is settled against what he holds before anything is
    // taken or paid.
    const int sold = statedCount(count, held);
    spend(context.lord(), {cfgId, sold});
    const tables::Award pay = priceOf({tables::kSilver, row->price}, sold);
    grant(context.cfg, context.lord(), pay);
}

void sellProp(Context& context, const SellPropRequest& request, SellPropResponse&) {
    sell(context, context.cfg.prop, request.itemcfgid(), request.count(), "PROP_NOT_FOUND");
}

void sellEquip(Context& context, const SellEquipRequest& request, SellEquipResponse&) {
    sell(context, context.cfg.equip, request.itemcfgid(), request.count(), "EQUIP_NOT_FOUND");
}

// Gems have their rows in the `kits` table.
void sellGem(Context& context, const SellGemRequest& request, SellGemResponse&) {
    sell(context, context.cfg.kits, request.itemcfgid(), request.count(), "GEM_NOT_FOUND");
}

void equipMake(Context& context, const EquipMakeRequest& request, EquipMakeResponse&) {
    const tables::EquipMakeRow* recipe = context.cfg.getEquipMake(request.itemcfgid());
    require(recipe, "CONFIGURE_ERROR");
    Lord& lord = context.lord();
    // Each material is taken before the next is checked, so one that a recipe lists twice must be
    // held in the sum of both amounts. With 3 and 2 of the same item, the second check sees what
    // the first has left.
    for (std::size_t i = 0; i < recipe->items.size(); ++i) {
        // An id of zero or less marks an empty place in the recipe; its number is ignored.
        if (recipe->items[i] <= 0) continue;
        require(amountOf(lord, recipe->items[i]) >= recipe->nums[i], "MATERIAL_NOT_ENOUGH");
        spend(lord, {recipe->items[i], recipe->nums[i]});
    }
    spend(lord, {tables::kSilver, makingCost(context.cfg, recipe->equipId)});
    grant(context.cfg, lord, {recipe->equipId, 1});
}

// The star he has now sets both the souls and the currency asked, so the star is raised last;
// raised earlier, it would change the price of the souls.
void generalStarUp(Context& context, const GeneralStarUpRequest& request, GeneralStarUpResponse&) {
    Lord& lord = context.lord();
    GeneralData& general = unitOf(lord, request.generalid());
    // The id names one of the lord's units, which may be of another type; only generals have stars
    // to raise here.
    require(general.type() == static_cast<int>(tables::UnitType::kGeneral), "GENERAL_NOT_FOUND");
    require(general.star() < tables::kTopStar, "LEVEL_IS_FULL");
    // The server's only one of his kind keeps the stars he came with.
    require(!context.cfg.isGeneralInUnique(general.cfgid()), "REQUEST_PARAM_INVALID");
    const tables::GeneralRow& row = context.cfg.general.at(general.cfgid());
    require(amountOf(lord, row.upItem) >= tables::soulsToStarUp(general.star()), "GENERAL_METERIAL_NOT_ENOUGH");
    const tables::StarUpCost cost = tables::starUpCost(general.star());
    spend(lord, {cost.currency, cost.amount});
    spend(lord, {row.upItem, tables::soulsToStarUp(general.star())});
    general.set_star(general.star() + 1);
}

// Recruits a general for souls. The request names a row of the table, not a unit of the lord's,
// and the price follows the star in that row.
void generalConvert(Context& context, const GeneralConvertRequest& request, GeneralConvertResponse&) {
    const tables::GeneralRow* row = context.cfg.general.find(request.cfggeneralid());
    require(row, "GENERAL_NOT_FOUND");
    require(!context.cfg.isGeneralInUnique(row->id), "REQUEST_PARAM_INVALID");
    Lord& lord = context.lord();
    const auto& roster = lord.role().generalsdata();
    // A lord recruits a general of the same row only once; further souls serve `generalStarUp`.
    require(std::ranges::count(roster, row->id, &GeneralData::cfgid) == 0, "GENERAL_HAS_RECRUITED");
    require(amountOf(lord, row->upItem) >= tables::soulsToRecruit(row->star), "GENERAL_METERIAL_NOT_ENOUGH");
    spend(lord, {row->upItem, tables::soulsToRecruit(row->star)});
    addUnit(context.cfg, lord, row->id);
}

// The count is settled once for all kinds, but each kind takes the items itself, after its own
// checks. A kind without a case is refused with nothing spent.
void itemUse(Context& context, const ItemUseRequest& request, ItemUseResponse& response) {
    const tables::PropRow* prop = context.cfg.prop.find(request.cfgitemid());
    require(prop, "PROP_NOT_FOUND");
    Lord& lord = context.lord();
    const int held = amountOf(lord, prop->id);
    require(held > 0, "PROP_NOT_ENOUGH");
    const int count = statedCount(request.num(), held);
    switch (prop->type) {
        case PropKind::kGiftPack:
        case PropKind::kRandomGiftPack: {
            spend(lord, {prop->id, count});
            // Each award is granted and reported as its own entry, so a pack that lists an item
            // twice shows it twice.
            for (const tables::Award award : openGiftPacks(*prop, count, context.dice)) {
                grant(context.cfg, lord, award);
                ItemData& gift = *response.add_giftlist();
                gift.set_cfgid(award.id);
                gift.set_amount(award.amount);
            }
            return;
        }
        case PropKind::kExperiencePill: {
            // The pill's worth comes from its id; a pill without any is refused before it is used
            // up.
            const int experience = tables::pillExperience(prop->id);
            require(experience > 0, "CONFIGURE_ERROR");
            GeneralData& general = unitOf(lord, request.generalid());
            require(general.type() == static_cast<int>(tables::UnitType::kGeneral), "GENERAL_NOT_FOUND");
            // Checked before the pills are spent, so that none is wasted on a general who can gain
            // no more levels.
            require(general.level() < tables::kTopLevel, "GENERAL_LEVEL_FULL");
            spend(lord, {prop->id, count});
            // All the pills count as one gain: three pills of 100 experience are granted as 300 in
            // one call.
            grantGeneralExp(context.cfg, lord, general, experience * count);
            return;
        }
        default: throw Refusal("REQUEST_PARAM_INVALID");
    }
}

void addItemsHandlers(Router& router) {
    router.on<SellPropRequest>(sellProp);
    router.on<SellEquipRequest>(sellEquip);
    router.on<SellGemRequest>(sellGem);
    router.on<EquipMakeRequest>(equipMake);
    router.on<GeneralStarUpRequest>(generalStarUp);
    router.on<GeneralConvertRequest>(generalConvert);
    router.on<ItemUseRequest>(itemUse);
}

}  // namespace

// Only the handlers do anything: they keep no daily count to reset, nor any figure to add to the
// role's data.
const Feature kItems = {
    .addHandlers = addItemsHandlers,
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = [](const tables::Config&, World&, Lord&, Millis) {},
};

}  // namespace localserver
