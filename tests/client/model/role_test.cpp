/*
 * Builds roles from protobuf text and checks what they keep, drop and find again. roleOf() parses
 * the text and hands the message to Role, so a case names just the fields it needs. idsOf()
 * reduces a list of generals to ids, so that a matcher can compare both content and order. The
 * tests of posts and experience take their thresholds from the packed tables.
 */
#include "client/model/role.h"

#include <google/protobuf/text_format.h>

#include "proto/role.pb.h"
#include "tests/support/tables.h"

namespace morvex {
namespace {

using testing::ElementsAre;
using testing::Field;

Role roleOf(const std::string& text) {
    protocol::RoleData data;
    // ASSERT needs a function returning void, so with text that does not parse the test fails here
    // but still runs on.
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &data));
    return Role(data);
}

std::vector<int> idsOf(const std::vector<const General*>& generals) {
    std::vector<int> ids;
    for (const General* general : generals) ids.push_back(general->id);
    return ids;
}

TEST(RoleTest, IsBuiltFromTheSnapshot) {
    const Role role = roleOf(R"(
        roleId: 7 defaultAreaId: 2002 unsealLevel: [4, 5]
        bagData { items {id: 1 type: 2 amount: 3} items {id: 2 type: 2} items {id: 3 type: 1 amount: 1}
                  items {id: 4 type: 1 amount: -1} }
        generalsData { id: 9 cfgId: 1018 equipShows: 20411 equipAssist: 20611 attributeData {hp: 10.5}
                       skillData {cfgSkillId: 1001 skillLevel: 3 exSkillLevel: 1} skillData {isActive: true} }
        adEvent {id: 5 type: 2 status: 4 roleId: 7} adEvent {id: 6 type: 2 roleId: 8} adEvent {id: 4 type: 99 roleId: 7}
        eventBossUsedGeneral {eventId: 5 generalId: 9} eventBossUsedGeneral {eventId: 6 generalId: 1}
        eventBossUsedGeneral {eventId: 5 generalId: 8})");

    EXPECT_EQ(role.id, 7);
    EXPECT_EQ(role.areaId, 2002);
    // Levels are looked up from 1: 2 finds the second entry, 5, while 0 and 3 lie outside the list
    // and give 0.
    EXPECT_THAT((std::array{role.unsealLevelOf(0), role.unsealLevelOf(2), role.unsealLevelOf(3)}),
                ElementsAre(0, 5, 0));
    // Item 2 has no amount and item 4 a negative one, so neither gets into the bag.
    EXPECT_THAT(role.bag.items, ElementsAre(Field(&Item::id, 1), Field(&Item::id, 3)));
    EXPECT_THAT(role.bag.equipment(), ElementsAre(Field(&Item::id, 1)));
    const General* general = role.findGeneralByCfgId(1018);
    ASSERT_EQ(general, role.findGeneralById(9));
    EXPECT_EQ(role.findGeneralById(1018), nullptr);
    // Slot 4 is answered from equipShows and slot 6 from equipAssist.
    EXPECT_EQ(general->equipOf(4), 20411);
    EXPECT_EQ(general->equipOf(6), 20611);
    EXPECT_EQ(general->attr.hp, 10.5);
    EXPECT_THAT(general->skills, ElementsAre(Field(&Skill::isActive, false), Field(&Skill::isActive, true)));
    EXPECT_TRUE(role.findEventById(5)->hasEnded());
    EXPECT_EQ(role.findEventById(6), nullptr) << "another lord's";
    EXPECT_EQ(role.findEventById(4), nullptr) << "of no kind that the game knows";
    // The generals used are grouped by event and keep the order in which they were sent.
    EXPECT_THAT(role.eventBossUsedGeneral.at(5), ElementsAre(9, 8));
}

TEST(RoleTest, EveryAttributeSurvivesTheRoundTrip) {
    protocol::AttributeData sent;
    for (int i = 0; i < sent.GetDescriptor()->field_count(); ++i) {
        // Each field gets a value of its own, so two swapped fields show up. The fraction would
        // reveal a conversion to int, and 0.25 is exact in binary. Walking the descriptor also
        // covers fields added later.
        sent.GetReflection()->SetDouble(&sent, sent.GetDescriptor()->field(i), i + 0.25);
    }
    EXPECT_EQ(toAttributeData(toAttributes(sent)).DebugString(), sent.DebugString());
}

TEST(RoleTest, MachinesWithAndWithoutDefenders) {
    const Role role = roleOf(R"(
        generalsData {id: 1 type: 2 cfgId: 2001} generalsData {id: 2 type: 1 cfgId: 1004}
        generalsData {id: 3 type: 2 cfgId: 2001} generalsData {id: 4 type: 2 cfgId: 2008}
        generalsData {id: 5 type: 2 cfgId: 2001} gangPersonalDefenders: 1 gangPublicDefenders: 5)");
    EXPECT_THAT(idsOf(role.getAllGenerals()), ElementsAre(2));
    EXPECT_THAT(idsOf(role.getAllMaterials()), ElementsAre(1, 3, 4, 5));
    // Passing false lists every machine of this cfgId. Passing true leaves out 1 and 5, which are
    // named as personal and public defenders.
    EXPECT_THAT(idsOf(role.getMaterialByCfgId(2001, false)), ElementsAre(1, 3, 5));
    EXPECT_THAT(idsOf(role.getMaterialByCfgId(2001, true)), ElementsAre(3));
}

TEST(RoleTest, PostCountsTheRequirementsMet) {
    const tables::Config& cfg = testkit::packTables();
    Role role;
    for (const int post : {1, 5, 26}) {
        role.token = cfg.positions.at(post).require;
        EXPECT_EQ(role.getPost(cfg), post);
        // Exactly the required tokens reach the post, and one fewer falls back to the post before
        // it, which is 0 for post 1.
        --role.token;
        EXPECT_EQ(role.getPost(cfg), post - 1);
    }
}

TEST(RoleTest, WhenAGeneralTakesNoMoreExperience) {
    const tables::Config& cfg = testkit::packTables();
    // The row keyed 21 sets the bound for a general of level 20: need - 1 still leaves room, need
    // does not.
    const int need = cfg.exp.at(21).generalExp;
    // Under a lord of level 10 a general is full at level 15 but not at 14. At level 20 the same
    // experience is too much under a lord of level 20 and fine under one of 21. Level 75 is full
    // even with 0.
    const struct {
        int lordLevel, level, exp;
        bool full;
    } cases[] = {{10, 14, 99999, false},    {10, 15, 99999, true}, {21, 20, 99999, false},
                 {20, 20, need - 1, false}, {20, 20, need, true},  {75, 75, 0, true}};
    for (const auto& each : cases) {
        General general;
        general.level = each.level;
        general.exp = each.exp;
        EXPECT_EQ(general.checkExpFull(each.lordLevel, cfg), each.full) << each.level << " with " << each.exp;
    }
}

}  // namespace
}  // namespace morvex
