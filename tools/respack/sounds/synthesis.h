// The instruments and effects from which all sounds are made.
#pragma once

#include <string>
#include <vector>

namespace respack {

constexpr int kSampleRate = 32000;

/// Mono.
using Samples = std::vector<float>;

/// One note, with its natural decay. The instruments are pluck, flute, bell, drum, wood and gong.
Samples playNote(const std::string& instrument, double hertz, double seconds);

/// A tone, or noise around a pitch, that glides and dies away.
struct Sweep {
    bool isNoise = false;
    double fromHertz = 440;
    double toHertz = 440;
    double seconds = 0.1;
    double attackSeconds = 0.003;
};
Samples playSweep(const Sweep& sweep);

void mixInto(Samples& track, const Samples& sound, double atSeconds, double gain);
void addReverb(Samples& track, double amount);
/// Cuts the track to `seconds` and lets what rang on beyond that sound at its start.
void foldIntoLoop(Samples& track, double seconds);
/// Scales the loudest sample to `peak`.
void normalise(Samples& track, double peak);

}  // namespace respack
