// The attribute record of a general and of a unit in a fight.
#pragma once

namespace protocol {
class AttributeData;
}

namespace morvex {

struct Attributes {
    double strength = 0;
    double intellect = 0;
    double agility = 0;
    double strengthGrowth = 0;
    double intellectGrowth = 0;
    double agilityGrowth = 0;
    double hp = 0;  // the maximum
    double curHp = 0;
    double curMp = 0;  // power, 0 to 1200
    double phyAtk = 0;
    double magAtk = 0;
    double moveSpeed = 0;  // grid cells a second
    double atkSpeed = 0;   // seconds between two actions
    double realAtk = 0;
    double phyDef = 0;
    double magDef = 0;
    double igAttDef = 0;
    double igMagDef = 0;
    double phyCrit = 0;
    double magCrit = 0;
    double dod = 0;
    double atkBack = 0;
    double reacRate = 0;
    double reacrDegree = 0;
    double phyBlood = 0;
    double magBlood = 0;
    double splitRate = 0;
    double splitDegree = 0;
    double magDoubleRate = 0;
    double reviveRate = 0;
    double reviveDegree = 0;
    double bombRate = 0;
    double bombDegree = 0;
    double replyRate = 0;
    double replyDegree = 0;
    double treatment = 0;  // thousandths
    double autoHp = 0;
    double autoMp = 0;
    double battleMP = 0;

    bool operator==(const Attributes&) const = default;
};

Attributes toAttributes(const protocol::AttributeData& data);
protocol::AttributeData toAttributeData(const Attributes& attributes);

}  // namespace morvex
