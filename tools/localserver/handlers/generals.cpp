// The generals screen, the armory of siege machines and the smithy.
#include "proto/general.pb.h"

#include "localserver/handlers/generals_parts.h"
#include "localserver/rules/holdings.h"
#include "localserver/rules/units.h"
#include "rules/generals.h"

namespace localserver {
namespace {

using namespace protocol;

// Handles requests about a lord's generals: raising a level, wearing and taking off equipment, and
// raising skills. Each handler finds the general through this lookup, which refuses a unit of any
// other type, then makes its checks before it takes experience, items or books. Equipment moves
// between the lord's holdings and the general's slots, so a piece is held in one place or the
// other. The feature at the end joins these handlers with those of the armory and the smithy on
// one router.
GeneralData& generalOf(Lord& lord, int generalId) {
    GeneralData& general = unitOf(lord, generalId);
    require(general.type() == static_cast<int>(tables::UnitType::kGeneral), "GENERAL_NOT_FOUND");
    return general;
}

/// He rises one level on the experience he has gathered, as far as his lord's level allows.
void generalLevelUp(Context& context, const GeneralLevelUpRequest& request, GeneralLevelUpResponse&) {
    GeneralData& general = generalOf(context.lord(), request.generalid());
    require(general.level() < tables::kTopLevel, "GENERAL_LEVEL_FULL");
    require(general.level() < std::max<std::int64_t>(context.role().level(), tables::kFreeGeneralLevel),
            "GENERAL_LEVEL_FULL");
    // The price stands in the row of the level being reached: a general at 12 pays the
    // `generalExp` of row 13. What he has beyond it stays with him, and a further level takes
    // another request.
    const int need = context.cfg.exp.at(general.level() + 1).generalExp;
    require(general.exp() >= need, "GENERAL_EXP_NOT_ENOUGH");
    general.set_exp(general.exp() - need);
    general.set_level(general.level() + 1);
}

void itemEquip(Context& context, const ItemEquipRequest& request, ItemEquipResponse&) {
    Lord& lord = context.lord();
    GeneralData& general = generalOf(lord, request.generalid());
    const tables::EquipRow* piece = context.cfg.equip.find(request.cfgitemid());
    require(piece && amountOf(lord, piece->id) > 0, "EQUIP_NOT_FOUND");
    // The type comes from the general's table row, not from the unit's own `type`, which only
    // marks him as a general.
    require(piece->fitsType(context.cfg.general.at(general.cfgid()).type), "JOB_NOT_CONFORM");
    require(general.level() >= piece->useLevel, "LEVEL_NOT_REACH");
    // The new piece leaves the holdings before the worn one comes back. Putting on a second copy
    // of the worn piece therefore takes one and returns one, and the amount held ends unchanged.
    spend(lord, {piece->id, 1});
    // Parts count from 1 and the list from 0; an id of 0 means that nothing is worn there.
    const int worn = equipmentOf(general).at(piece->part - 1);
    if (worn != 0) grant(context.cfg, lord, {worn, 1});
    setEquipment(general, piece->part, piece->id);
}

void itemUnEquip(Context& context, const ItemUnEquipRequest& request, ItemUnEquipResponse&) {
    Lord& lord = context.lord();
    GeneralData& general = generalOf(lord, request.generalid());
    const tables::EquipRow* piece = context.cfg.equip.find(request.cfgitemid());
    // The piece must be the very one worn on its part, so a request that names another piece for
    // that part cannot empty the slot.
    require(piece && equipmentOf(general).at(piece->part - 1) == piece->id, "EQUIP_NOT_FOUND");
    setEquipment(general, piece->part, 0);
    grant(context.cfg, lord, {piece->id, 1});
}

/// The stored level of a slot is its base level; an open slot that was never raised stands at 1.
void skillUp(Context& context, const SkillUpRequest& request, SkillUpResponse&) {
    Lord& lord = context.lord();
    GeneralData& general = generalOf(lord, request.generalid());
    const int slot = request.skillnum();
    require(slot >= 1 && slot <= 4, "REQUEST_PARAM_INVALID");
    const int skillId = context.cfg.general.at(general.cfgid()).skills.at(slot - 1);
    // A skill id of 0 marks a slot that this general does not have; it gets the same refusal as a
    // slot that his level has not opened yet.
    require(skillId != 0 && general.level() >= rules::skillSlotLevel(slot), "LEVEL_NOT_REACH");
    while (general.skilldata_size() < 4) general.add_skilldata();
    SkillData& skill = *general.mutable_skilldata(slot - 1);
    // A slot stored as 0 counts as 1, so its first raise stores 2. The step's cap, books and kind
    // of book are worked out from this base, not from the stored 0.
    const std::int64_t base = std::max<std::int64_t>(skill.skilllevel(), 1);
    const rules::SkillStep step = rules::skillStepOf(slot, base, general.level());
    require(base < step.cap, "LEVEL_IS_FULL");
    spend(lord, {step.book, step.books});
    skill.set_skilllevel(base + 1);
}

}  // namespace

const Feature kGenerals = {
    .addHandlers =
        [](Router& router) {
            router.on<GeneralLevelUpRequest>(generalLevelUp);
            router.on<ItemEquipRequest>(itemEquip);
            router.on<ItemUnEquipRequest>(itemUnEquip);
            router.on<SkillUpRequest>(skillUp);
            addArmoryHandlers(router);
            addSmithyHandlers(router);
        },
    .beginDay = [](const tables::Config&, Lord&) {},
    .describe = [](const tables::Config&, const Lord&, Millis, protocol::RoleData&) {},
    .prepareVeteran = prepareGeneralsVeteran,
};

}  // namespace localserver
