/*
 * Writes a lord out as lines of text, so that two states can be compared as strings and a
 * difference can be read. The server's lord is turned into the client's model first, so both sides
 * pass through the same formatting. Items, kits and generals appear in the order in which they are
 * held, so the same holdings in another order give another text.
 */
#include "tests/support/lord_digest.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "tests/support/game_driver.h"

namespace testkit {

std::string digestOf(const morvex::Role& role) {
    std::string text = fmt::format("silver {} ingots {} merit {} armory {} unseal {}\n", role.copper, role.gold,
                                   role.prestige, role.materialLevel, fmt::join(role.unsealLevel, ","));
    for (const morvex::Item& item : role.bag.items) text += fmt::format("item {} x{}\n", item.cfgId, item.amount);
    for (const morvex::WornKit& kit : role.kits) text += fmt::format("kit {} in {}\n", kit.cfgId, kit.index);
    for (const morvex::General& general : role.generals) {
        text += fmt::format("unit {} ({}) lv {} exp {} star {} power {} wears", general.id, general.cfgGeneralId,
                            general.level, general.exp, general.star, general.power);
        // Each of the parts 1 to 6 is written whatever it holds, so the place in the line tells
        // which part a value belongs to.
        for (int part = 1; part <= 6; ++part) text += fmt::format(" {}", general.equipOf(part));
        text += " skills";
        for (const morvex::Skill& skill : general.skills) text += fmt::format(" {}", skill.skillLevel);
        text += "\n";
    }
    return text;
}

std::string serverDigestOf(GameDriver& driver, const std::string& account) {
    protocol::RoleData snapshot;
    // The snapshot is assigned to a variable outside, as the context is at hand only within the
    // edit.
    driver.server().edit(account, [&](localserver::Context& context) { snapshot = context.snapshot(); });
    return digestOf(snapshot);
}

}  // namespace testkit
