// The music worker's polling rules against a recording audio back end (track changes,
// music off and on, silence, restarts, a shutdown that never waits on a sleep), the
// window thread's side (trace, effects) and the generated music and effect files.
#include "app/music.h"
#include "platform/host.h"
#include "program/music_requests.h"
#include "program/program.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A host whose audio functions record what they were asked, from any thread. The
// music "plays" until the test says it has stopped; playMusic can be held open.
class RecordingHost final : public platform::Host {
public:
    bool open(const std::string&, platform::Size) override { return true; }
    void close() override {}
    void setTitle(const std::string&) override {}
    void setIcon(const platform::PixelView&) override {}
    bool waitEvent(platform::Event&, int) override { return false; }
    std::uint64_t milliseconds() override { return 0; }
    platform::Size desktopSize() override { return {1920, 1080}; }
    void placeWindow(platform::Size) override {}
    bool setFullscreen(bool) override { return false; }
    platform::Viewport viewport() override { return {}; }
    void present(const platform::PixelView&) override {}
    void captureMouse(bool) override {}
    bool altDown() override { return false; }
    int modifierKeys() override { return 0; }
    std::string clipboardText() override { return {}; }
    void setClipboardText(const std::string&) override {}
    void startTextInput(platform::Rect) override {}
    void stopTextInput() override {}
    void beep() override {}

    bool openAudio() override { return true; }
    void closeAudio() override {}
    bool playMusic(const std::string& path) override
    {
        std::unique_lock<std::mutex> lock(mutex_);
        std::string name = std::filesystem::path(path).filename().string();
        calls_.push_back("play " + name);
        inPlay_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !holdPlay_; });
        inPlay_ = false;
        playing_ = name != missing_;
        return playing_;
    }
    bool musicPlaying() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return playing_;
    }
    void stopMusic() override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back("stop");
        playing_ = false;
        changed_.notify_all();
    }
    bool playSound(const std::string& path) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back("sound " + std::filesystem::path(path).filename().string());
        return true;
    }
    void stopSound() override {}

    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }
    // Waits (with a generous limit against a broken worker) for the call list to grow to n.
    bool waitForCalls(std::size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return calls_.size() >= n; });
    }
    bool waitInPlay()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return inPlay_; });
    }
    void endTrack()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        playing_ = false;
    }
    void setMissing(const std::string& name)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        missing_ = name;
    }
    void holdPlay(bool hold)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holdPlay_ = hold;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;                // everything below, from either thread
    std::condition_variable changed_; // a call was recorded or a hold released
    std::vector<std::string> calls_;  // "play NAME", "stop", "sound NAME" in order
    bool playing_ = false;            // what musicPlaying() reports
    bool inPlay_ = false;             // a playMusic call is under way
    bool holdPlay_ = false;           // playMusic waits until this is cleared
    std::string missing_;             // the file name that fails to play
};

using Calls = std::vector<std::string>;

// The data folder is the test's own, for the music and effect files it needs.
struct MusicTest : programtest::HostedProgramTest<RecordingHost> {
    MusicTest()
        : HostedProgramTest({.data = programtest::Data::Temporary, .strings = false,
                             .surfaces = programtest::Surfaces::None, .running = false})
    {
    }

    void SetUp() override
    {
        HostedProgramTest::SetUp();
        p.music.pollMs = 5;
    }

    void TearDown() override { app::stopMusicWorker(p); }

    // Waits until the worker has polled twice more, so that it has seen every request
    // stored before the call.
    bool waitTwoPolls()
    {
        std::uint32_t target = p.music.polls.load() + 2;
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (p.music.polls.load() < target) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    void start(int track)
    {
        program::requestTrack(p, track);
        app::startMusicWorker(p);
    }

    // Runs the stop request on another thread and reports whether it returned in time.
    bool stopsWithin(std::chrono::seconds limit)
    {
        auto done = std::async(std::launch::async, [&] { app::stopMusicWorker(p); });
        return done.wait_for(limit) == std::future_status::ready;
    }
};

TEST_F(MusicTest, ChangingTrackClosesTheOldOneAndPlaysTheNew)
{
    start(1);
    ASSERT_TRUE(host.waitForCalls(1));
    program::requestTrack(p, 2);
    ASSERT_TRUE(host.waitForCalls(3));
    EXPECT_EQ(host.calls(), (Calls{"play mm01.dat", "stop", "play mm02.dat"}));
}

TEST_F(MusicTest, RequestingTheOpenTrackChangesNothing)
{
    start(4);
    ASSERT_TRUE(host.waitForCalls(1));
    program::requestTrack(p, 4);
    ASSERT_TRUE(waitTwoPolls());
    EXPECT_EQ(host.calls(), (Calls{"play mm04.dat"}));
}

TEST_F(MusicTest, MusicOffClosesAndOnRestartsTheLastRequestedTrack)
{
    start(1);
    ASSERT_TRUE(host.waitForCalls(1));
    program::setMusicOn(p, false);
    ASSERT_TRUE(host.waitForCalls(2));
    // While music is off, screens keep requesting tracks; no device call follows.
    program::requestTrack(p, 3);
    program::requestTrack(p, 2);
    ASSERT_TRUE(waitTwoPolls());
    EXPECT_EQ(host.calls(), (Calls{"play mm01.dat", "stop"}));
    program::setMusicOn(p, true);
    ASSERT_TRUE(host.waitForCalls(3));
    EXPECT_EQ(host.calls(), (Calls{"play mm01.dat", "stop", "play mm02.dat"}));
    EXPECT_TRUE(p.settings.musicOn);
}

TEST_F(MusicTest, TrackZeroClosesAndPlaysNothing)
{
    start(1);
    ASSERT_TRUE(host.waitForCalls(1));
    program::requestTrack(p, 0);
    ASSERT_TRUE(host.waitForCalls(2));
    ASSERT_TRUE(waitTwoPolls());
    EXPECT_EQ(host.calls(), (Calls{"play mm01.dat", "stop"}));
}

TEST_F(MusicTest, StartingSilentPlaysNothingUntilATrackIsRequested)
{
    start(0);
    ASSERT_TRUE(waitTwoPolls());
    EXPECT_TRUE(host.calls().empty());
    program::requestTrack(p, 5);
    ASSERT_TRUE(host.waitForCalls(1));
    EXPECT_EQ(host.calls(), (Calls{"play mm05.dat"}));
}

TEST_F(MusicTest, AStoppedTrackStartsAgainFromTheBeginning)
{
    start(3);
    ASSERT_TRUE(host.waitForCalls(1));
    host.endTrack();
    ASSERT_TRUE(host.waitForCalls(2));
    EXPECT_EQ(host.calls(), (Calls{"play mm03.dat", "play mm03.dat"}));
}

TEST_F(MusicTest, ATrackThatCannotPlayIsNotRetriedButTheNextOneIs)
{
    host.setMissing("mm07.dat");
    start(7);
    ASSERT_TRUE(host.waitForCalls(1));
    ASSERT_TRUE(waitTwoPolls());
    EXPECT_EQ(host.calls(), (Calls{"play mm07.dat"}));
    program::requestTrack(p, 1);
    ASSERT_TRUE(host.waitForCalls(3));
    EXPECT_EQ(host.calls(), (Calls{"play mm07.dat", "stop", "play mm01.dat"}));
}

TEST_F(MusicTest, RequestsOutsideTheTrackNumbersMeanSilenceNotTheEndOfTheWorker)
{
    start(1);
    ASSERT_TRUE(host.waitForCalls(1));
    program::requestTrack(p, -1);
    ASSERT_TRUE(host.waitForCalls(2));
    program::requestTrack(p, 2);
    ASSERT_TRUE(host.waitForCalls(3));
    program::requestTrack(p, program::kLastTrack + 1);
    ASSERT_TRUE(host.waitForCalls(4));
    EXPECT_EQ(host.calls(), (Calls{"play mm01.dat", "stop", "play mm02.dat", "stop"}));
}

// A worker asleep between polls is woken by the stop request: with a poll period far
// beyond the test's limit, only that wake-up lets the stop return in time.
TEST_F(MusicTest, ShutdownClosesTheMusicAndEndsASleepingWorkerAtOnce)
{
    p.music.pollMs = 600000;
    start(2);
    ASSERT_TRUE(host.waitForCalls(1));
    ASSERT_TRUE(stopsWithin(5s));
    EXPECT_EQ(host.calls(), (Calls{"play mm02.dat", "stop"}));
    EXPECT_FALSE(p.music.worker.joinable());
}

TEST_F(MusicTest, ShutdownDuringASlowDeviceCallEndsRightAfterIt)
{
    p.music.pollMs = 600000;
    host.holdPlay(true);
    start(1);
    ASSERT_TRUE(host.waitInPlay());
    auto done = std::async(std::launch::async, [&] { app::stopMusicWorker(p); });
    EXPECT_EQ(done.wait_for(50ms), std::future_status::timeout); // still inside playMusic
    host.holdPlay(false);
    ASSERT_EQ(done.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(host.calls(), (Calls{"play mm01.dat", "stop"}));
}

TEST_F(MusicTest, ShutdownWithoutAWorkerReturns)
{
    ASSERT_TRUE(stopsWithin(5s));
    EXPECT_TRUE(host.calls().empty());
}

// The window thread's side, seen in the trace.
struct MusicTraceTest : MusicTest {
    std::filesystem::path traceFile;

    void SetUp() override
    {
        MusicTest::SetUp();
        traceFile = dir / "trace.txt";
        ASSERT_TRUE(base::openTrace(p.trace, traceFile.string()));
    }

    std::vector<std::string> traceLines()
    {
        base::closeTrace(p.trace);
        std::vector<std::string> lines;
        std::ifstream in(traceFile);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    void writeEffect(int n)
    {
        char name[16];
        std::snprintf(name, sizeof name, "ww%02d.dat", n);
        std::ofstream(dir / name) << "RIFF";
    }
};

TEST_F(MusicTraceTest, TrackRequestsAreTracedWhenTheyChangeTheRequest)
{
    program::requestTrack(p, 1);
    program::requestTrack(p, 1);
    program::requestTrack(p, 3);
    program::requestTrack(p, -5);
    program::setMusicOn(p, false);
    program::setMusicOn(p, false);
    program::requestTrack(p, 2);
    EXPECT_EQ(traceLines(), (std::vector<std::string>{"tick 0 music 1", "tick 0 music 3", "tick 0 music 0",
                                                      "tick 0 music-on 0", "tick 0 music 2"}));
    EXPECT_FALSE(p.settings.musicOn);
}

TEST_F(MusicTraceTest, EffectsPlayOnlyWhenSoundIsOnAndTheFileExists)
{
    writeEffect(2);
    program::playSoundEffect(p, 2);
    program::playSoundEffect(p, 9); // no such file: traced, not played
    p.settings.soundOn = false;
    program::playSoundEffect(p, 2);
    p.settings.soundOn = true;
    program::playSoundEffect(p, 2);
    EXPECT_EQ(host.calls(), (Calls{"sound ww02.dat", "sound ww02.dat"}));
    EXPECT_EQ(traceLines(), (std::vector<std::string>{"tick 0 sound 2", "tick 0 sound 9", "tick 0 sound 2"}));
}

// The generated music and effects, as files the mixer can play.
std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint64_t readLittle(const std::string& bytes, std::size_t at, int size)
{
    std::uint64_t v = 0;
    for (int k = size - 1; k >= 0; --k)
        v = v << 8 | std::uint8_t(bytes[at + std::size_t(k)]);
    return v;
}

std::string dataName(const char* prefix, int n)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
    return name;
}

constexpr int kTracks = 10;  // the menus' 1 to 5 and the story's 6 to 10
constexpr int kEffects = 17;

TEST(MusicFiles, EveryTrackIsAVorbisStreamOfAtLeastAMinute)
{
    for (int n = 1; n <= kTracks; ++n) {
        SCOPED_TRACE(dataName("mm", n));
        std::string ogg = readFile(std::filesystem::path(QX_DATA_DIR) / dataName("mm", n));
        ASSERT_GT(ogg.size(), 4096u);
        EXPECT_EQ(ogg.substr(0, 4), "OggS");
        EXPECT_EQ(ogg.substr(29, 6), "vorbis");
        // The last page's granule position is the stream's length in samples.
        std::size_t last = ogg.rfind("OggS");
        ASSERT_NE(last, std::string::npos);
        EXPECT_NE(std::uint8_t(ogg[last + 5]) & 4, 0) << "the last page ends the stream";
        double seconds = double(readLittle(ogg, last + 6, 8)) / 44100.0;
        EXPECT_GE(seconds, 60.0);
    }
}

TEST(MusicFiles, EveryEffectIsAShortUnclippedPcmWave)
{
    for (int n = 1; n <= kEffects; ++n) {
        SCOPED_TRACE(dataName("ww", n));
        std::string wav = readFile(std::filesystem::path(QX_DATA_DIR) / dataName("ww", n));
        ASSERT_GE(wav.size(), 44u);
        EXPECT_EQ(wav.substr(0, 4), "RIFF");
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(readLittle(wav, 20, 2), 1u);  // PCM
        EXPECT_EQ(readLittle(wav, 34, 2), 16u); // bits per sample
        std::uint64_t bytes = readLittle(wav, 40, 4);
        ASSERT_EQ(bytes + 44, wav.size());
        int peak = 0;
        for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
            peak = std::max(peak, std::abs(int(std::int16_t(readLittle(wav, at, 2)))));
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32000);
        EXPECT_LT(double(bytes) / (44100 * 4), 10.0);
    }
}

} // namespace
