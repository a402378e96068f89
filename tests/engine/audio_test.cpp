/*
 * Puts the player through one sequence of playing, pausing and failing, with an SDL driver that
 * does not open and one that does, and expects the same state and faults from both.
 */
#include "engine/audio/audio.h"

#include <gmock/gmock.h>

#include <cstdlib>

#include "tests/support/engine_driver.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr char kMusic[] = "music/backGroundMusic/morning.ogg";
constexpr char kClick[] = "music/effect/click.ogg";

TEST(Audio, BehavesTheSameWithADeviceAndWithout) {
    for (const std::string device : {"none", "dummy"}) {
        SCOPED_TRACE(device);
        // Must come before the driver is made, so that the variable is in place when SDL looks for
        // its audio driver.
        setenv("SDL_AUDIODRIVER", device.c_str(), 1);
        testkit::EngineDriver driver;
        driver.addResource("cut.ogg", director().files().read(kClick).substr(0, 100));
        Audio& audio = director().audio();
        EXPECT_EQ(audio.open(), device == "dummy");

        audio.playMusic(kMusic);
        audio.pauseMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
        // Playing the current track by its own name resumes it after the pause.
        audio.playMusic(audio.music());
        EXPECT_TRUE(audio.isMusicPlaying());

        audio.playEffect("absent.ogg");
        audio.playEffect(kClick);
        // A track that cannot be decoded still ends the one before it, and a failed effect is not
        // listed as recent.
        audio.playMusic("cut.ogg");
        EXPECT_FALSE(audio.isMusicPlaying());
        EXPECT_THAT(audio.recentEffects(), ElementsAre(kClick));
        EXPECT_THAT(driver.takeFaults(), ElementsAre(HasSubstr("absent.ogg"), HasSubstr("cut.ogg")));
    }
}

}  // namespace
}  // namespace engine
