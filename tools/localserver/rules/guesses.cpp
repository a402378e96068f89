#include "localserver/rules/guesses.h"

namespace localserver {

bool GuessLimit::allows(const std::string& guesser, Millis now) {
    forgetOld(now);
    const auto found = wrong_.find(guesser);
    return found == wrong_.end() || static_cast<int>(found->second.size()) < most_;
}

void GuessLimit::noteWrong(const std::string& guesser, Millis now) {
    wrong_[guesser].push_back(now);
}

/// So that the map holds only guessers of the span, however many come and go.
void GuessLimit::forgetOld(Millis now) {
    for (auto guesser = wrong_.begin(); guesser != wrong_.end();) {
        auto& times = guesser->second;
        while (!times.empty() && (times.front() <= now - span_ || times.front() > now)) times.pop_front();
        guesser = times.empty() ? wrong_.erase(guesser) : std::next(guesser);
    }
}

}  // namespace localserver
