// Turns a rig's poses and motions into the key frames of one model's movements.
#pragma once

#include <nlohmann/json.hpp>

#include "respack/core/sources.h"

namespace respack {

/// How a skill is acted out: the name of a motion, and the frame events that it must carry.
struct SkillMotion {
    std::string motion;
    std::vector<std::string> events;
};

class Choreography {
public:
    /// `rig` is a rig's source with a style laid over it.
    explicit Choreography(Json rig) : rig_(std::move(rig)) {}

    /// A part as the engine reads it, standing in the style's stance; all but its picture.
    Json restingPart(const Json& part) const;
    /// Every movement. Screens play them by number: idle is first, and those not fit for show are last.
    Json movements(const std::map<int, SkillMotion>& skills) const;

private:
    struct Step {
        int frame;
        std::string pose;
        std::string ease;
    };
    /// Values by part and property.
    using Pose = std::map<std::pair<std::string, std::string>, double>;

    Json movement(const std::string& name, const std::string& motionName, const std::vector<std::string>& events = {},
                  double pace = 1) const;
    const Json& motion(const std::string& name) const;
    Json tracks(const std::vector<Step>& steps) const;
    /// The stance with `changes` made, and all rotations relative to the parent.
    Pose resolve(const Json& changes) const;
    const Json& part(const std::string& name) const;

    Json rig_;
};

}  // namespace respack
