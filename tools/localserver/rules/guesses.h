// A cap on wrong guesses at a secret, such as a gift code, for each guesser within a span of time.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "localserver/options.h"

namespace localserver {

class GuessLimit {
public:
    GuessLimit(int most, Millis span) : most_(most), span_(span) {}

    /// Whether the guesser has guessed wrong fewer than the most times within the span before now.
    bool allows(const std::string& guesser, Millis now);
    void noteWrong(const std::string& guesser, Millis now);

private:
    void forgetOld(Millis now);

    int most_;
    Millis span_;
    std::map<std::string, std::deque<Millis>> wrong_;
};

}  // namespace localserver
