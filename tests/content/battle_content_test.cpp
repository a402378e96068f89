// The battle's tables against each other and against the pack. A slip here is silent in a fight: a skill that never
// strikes, a buff that nobody can cast.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/io/file_utils.h"
#include "tests/support/paths.h"
#include "tests/support/tables.h"

namespace tables {
namespace {

using testing::Contains;
using testing::IsEmpty;

/// The caster's entrance: it strikes while walking in and is never in an action order.
constexpr int kChargeSkill = 1160;
/// These two strike at once when their effect would start.
constexpr int kZoneSkill = 1033;
constexpr int kAuraSkill = 1040;

std::filesystem::path inPack(const std::string& name) {
    return testkit::packDir() / name;
}

void expectFile(const std::string& name) {
    EXPECT_TRUE(std::filesystem::exists(inPack(name))) << name;
}

// The id names both the folder and the file: hurt and 7 give gaf/hurt/7/7.gaf.
std::string animationFile(std::string_view kind, int id) {
    return fmt::format("gaf/{0}/{1}/{1}.gaf", kind, id);
}

/// The last frame ends an effect before it can strike.
void expectStrikesInside(const std::string& animation, const std::vector<int>& strikes) {
    const int frames = nlohmann::json::parse(engine::readFile(inPack(animation)))["movements"][0]["frames"];
    // Frames count from 1 here, so an effect of 12 frames may strike on 1 to 11.
    for (const int frame : strikes) EXPECT_TRUE(frame >= 1 && frame < frames) << animation << " frame " << frame;
}

TEST(BattleContentTest, EverySkillHasItsPicturesAndSomethingThatStrikes) {
    const Config& cfg = testkit::packTables();
    // The events are read from the raw JSON, whose rows are keyed by the id as text.
    const auto rows = nlohmann::json::parse(engine::readFile(inPack(cfg.skill.fileName())));
    expectFile("icon/skill/0.png");
    for (const SkillRow& skill : cfg.skill) {
        // Puts the skill's id into the message of a failed check, including those inside the
        // helpers.
        SCOPED_TRACE(skill.id);
        expectFile(fmt::format("icon/skill/{}.png", skill.icon));
        // Zero stands for no effect, so there is no file to look for.
        if (skill.blowEffect) expectFile(animationFile("hurt", skill.blowEffect));
        if (skill.skillEffects) expectStrikesInside(animationFile("skill", skill.skillEffects), skill.blowPoint);
        for (const int id : {skill.buffId, skill.buffId2}) {
            // Both buff columns may name a halo instead of a buff. A halo's animation is filed
            // under the id of the skill that spreads it, not under its own.
            if (cfg.halo.find(id)) expectFile(animationFile("skill", skill.id));
        }
        for (const int monster : skill.summons) EXPECT_TRUE(cfg.monster.find(monster));
        // The checks below concern a cast, which a skill that is not active does not have.
        if (!skill.isActive) continue;

        // A row without events gives an empty string, so it carries none and is still checked.
        const std::string events = rows[std::to_string(skill.id)].value("events", "");
        const auto carries = [&](const char* event) { return events.find(event) != events.npos; };
        EXPECT_EQ(carries("1000"), skill.playWay != PlayWay::kMovement);
        // Event 1000 and an effect go together in both directions: one without the other fails.
        // The aura skill is the exception, as it must have no effect whatever events it carries.
        EXPECT_EQ(carries("1000") && skill.id != kAuraSkill, skill.skillEffects > 0);
        // An active skill needs at least one source of a strike: an event, a blow point in its
        // effect, a projectile, or being one of the two that strike by themselves.
        EXPECT_TRUE(carries("102") || carries("104") || !skill.blowPoint.empty() ||
                    skill.playWay == PlayWay::kProjectile || skill.id == kZoneSkill || skill.id == kAuraSkill);
        // A range of 0 is accepted just for a skill aimed at its own caster.
        EXPECT_TRUE(skill.target == SkillTarget::kCaster || skill.magRange > 0);
    }
}

TEST(BattleContentTest, EveryBuffAndModelHasItsPicturesAndSounds) {
    const Config& cfg = testkit::packTables();
    // These buffs are single pictures instead of animations.
    const std::set stillPictures{104, 213, 214};
    const int withoutIcon = 130;
    for (const BuffRow& buff : cfg.buff) {
        if (buff.id == withoutIcon) continue;
        expectFile(stillPictures.contains(buff.id) ? fmt::format("gaf/buff/{}.png", buff.id)
                                                   : animationFile("buff", buff.id));
    }
    for (const HeightRow& model : cfg.height) {
        SCOPED_TRACE(model.id);
        expectFile(animationFile("hurt", model.blowEffect));
        for (const std::string& sound : {model.atteffect, model.deadeffect})
            expectFile("music/effect/" + sound + ".ogg");
        // Blow points belong to the effect kind of attack alone; having them on another kind
        // fails, as does lacking them on this one.
        EXPECT_EQ(model.attModel == AttackModel::kEffect, !model.blowPoint.empty());
        if (model.attModel != AttackModel::kMelee) {
            // Models without blow points also come through here, since the call opens and parses
            // the animation even when there is no strike to check.
            expectStrikesInside(animationFile("attack", model.effect), model.blowPoint);
        }
    }
}

TEST(BattleContentTest, ActionOrdersCastExactlyTheActiveSkills) {
    const Config& cfg = testkit::packTables();
    // Serves generals and monsters alike. The model comes as an argument because the two tables
    // keep it in different columns, icon and figure.
    const auto check = [&](const auto& unit, int model) {
        SCOPED_TRACE(unit.id);
        EXPECT_TRUE(cfg.height.find(model));
        // The first slot may be empty, but what stands there has to be active; it is not looked
        // for in the action order.
        EXPECT_TRUE(!unit.skills[0] || cfg.skill.at(unit.skills[0]).isActive);
        for (int slot = 1; slot < 4; ++slot) {
            const int skill = unit.skills[slot];
            // The action order is a string of slot digits: 1213 would cast the skills in slots 1,
            // 2 and 3.
            const bool isCast = unit.cast.find(std::to_string(slot)) != std::string::npos;
            // Works both ways: a castable skill must appear in the order, while an empty slot, the
            // charge skill or an inactive skill must not. An empty slot stops the condition before
            // the table lookup.
            EXPECT_EQ(isCast, skill && skill != kChargeSkill && cfg.skill.at(skill).isActive) << "slot " << slot;
        }
    };
    for (const GeneralRow& general : cfg.general) {
        // Generals fill all their slots, while a monster may leave some at 0.
        EXPECT_THAT(general.skills, testing::Not(Contains(0)));
        check(general, general.icon);
    }
    for (const MonsterRow& monster : cfg.monster) check(monster, monster.figure);
    for (const MaterialRow& machine : cfg.material) EXPECT_TRUE(cfg.height.find(machine.icon)) << machine.id;
}

TEST(BattleContentTest, EverySkillBuffAndHaloIsWithinAPlayersReach) {
    const Config& cfg = testkit::packTables();
    // What a player can own comes from generals and machines; a skill known just to monsters fails
    // below.
    std::set<int> owned;
    for (const GeneralRow& general : cfg.general) owned.insert(general.skills.begin(), general.skills.end());
    for (const MaterialRow& machine : cfg.material) owned.insert(machine.skill.begin(), machine.skill.end());

    // Starts with all buffs and halos and loses those that a skill names. They share one set
    // because a skill's buff columns can hold either kind.
    std::set<int> unreached;
    for (const BuffRow& buff : cfg.buff) unreached.insert(buff.id);
    for (const HaloRow& halo : cfg.halo) unreached.insert(halo.id);
    for (const SkillRow& skill : cfg.skill) {
        // As all skills must be owned, it is enough below to erase what any skill in the table
        // casts.
        EXPECT_TRUE(owned.contains(skill.id)) << skill.id;
        for (const int id : {skill.buffId, skill.buffId2}) {
            EXPECT_TRUE(!id || cfg.buff.find(id) || cfg.halo.find(id)) << id;
            // Erasing the 0 of an unused column does nothing.
            unreached.erase(id);
        }
    }
    EXPECT_THAT(unreached, IsEmpty());
}

}  // namespace
}  // namespace tables
