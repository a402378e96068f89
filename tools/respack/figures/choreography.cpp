/*
 * Turns a rig's poses and motions into timed movements. movements chooses motion, events and pace
 * for each name; movement lays the motion's passages end to end as steps, each a frame and a pose;
 * tracks resolves those poses and writes a list of keys per changing property. The keys are
 * relative to the part as restingPart writes it, so the two must agree on the resting rotation and
 * opacity.
 */
#include "respack/figures/choreography.h"

#include <cmath>
#include <set>

namespace respack {
namespace {

constexpr char kMeleeEvent[] = "101";
constexpr char kLaunchEvent[] = "1000";
constexpr char kDashEvent[] = "1001";

/// A plain attack is a skill's motion played faster; so are the blows of a flurry.
constexpr double kAttackPace = 0.64;
constexpr double kFlurryPace = 0.55;

/// Tracks multiply the resting opacity, so a part that only shows now and then rests at next to nothing.
constexpr double kUnseen = 0.001;

bool isFactor(const std::string& property) {
    return property == "opacity" || property.starts_with("scale");
}

/// Whole numbers are written without a fraction, which keeps the files small.
Json compact(double value) {
    const double rounded = std::round(value * 100) / 100;
    return rounded == std::floor(rounded) ? Json(static_cast<int>(rounded)) : Json(rounded);
}

void addKey(Json& keys, int frame, const Json& value, const std::string& ease) {
    const size_t count = keys.size();
    const bool isLevel = count > 0 && keys[count - 1][1] == value;
    // Of a run of equal values only the first and last key stay: 5 at frames 0, 4 and 9 leaves 0
    // and 9. Without the last, the next change would start from frame 0.
    if (isLevel && count > 1 && keys[count - 2][1] == value) keys.erase(count - 1);
    keys.push_back(isLevel || ease.empty() ? Json{frame, value} : Json{frame, value, ease});
}

}  // namespace

Json Choreography::restingPart(const Json& source) const {
    Json resting = source;
    for (const char* ours : {"art", "reach", "upright", "shows"}) resting.erase(ours);
    if (source.contains("shows")) resting["opacity"] = kUnseen;
    const double rotation = resolve(Json::object())[{source.at("name"), "rotation"}];
    if (rotation != 0) resting["rotation"] = compact(rotation);
    return resting;
}

Json Choreography::movements(const std::map<int, SkillMotion>& skills) const {
    const std::vector<std::string> attackEvent{rig_.value("ranged", false) ? kLaunchEvent : kMeleeEvent};
    Json all = Json::array();
    all.push_back(movement("idle", "idle"));
    for (const char* name : {"attack", "attack2"}) all.push_back(movement(name, name, attackEvent, kAttackPace));
    for (const auto& [id, skill] : skills) {
        // A "skill" entry in plays serves all skills; otherwise each brings its own motion.
        const bool hasOneMotion = rig_.at("plays").contains("skill");
        all.push_back(movement("skill" + std::to_string(id), hasOneMotion ? "skill" : skill.motion, skill.events));
    }
    for (const std::string name : rig_.value("extras", Json::array())) all.push_back(movement(name, name, attackEvent));
    for (const char* name : {"win", "walk", "hurt", "die", "revive"}) all.push_back(movement(name, name));
    return all;
}

Json Choreography::movement(const std::string& name, const std::string& motionName,
                            const std::vector<std::string>& events, double pace) const {
    const Json& played = motion(motionName);
    std::vector<Step> steps{{0, played.value("from", "rest"), ""}};
    const auto append = [&](const Json& passage, double passagePace) {
        for (const Json& step : passage) {
            // At least one frame, so that no two steps share one: 3 at pace 0.64 gives 1.92, thus
            // 2, but 0.5 at 0.55 would round to 0.
            const int length = std::max(1L, std::lround(step[0].get<double>() * passagePace));
            steps.push_back({steps.back().frame + length, step[1], step.size() > 2 ? step[2] : ""});
        }
    };

    Json frameEvents = Json::array();
    size_t blows = 0;
    append(played.value("open", Json::array()), pace);
    for (const std::string& event : events) {
        const bool isDash = event == kDashEvent;
        const Json& beats = played.at("beats");
        // A dash counts among the events, so a dash with a single blow already takes the flurry's
        // pace. Beats repeat when the blows outnumber them: with two beats, three blows play 0, 1,
        // 0. A dash uses none up.
        const double beatPace = events.size() == 1 ? pace : kFlurryPace;
        append(isDash ? motion("dash").at("open") : beats.at(blows++ % beats.size()), isDash ? pace : beatPace);
        // The event falls on the frame where its beat ends. For a dash that is between its two
        // passages, which is why "close" is appended afterwards.
        frameEvents.push_back({{"frame", steps.back().frame}, {"name", event}});
        if (isDash) append(motion("dash").at("close"), pace);
    }
    append(played.value("close", Json::array()), pace);

    return {{"name", name},
            {"frames", steps.back().frame},
            {"loop", played.value("loop", false)},
            {"tracks", tracks(steps)},
            {"events", frameEvents}};
}

const Json& Choreography::motion(const std::string& name) const {
    return rig_.at("motions").at(rig_.at("plays").value(name, name));
}

Json Choreography::tracks(const std::vector<Step>& steps) const {
    Pose stance = resolve(Json::object());
    std::vector<Pose> poses;
    std::set<Pose::key_type> moving;
    for (const Step& step : steps) {
        poses.push_back(resolve(rig_.at("poses").at(step.pose)));
        for (const auto& [channel, value] : poses.back()) {
            // Factors are kept even when they equal the stance, since restingPart takes only the
            // rotation from it.
            if (isFactor(channel.second) || value != stance[channel]) moving.insert(channel);
        }
    }

    Json all = Json::object();
    for (const auto& channel : moving) {
        const auto& [partName, property] = channel;
        const std::string shows = property == "opacity" ? part(partName).value("shows", "") : "";
        // A factor that a pose leaves out counts as 1, but the opacity of a part with "shows" as
        // 0, so that it stays hidden.
        const double unmoved = isFactor(property) && shows.empty() ? 1 : 0;
        Json& keys = all[partName][property];
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto posed = poses[i].find(channel);
            double value = posed == poses[i].end() ? unmoved : posed->second;
            // The resting part already holds the stance's rotation: stance 30 and pose 45 give a
            // key of 15.
            if (property == "rotation") value -= stance[channel];
            // An opacity of 1 becomes 1000, which times the resting 0.001 is 1 again.
            if (!shows.empty()) value /= kUnseen;
            const bool jumps = shows == "abruptly" || (!shows.empty() && value > 0);
            addKey(keys, steps[i].frame, compact(value), jumps ? "hold" : steps[i].ease);
        }
    }
    return all;
}

Choreography::Pose Choreography::resolve(const Json& changes) const {
    Pose pose;
    for (const Json* layer : {&rig_.at("stance"), &changes}) {
        for (const auto& [key, value] : layer->items()) {
            // A bare name sets the rotation, a plus adds to it, and a dot picks another property.
            // With "arm" at 30 in the stance, a pose's "arm" of 15 gives 15 and its "arm+" of 15
            // gives 45.
            const size_t mark = key.find_first_of(".+");
            const std::string partName = part(key.substr(0, mark)).at("name");
            const bool isRotation = mark == key.npos || key[mark] == '+';
            double& posed = pose[{partName, isRotation ? "rotation" : key.substr(mark + 1)}];
            posed = value.get<double>() + (key.ends_with('+') ? posed : 0);
        }
    }
    // Runs after both layers, when the poses have set the rotations above. The walk leaves out the
    // topmost part, which has no parent: below it, a body at 10 and a chest at 20 turn an upright
    // head from 0 to -30.
    for (const Json& source : rig_.at("parts")) {
        if (!source.contains("upright")) continue;
        double& rotation = pose[{source.at("name"), "rotation"}];
        for (const Json* above = &part(source.at("parent")); above->contains("parent");
             above = &part(above->at("parent"))) {
            rotation -= pose[{above->at("name"), "rotation"}];
        }
    }
    return pose;
}

const Json& Choreography::part(const std::string& name) const {
    for (const Json& candidate : rig_.at("parts")) {
        if (candidate.at("name").get_ref<const std::string&>() == name) return candidate;
    }
    throw std::runtime_error("the rig has no part named " + name);
}

}  // namespace respack
