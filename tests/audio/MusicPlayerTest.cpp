/*
 * Tests CMusicPlayer on the headless platform by writing three small MIDI files into the runtime
 * directory, then checking both the command strings the player sends, captured through the Mci
 * trace, and the calls that reach the recording music device. A CRestarter set as the player's
 * notify window restarts the song whenever an end-of-song notice is delivered by stepping the
 * loop. That lets the tests check looping, stale notices and notices dropped by Stop or Close.
 * Other tests cover failed commands, volume mapping through the global mixer and the MCI string
 * parser's error codes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio/Mixer.h"
#include "audio/MusicPlayer.h"
#include "core/ResFile.h"
#include "datafiles/MidiWriter.h"
#include "platform/Input.h"
#include "platform/Loop.h"
#include "platform/Mci.h"
#include "platform/Process.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using plat::MusicCall;

// Restarts the music on the end-of-song notice, as the application's
// message filter does.
class CRestarter : public plat::IMessageTarget {
public:
    explicit CRestarter(CMusicPlayer& player) : m_player(player) {}
    void OnMessage(uint32_t msg, uintptr_t wParam, intptr_t) override
    {
        // Only a successful-completion notice counts, so notices tracks real song ends and ignores
        // every other message or wParam value.
        if (msg == plat::kMmMciNotify && wParam == plat::kMciNotifySuccessful) {
            ++notices;
            m_player.Restart();
        }
    }
    int notices = 0;

private:
    CMusicPlayer& m_player;
};

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // "My Song.mid" holds a space so that quoted file names can be tested; TearDown removes it
        // by name.
        for (const char* name : {"Ext.mid", "Summer1.mid", "My Song.mid"}) {
            const std::string path = plat::RuntimeDir() + "/" + name;
            std::FILE* f = std::fopen(path.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            const Bytes midi = MakeMidiFile({60, 64, 67});
            std::fwrite(midi.data(), 1, midi.size(), f);
            std::fclose(f);
        }
        // Each command string lands in m_sent in the order it is sent; TearDown detaches the trace
        // with an empty function.
        plat::Mci().SetTrace([this](const std::string& s) { m_sent.push_back(s); });
        m_player.SetNotifyWindow(&m_restarter);
    }
    void TearDown() override
    {
        // The player is reset while the trace still writes into m_sent, before the mixer is closed
        // and the files are deleted.
        m_player.Reset();
        plat::Mci().SetTrace({});
        g_mixer.Close();
        std::remove((plat::RuntimeDir() + "/My Song.mid").c_str());
        DeleteMusicFiles();
        plat::RemoveRuntimeDir();
    }

    // A restart shows up as one more Play call, so one Play followed by one restart gives 2.
    int Plays()
    {
        int n = 0;
        for (const MusicCall& c : Music().Calls())
            n += c.kind == MusicCall::Play;
        return n;
    }
    plat::CRecordingMusicDevice& Music() { return m_platform.music; }
    // One loop step delivers what is queued, so a notice posted by Finish reaches CRestarter only
    // once this runs.
    void Deliver() { plat::Loop().Step(); }

    plat::CHeadlessPlatform m_platform;
    CMusicPlayer m_player;
    // Declared after m_player, so the reference it takes is to a player that has already been
    // constructed.
    CRestarter m_restarter{m_player};
    std::vector<std::string> m_sent;
};

}  // namespace

TEST_F(MusicPlayerTest, SendsTheCommandStringsInOrder)
{
    // With no file name stored yet, Play returns 0 and sends nothing to either the trace or the
    // device.
    EXPECT_EQ(m_player.Play(), 0);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(Music().Calls().empty());

    EXPECT_EQ(m_player.Play("Ext.mid"), 1);
    // Play first closes everything, then opens the file under the alias MUSIC and plays from 0
    // with notify. The device receives the path resolved against RuntimeDir.
    EXPECT_EQ(m_sent, (std::vector<std::string>{"close all", "open Ext.mid type sequencer alias MUSIC",
                                                 "play MUSIC from 0 notify"}));
    EXPECT_TRUE(m_player.IsPlaying());
    auto calls = Music().Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, MusicCall::Open);
    EXPECT_EQ(calls[0].path, plat::RuntimeDir() + "/Ext.mid");
    EXPECT_EQ(calls[1].kind, MusicCall::Play);
    // The Play call carries value 1, the same value a restart from the start gives later.
    EXPECT_EQ(calls[1].value, 1u);

    m_sent.clear();
    EXPECT_EQ(m_player.Stop(), 1);
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(m_player.Resume(), 1);
    EXPECT_TRUE(m_player.IsPlaying());
    EXPECT_EQ(m_player.Restart(), 1);
    EXPECT_EQ(m_player.Close(), 1);
    EXPECT_FALSE(m_player.IsPlaying());
    // Resume plays without "from 0" and so carries on; Restart adds "from 0", and Close sends
    // "close all".
    EXPECT_EQ(m_sent, (std::vector<std::string>{"stop MUSIC", "play MUSIC notify", "play MUSIC from 0 notify",
                                                 "close all"}));

    // The stored name is played again without one.
    m_sent.clear();
    EXPECT_EQ(m_player.SetFileName("Summer1.mid"), 1);
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(m_player.Play(), 1);
    // m_sent[0] is the "close all" that every Play sends first.
    EXPECT_EQ(m_sent[1], "open Summer1.mid type sequencer alias MUSIC");
}

TEST_F(MusicPlayerTest, FinishedSongIsRestartedFromTheStart)
{
    ASSERT_EQ(m_player.Play("Ext.mid"), 1);
    // Finish only posts the end notice; nothing restarts until Deliver steps the loop.
    ASSERT_TRUE(Music().Finish());
    Deliver();
    EXPECT_EQ(m_restarter.notices, 1);
    EXPECT_EQ(Plays(), 2);
    EXPECT_EQ(Music().Calls().back().value, 1u);  // from the start
    EXPECT_TRUE(Music().IsPlaying());

    // The end reported from the audio thread.
    std::thread([this] { Music().Finish(); }).join();
    // A notice posted from another thread is still delivered by this thread's loop step.
    Deliver();
    EXPECT_EQ(m_restarter.notices, 2);
    EXPECT_EQ(Plays(), 3);
    // One notice per end.
    Deliver();
    EXPECT_EQ(m_restarter.notices, 2);
}

TEST_F(MusicPlayerTest, StaleNoticeNeverRestartsTheOldSong)
{
    // The end is posted, then the song changes before it is delivered.
    ASSERT_EQ(m_player.Play("Ext.mid"), 1);
    ASSERT_TRUE(Music().Finish());
    // Playing a new song drops the notice posted for the old one, so Plays stays at 2, one for
    // each Play.
    ASSERT_EQ(m_player.Play("Summer1.mid"), 1);
    Deliver();
    EXPECT_EQ(m_restarter.notices, 0);
    EXPECT_EQ(Plays(), 2);
    EXPECT_EQ(Music().Calls().back().kind, MusicCall::Play);

    // Closed while the notice waits.
    ASSERT_TRUE(Music().Finish());
    ASSERT_EQ(m_player.Close(), 1);
    Deliver();
    EXPECT_EQ(m_restarter.notices, 0);

    // Stopped: the pending notice is cancelled too, and a stop itself
    // gives none.
    ASSERT_EQ(m_player.Play("Ext.mid"), 1);
    ASSERT_TRUE(Music().Finish());
    ASSERT_EQ(m_player.Stop(), 1);
    Deliver();
    EXPECT_EQ(m_restarter.notices, 0);
    // Stop leaves nothing queued, so the cancelled notice cannot surface on a later step.
    EXPECT_EQ(plat::Loop().PendingMessages(), 0u);

    // And the new song still loops.
    ASSERT_EQ(m_player.Play("Summer1.mid"), 1);
    ASSERT_TRUE(Music().Finish());
    Deliver();
    EXPECT_EQ(m_restarter.notices, 1);
}

TEST_F(MusicPlayerTest, CommandErrorsLeaveTheStateAlone)
{
    // Restart fails when nothing is open and does not set the player playing.
    EXPECT_EQ(m_player.Restart(), 0);  // nothing open
    EXPECT_FALSE(m_player.IsPlaying());
    EXPECT_EQ(m_player.Play("Missing.mid"), 0);
    EXPECT_FALSE(m_player.IsPlaying());
    // A failed Play still stores the name it was given.
    EXPECT_EQ(m_player.GetFileName(), "Missing.mid");

    Music().openResult = false;  // no synthesiser
    EXPECT_EQ(m_player.Play("Ext.mid"), 0);
    EXPECT_FALSE(m_player.IsPlaying());
    Music().openResult = true;

    ASSERT_EQ(m_player.Play("Ext.mid"), 1);
    EXPECT_EQ(m_player.Play("Missing.mid"), 0);
    // The old song is closed before the open fails, yet IsPlaying keeps its earlier value; Stop
    // then fails because nothing is open.
    EXPECT_TRUE(m_player.IsPlaying());  // unchanged, though the old song was closed
    EXPECT_EQ(m_player.Stop(), 0);
}

TEST_F(MusicPlayerTest, VolumeGoesToTheGamesOwnMusicControl)
{
    ASSERT_EQ(g_mixer.Open(), 1);
    ASSERT_EQ(g_mixer.FindVolumeControl(), 1);
    m_player.SetVolume(100);
    EXPECT_EQ(m_player.GetVolume(), 100);
    // Percent maps onto the control's 0..65535 range at 655 per step: 100 gives 65500 and 50 gives
    // 32750. 150 would give 98250 and is clamped to 65535, and -5 is clamped to 0.
    EXPECT_EQ(Music().volume, 65500u);
    m_player.SetVolume(50);
    EXPECT_EQ(Music().volume, 32750u);
    EXPECT_EQ(g_mixer.GetVolume(), 32750u);
    m_player.SetVolume(0);
    EXPECT_EQ(Music().volume, 0u);
    // Clamped to the control's range.
    m_player.SetVolume(150);
    EXPECT_EQ(Music().volume, 65535u);
    m_player.SetVolume(-5);
    EXPECT_EQ(Music().volume, 0u);

    // Closed, or without a control found, nothing is set.
    ASSERT_EQ(g_mixer.Close(), 1);
    EXPECT_EQ(g_mixer.SetVolume(100), 0);
    // This mixer never ran FindVolumeControl, so it has no control and SetVolume fails.
    CMixer fresh;
    ASSERT_EQ(fresh.Open(), 1);
    EXPECT_EQ(fresh.SetVolume(100), 0);
}

TEST_F(MusicPlayerTest, WithoutAVolumeControlEveryRequestFails)
{
    Music().volumeControls = 0;
    EXPECT_EQ(g_mixer.Open(), 1);
    EXPECT_EQ(g_mixer.FindVolumeControl(), 0);
    EXPECT_EQ(g_mixer.SetVolume(1000), 0);
    m_player.SetVolume(80);
    // GetVolume still reports the requested level, although no Volume call reached the device.
    EXPECT_EQ(m_player.GetVolume(), 80);
    for (const MusicCall& c : Music().Calls())
        EXPECT_NE(c.kind, MusicCall::Volume);
}

TEST_F(MusicPlayerTest, MciStringsFollowTheGrammar)
{
    using plat::MciSendString;
    // Keywords and the type are matched without regard to case, and the alias "tune" later matches
    // "TUNE" and "Tune".
    EXPECT_EQ(MciSendString("OPEN Ext.mid TYPE Sequencer ALIAS tune"), 0);
    // Only one sequencer may be open at a time.
    EXPECT_EQ(MciSendString("open Summer1.mid type sequencer alias MUSIC"), plat::kMciErrSequencerInUse);
    EXPECT_EQ(MciSendString("open Ext.mid alias TUNE"), plat::kMciErrDeviceOpen);
    EXPECT_EQ(MciSendString("play TUNE from 0 notify", &m_restarter), 0);
    EXPECT_EQ(MciSendString("play other"), plat::kMciErrInvalidDeviceName);
    EXPECT_EQ(MciSendString("play tune from 1500"), plat::kMciErrOutOfRange);
    EXPECT_EQ(MciSendString("play tune wait"), plat::kMciErrUnrecognizedKeyword);
    EXPECT_EQ(MciSendString("seek tune to start"), plat::kMciErrUnrecognizedCommand);
    EXPECT_EQ(MciSendString(""), plat::kMciErrUnrecognizedCommand);
    EXPECT_EQ(MciSendString("close Tune"), 0);
    // After the close no device id remains open, so the alias no longer resolves.
    EXPECT_EQ(plat::Mci().OpenDeviceId(), 0u);
    EXPECT_EQ(MciSendString("stop tune"), plat::kMciErrInvalidDeviceName);

    // Quotes let a file name contain a space; the device gets the name resolved against
    // RuntimeDir.
    EXPECT_EQ(MciSendString("open \"My Song.mid\" type sequencer alias MUSIC"), 0);
    EXPECT_EQ(Music().Calls().back().path, plat::RuntimeDir() + "/My Song.mid");
    EXPECT_EQ(MciSendString("close all"), 0);
    EXPECT_EQ(MciSendString("open Ext.mid type waveaudio alias MUSIC"), plat::kMciErrInvalidDeviceName);
    EXPECT_EQ(MciSendString("open"), plat::kMciErrMissingParameter);
    // An absolute path, no type and a lowercase alias are accepted as well.
    EXPECT_EQ(MciSendString("open " + plat::RuntimeDir() + "/Ext.mid alias x"), 0);
    EXPECT_EQ(MciSendString("close all"), 0);

    // Only standard MIDI files open.
    const std::string notMidi = plat::RuntimeDir() + "/Outer.mid";
    std::FILE* f = std::fopen(notMidi.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Writes a RIFF/WAVE header in place of MIDI data.
    std::fputs("RIFF....WAVEfmt ", f);
    std::fclose(f);
    EXPECT_EQ(MciSendString("open Outer.mid type sequencer alias MUSIC"), plat::kMciErrInvalidFile);
    std::remove(notMidi.c_str());
    // Even the rejected open ends with a Close call on the device.
    EXPECT_EQ(Music().Calls().back().kind, MusicCall::Close);
}
