/*
 * Copies the attribute record between the client's plain struct and its protobuf message, in both
 * directions. One table pairs each struct member with the message's getter and setter, and both
 * converters walk that table, so the two directions cover the same fields. Values pass through as
 * doubles, without scaling, rounding or range checks.
 */
#include "client/model/attributes.h"

#include "proto/unit.pb.h"

namespace morvex {
namespace {

using Data = protocol::AttributeData;

// One row of the table, held as pointers to members so that a loop can reach a field it does not
// name. The signatures must match the generated accessors exactly: a message field of another type
// than double would no longer compile here.
struct Field {
    double Attributes::*member;
    double (Data::*get)() const;
    void (Data::*set)(double);
};

// Each row stands alone, so their order is free, but its three entries must name the same field:
// all rows have the same types, and the compiler would accept a mix-up. A member added to the
// struct needs a row here, or it stays 0 after reading and is left unset when writing.
constexpr Field kFields[] = {
    {&Attributes::strength, &Data::strength, &Data::set_strength},
    {&Attributes::intellect, &Data::intellect, &Data::set_intellect},
    {&Attributes::agility, &Data::agility, &Data::set_agility},
    {&Attributes::strengthGrowth, &Data::strengthgrowth, &Data::set_strengthgrowth},
    {&Attributes::intellectGrowth, &Data::intellectgrowth, &Data::set_intellectgrowth},
    {&Attributes::agilityGrowth, &Data::agilitygrowth, &Data::set_agilitygrowth},
    {&Attributes::hp, &Data::hp, &Data::set_hp},
    {&Attributes::curHp, &Data::curhp, &Data::set_curhp},
    {&Attributes::curMp, &Data::curmp, &Data::set_curmp},
    {&Attributes::phyAtk, &Data::phyatk, &Data::set_phyatk},
    {&Attributes::magAtk, &Data::magatk, &Data::set_magatk},
    {&Attributes::moveSpeed, &Data::movespeed, &Data::set_movespeed},
    {&Attributes::atkSpeed, &Data::atkspeed, &Data::set_atkspeed},
    {&Attributes::realAtk, &Data::realatk, &Data::set_realatk},
    {&Attributes::phyDef, &Data::phydef, &Data::set_phydef},
    {&Attributes::magDef, &Data::magdef, &Data::set_magdef},
    {&Attributes::igAttDef, &Data::igattdef, &Data::set_igattdef},
    {&Attributes::igMagDef, &Data::igmagdef, &Data::set_igmagdef},
    {&Attributes::phyCrit, &Data::phycrit, &Data::set_phycrit},
    {&Attributes::magCrit, &Data::magcrit, &Data::set_magcrit},
    {&Attributes::dod, &Data::dod, &Data::set_dod},
    {&Attributes::atkBack, &Data::atkback, &Data::set_atkback},
    {&Attributes::reacRate, &Data::reacrate, &Data::set_reacrate},
    {&Attributes::reacrDegree, &Data::reacrdegree, &Data::set_reacrdegree},
    {&Attributes::phyBlood, &Data::phyblood, &Data::set_phyblood},
    {&Attributes::magBlood, &Data::magblood, &Data::set_magblood},
    {&Attributes::splitRate, &Data::splitrate, &Data::set_splitrate},
    {&Attributes::splitDegree, &Data::splitdegree, &Data::set_splitdegree},
    {&Attributes::magDoubleRate, &Data::magdoublerate, &Data::set_magdoublerate},
    {&Attributes::reviveRate, &Data::reviverate, &Data::set_reviverate},
    {&Attributes::reviveDegree, &Data::revivedegree, &Data::set_revivedegree},
    {&Attributes::bombRate, &Data::bombrate, &Data::set_bombrate},
    {&Attributes::bombDegree, &Data::bombdegree, &Data::set_bombdegree},
    {&Attributes::replyRate, &Data::replyrate, &Data::set_replyrate},
    {&Attributes::replyDegree, &Data::replydegree, &Data::set_replydegree},
    {&Attributes::treatment, &Data::treatment, &Data::set_treatment},
    {&Attributes::autoHp, &Data::autohp, &Data::set_autohp},
    {&Attributes::autoMp, &Data::automp, &Data::set_automp},
    {&Attributes::battleMP, &Data::battlemp, &Data::set_battlemp},
};

}  // namespace

Attributes toAttributes(const Data& data) {
    Attributes attributes;
    // The parentheses around the getter are needed because a call binds tighter than `.*`.
    for (const Field& field : kFields) attributes.*field.member = (data.*field.get)();
    return attributes;
}

// The inverse of `toAttributes`: a moveSpeed of 2.5 goes into the message as 2.5 and reads back as
// an equal record.
Data toAttributeData(const Attributes& attributes) {
    Data data;
    for (const Field& field : kFields) (data.*field.set)(attributes.*field.member);
    return data;
}

}  // namespace morvex
