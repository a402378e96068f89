// Turns sound recipes into Ogg Vorbis files.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "respack/core/generator.h"
#include "respack/core/template.h"
#include "respack/sounds/vorbis.h"

namespace respack {
namespace {

/// Leaves room for music and several effects to sound together.
constexpr double kDefaultPeak = 0.3;
constexpr double kHighestPeak = 0.6;

/// Of a degree "1" to "7" of the major scale, with a ' for each octave up and a , for each octave down.
int semitonesOf(const std::string& note) {
    // Semitones above the key note. "5'" gives 7 + 12 = 19 and "1," gives -12.
    constexpr std::array kScale = {0, 2, 4, 5, 7, 9, 11};
    if (note[0] < '1' || note[0] > '7' || note.find_first_not_of("',", 1) != note.npos) {
        throw std::runtime_error(note + " is not a note");
    }
    return kScale[note[0] - '1'] +
           12 * static_cast<int>(std::ranges::count(note, '\'') - std::ranges::count(note, ','));
}

/// A "-" holds the note before it for another step and a "." rests. Bar lines are only for the reader.
std::vector<std::string> stepsOf(const Json& voice) {
    // The rounds form one list, so a "-" that opens a round holds the last note of the round
    // before.
    std::vector<std::string> steps;
    for (int round = voice.value("times", 1); round > 0; --round) {
        std::istringstream notes(voice.at("notes").get<std::string>());
        for (std::string note; notes >> note;) {
            if (note != "|") steps.push_back(note);
        }
    }
    return steps;
}

Samples playVoice(const Json& voice, const Json& recipe) {
    // A step is given in beats: 0.5 at tempo 120 lasts a quarter of a second.
    const double stepSeconds = voice.value("step", 1.0) * 60 / recipe.value("tempo", 120.0);
    const int base = recipe.value("key", 0) + 12 * voice.value("octave", 0);
    const std::vector<std::string> steps = stepsOf(voice);
    Samples track;
    for (size_t i = 0; i < steps.size(); ++i) {
        // Held steps are counted in the length of their note below, so here they are passed over.
        // A "-" after a "." or at the very start stays silent.
        if (steps[i] == "-" || steps[i] == ".") continue;
        size_t length = 1;
        while (i + length < steps.size() && steps[i + length] == "-") ++length;
        constexpr double kMiddleC = 261.63;
        // Twelve semitones double the frequency: degree 6 lies 9 above the key note, which from
        // middle C gives 440 Hz.
        const double hertz = kMiddleC * std::exp2((base + semitonesOf(steps[i])) / 12.0);
        // Counted over all rounds, so with an odd number of steps the accents swap from one round
        // to the next.
        const double accent = i % 2 == 0 ? 1 : 0.8;
        mixInto(track, playNote(voice.at("instrument"), hertz, length * stepSeconds), i * stepSeconds, accent);
    }
    return track;
}

Samples playLayer(const Json& layer, const Json& recipe) {
    if (layer.contains("instrument")) return playVoice(layer, recipe);
    const bool isNoise = layer.contains("noise");
    const auto [from, to] = layer.at(isNoise ? "noise" : "tone").get<std::array<double, 2>>();
    return playSweep({isNoise, from, to, layer.at("seconds"), layer.value("attack", Sweep{}.attackSeconds)});
}

Samples playRecipe(const Json& recipe) {
    Samples track;
    for (const Json& layer : recipe.at("layers")) {
        mixInto(track, playLayer(layer, recipe), layer.value("at", 0.0), layer.value("gain", 1.0));
    }
    // The order matters: reverb lengthens the track, folding carries that tail to the start of the
    // loop, and both change the loudness, so the peak is set last.
    addReverb(track, recipe.value("reverb", 0.0));
    if (recipe.contains("loopBeats")) {
        foldIntoLoop(track, recipe["loopBeats"].get<double>() * 60 / recipe.value("tempo", 120.0));
    }
    normalise(track, std::min(recipe.value("peak", kDefaultPeak), kHighestPeak));
    return track;
}

void planRecipes(Plan& plan, const std::string& file) {
    const Json recipes = plan.readJson(file);
    for (const auto& [pattern, recipe] : recipes.items()) {
        // Both ends count: [1, 3] makes three sounds. Without a range there is one, with i as 0.
        const auto [first, last] = recipe.value("range", std::array{0, 0});
        for (int i = first; i <= last; ++i) {
            const Parameters scope = {{"i", std::to_string(i)}};
            const std::string name = fillText(plan, pattern, scope);
            // The recipe is filled in as text and parsed only when the job runs, so the key is the
            // very text the sound is made from.
            const std::string filled = fillText(plan, recipe.dump(), scope);
            plan.add({.name = file + " (" + name + ")", .key = filled, .run = [=](Workshop& workshop) {
                          workshop.write(name + ".ogg", encodeVorbis(playRecipe(Json::parse(filled))));
                      }});
        }
    }
}

void planSounds(Plan& plan) {
    for (const std::string& file : plan.list("sounds", ".json")) within(file, [&] { planRecipes(plan, file); });
}

const Generator kSounds("sounds", planSounds);

}  // namespace
}  // namespace respack
