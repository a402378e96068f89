/*
 * Computes sounds as mono float samples. playNote turns an instrument's name into dying partials,
 * a blown tone or a drum made of two sweeps, while playSweep glides a tone or filtered noise.
 * mixInto gathers such sounds in a track, which addReverb, foldIntoLoop and normalise then change
 * in place. No state outlives a call, and the noise starts from the same seed each time, so equal
 * arguments give equal samples.
 */
#include "respack/sounds/synthesis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <random>
#include <stdexcept>

namespace respack {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

size_t samplesIn(double seconds) {
    return static_cast<size_t>(std::lround(std::max(0.0, seconds) * kSampleRate));
}

struct Partial {
    double ratio;
    double gain;
    /// Seconds in which it falls to a third.
    double decay;
};

/// What is struck or plucked is a handful of dying sine waves.
const std::map<std::string, std::vector<Partial>> kStruck = {
    {"pluck",
     {{1, 1, .55},
      {2.001, .55, .36},
      {3.004, .42, .24},
      {4.01, .2, .16},
      {5.02, .17, .1},
      {6.03, .08, .07},
      {8.06, .06, .04}}},
    {"bell", {{1, 1, .5}, {2, .3, .3}, {2.76, .22, .16}, {5.4, .08, .06}}},
    {"wood", {{1, 1, .022}, {2.57, .4, .012}, {4.2, .15, .006}}},
    {"gong",
     {{1, 1, .8}, {1.02, .5, .9}, {1.52, .5, .7}, {2.09, .4, .5}, {2.74, .3, .45}, {3.6, .2, .3}, {5.1, .1, .2}}},
};

// Both lengths are capped by the sound, so a short one is never overrun. A fade brings the
// outermost sample to 0, which avoids a click.
void fadeEdges(Samples& sound, double attackSeconds, double releaseSeconds) {
    const size_t attack = std::min(sound.size(), samplesIn(attackSeconds));
    const size_t release = std::min(sound.size(), samplesIn(releaseSeconds));
    for (size_t i = 0; i < attack; ++i) sound[i] *= static_cast<float>(i) / attack;
    for (size_t i = 0; i < release; ++i) sound[sound.size() - 1 - i] *= static_cast<float>(i) / release;
}

Samples strike(const std::vector<Partial>& partials, double hertz) {
    // Four times the first partial's decay, by which time that partial is down to 2 percent: a
    // pluck lasts 2.2 seconds.
    const double seconds = partials.front().decay * 4;
    Samples sound(samplesIn(seconds));
    for (const Partial& partial : partials) {
        // A partial from half the sample rate up would sound as a false lower pitch. A pluck at
        // 2000 Hz loses its last one, at 16120 Hz.
        if (hertz * partial.ratio * 2 >= kSampleRate) continue;
        // Each multiplication by step turns the wave by one sample's angle and shrinks it a
        // little, so no sine or exponential is needed per sample.
        const auto step =
            std::polar(std::exp(-1 / (partial.decay * kSampleRate)), kTurn * hertz * partial.ratio / kSampleRate);
        std::complex<double> wave = partial.gain / 2;
        for (float& sample : sound) sample += (wave *= step).imag();
    }
    fadeEdges(sound, 0.002, seconds / 4);
    return sound;
}

Samples blow(double hertz, double seconds) {
    // Slightly longer than asked, so that the release can overlap a note that follows.
    Samples sound(samplesIn(seconds + 0.1));
    double phase = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        const double vibrato = 0.006 * std::min(1.0, time * 1.5) * std::sin(kTurn * 5.2 * time);
        const double scoop = -0.025 * std::exp(-time * 25);
        // The pitch wavers, so the phase is summed up sample by sample; frequency times time would
        // make it jump.
        phase += kTurn * hertz * (1 + vibrato + scoop) / kSampleRate;
        const double tone = std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase);
        sound[i] = 0.4 * tone * (1 + 12 * vibrato) * std::exp(-time * 0.25);
    }
    fadeEdges(sound, 0.07, 0.18);
    return sound;
}

Samples beat(double hertz) {
    Samples sound = playSweep({.fromHertz = hertz * 1.5, .toHertz = hertz * 0.7, .seconds = 0.4});
    mixInto(sound, playSweep({.isNoise = true, .fromHertz = hertz * 9, .toHertz = hertz * 3, .seconds = 0.07}), 0, 0.5);
    return sound;
}

}  // namespace

// Only the flute heeds `seconds`; the others ring for a time of their own.
Samples playNote(const std::string& instrument, double hertz, double seconds) {
    if (instrument == "flute") return blow(hertz, seconds);
    if (instrument == "drum") return beat(hertz);
    if (!kStruck.contains(instrument)) throw std::runtime_error("no instrument named " + instrument);
    return strike(kStruck.at(instrument), hertz);
}

Samples playSweep(const Sweep& sweep) {
    Samples sound(samplesIn(sweep.seconds));
    std::minstd_rand noise;
    double phase = 0;
    double low = 0;
    double band = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double progress = static_cast<double>(i) / sound.size();
        // Equal times cover equal intervals: from 200 to 800 Hz, the middle is 400. Both ends must
        // be above 0.
        const double turn = kTurn * sweep.fromHertz * std::pow(sweep.toHertz / sweep.fromHertz, progress) / kSampleRate;
        phase += turn;
        // A band-pass filter, which stays stable while its coefficient is below one.
        const double cutoff = std::min(turn, 0.95);
        low += cutoff * band;
        band += cutoff * (2.0 * noise() / noise.max() - 1 - low - 0.6 * band);
        const double sinceAttack = std::max(0.0, progress - sweep.attackSeconds / sweep.seconds);
        sound[i] = (sweep.isNoise ? band : std::sin(phase)) * std::exp(-5 * sinceAttack);
    }
    // The filter's loudness depends on the pitch, so the sweep is scaled here. A sweep of no
    // length throws as silent.
    normalise(sound, 1);
    fadeEdges(sound, sweep.attackSeconds, sweep.seconds / 5);
    return sound;
}

void mixInto(Samples& track, const Samples& sound, double atSeconds, double gain) {
    const size_t start = samplesIn(atSeconds);
    track.resize(std::max(track.size(), start + sound.size()));
    for (size_t i = 0; i < sound.size(); ++i) track[start + i] += sound[i] * gain;
}

void addReverb(Samples& track, double amount) {
    if (amount <= 0) return;
    track.resize(track.size() + samplesIn(amount * 2));
    // Each echo is fed from this copy, not from the track, which already holds the echoes before
    // it.
    const Samples dry = track;
    for (const double delaySeconds : {0.0431, 0.0593, 0.0717, 0.0893, 0.1131, 0.1373}) {
        Samples echo(dry.size());
        const size_t delay = samplesIn(delaySeconds);
        // Muffling aside, each echo falls to 1 percent in 4 * amount seconds, however long its
        // delay.
        const double feedback = std::pow(0.01, delaySeconds / (amount * 4));
        double muffled = 0;
        for (size_t i = delay; i < echo.size(); ++i) {
            muffled += 0.45 * (dry[i - delay] + feedback * echo[i - delay] - muffled);
            echo[i] = muffled;
        }
        mixInto(track, echo, 0, amount / 3);
    }
    fadeEdges(track, 0, amount);
}

void foldIntoLoop(Samples& track, double seconds) {
    Samples loop(std::max<size_t>(1, samplesIn(seconds)));
    // A tail may wrap more than once: in a loop of 4 seconds, second 9 lands on second 1.
    for (size_t i = 0; i < track.size(); ++i) loop[i % loop.size()] += track[i];
    track = std::move(loop);
}

void normalise(Samples& track, double peak) {
    float loudest = 0;
    for (const float sample : track) loudest = std::max(loudest, std::abs(sample));
    // An empty track ends here too, before the division by the loudest sample.
    if (loudest == 0) throw std::runtime_error("the sound is silent");
    for (float& sample : track) sample *= peak / loudest;
}

}  // namespace respack
