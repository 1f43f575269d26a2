// The game's own mix, rendered as a player would hear it (OpenAL's loopback into a kept buffer):
// a take-off and climb sits near the loudness the mix is tuned to, and neither the flight nor a
// crash ever reaches above -1 dBFS between samples.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/audio_system.h"
#include "support/free_flight.h"
#include "support/loudness.h"

namespace {

struct Heard : skytest::FreeFlight {
    sky::NullAudioDevice* ears = nullptr;
    Heard() : FreeFlight(0) {
        auto device = std::make_unique<sky::NullAudioDevice>();
        device->keepEvents = false;
        device->keepSamples = true;
        ears = device.get();
        world->system<sky::AudioSystem>()->setDevice(std::move(device));
    }
};

}  // namespace

TEST(Mix, ATakeOffSitsNearItsLoudnessAndACrashNeverClips) {
    Heard f;
    ASSERT_EQ(f.pilot->engage("takeoff", nullptr), "");
    f.until(40.0, [] { return false; });
    ASSERT_TRUE(f.gm().inAir);
    ASSERT_TRUE(f.world->system<sky::AudioSystem>()->mixing());
    const std::vector<float> flight = f.ears->samples();
    const double loudness = skytest::integratedLoudness(flight);
    EXPECT_NEAR(loudness, -16.0, 3.0);
    std::printf("take-off and climb: %.1f LUFS integrated, true peak %.2f dBFS\n", loudness, skytest::truePeakDb(flight));
    EXPECT_LE(skytest::truePeakDb(flight), -1.0);

    f.ears->clearSamples();
    sky::Object* hill = f.world->find("/Airport/Hills/Hill2");
    ASSERT_NE(hill, nullptr);
    ASSERT_EQ(f.pilot->engage("fly-to", hill), "");
    ASSERT_GE(f.until(150.0, [&] { return f.gm().jetDestroyed; }), 0.0);
    f.until(4.0, [] { return false; });
    const double crashPeak = skytest::truePeakDb(f.ears->samples());
    EXPECT_LE(crashPeak, -1.0);
    std::printf("crash: true peak %.2f dBFS\n", crashPeak);
}
