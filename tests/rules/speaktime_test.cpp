/*
 * Tests the spoken time. SpeakTime is expected to play the first clip at once and queue the rest
 * in sound_list. Each PlayNextSound call made while SoundPlayerStopped holds plays the next clip,
 * as the counter's timer would. The fixture points the install folder at a temporary copy of the
 * shipped wave files, so a test may delete a clip, and restores the folder afterwards. A last test
 * checks that every clip any minute of the day can need exists as a wave file.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "rules/speaktime.h"
#include "support/fakedevices.h"
#include "support/harness.h"

namespace {

// From the source folder Qt's test library names: __FILE__ is relative where the compiler cache rewrites paths.
QDir ShippedSounds() {
    // QT_TESTCASE_SOURCEDIR is a string literal joined to the relative part, so the path is fixed
    // when the test is built.
    return QDir(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/sound"));
}

// The sounds are installed with the program, in a copy that a test may take a clip from; the home folder has
// none.
class SpeakTimeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The real install folder is kept here and restored in TearDown, so later tests see it
        // again.
        m_shipped = installDir();
        setInstallDir(m_install.path());
        QDir(m_install.path()).mkdir("sound");
        // Only the *.wav files are copied, and each copy must succeed.
        for (const QString& name : ShippedSounds().entryList({"*.wav"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(ShippedSounds().filePath(name), installed(name)));
    }
    void TearDown() override {
        setInstallDir(m_shipped);
        AppTest::TearDown();
    }
    QString installed(const QString& name) const { return m_install.path() + "/sound/" + name; }
    QTemporaryDir m_install;
    QString m_shipped;

    // Sets the test clock to a fixed date at the given hour and minute.
    void at(int h, int m) { SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(h, m))); }
    // What the counter's timer would play from now on, one clip per tick.
    void runTicks(int ticks = 10) {
        for (int i = 0; i < ticks; ++i) {
            // finish() ends the clip the fake device is playing, so the stopped check passes and
            // the next clip starts.
            sound.finish();
            if (SoundPlayerStopped()) PlayNextSound();
        }
    }
};

TEST_F(SpeakTimeTest, WorkedTimesAreSpokenClipByClip) {
    // Minutes are split into tens and units, so 59 is spoken as 50.wav then 9.wav. A single-digit
    // minute gets 0.wav before it, as in 08:05. A whole hour ends after POINT.wav with no min.wav.
    const struct {
        int h, m;
        QStringList clips;
    } cases[] = {
        {8, 5, {"TIMENOW.wav", "am.wav", "8.wav", "POINT.wav", "0.wav", "5.wav", "min.wav"}},
        {14, 30, {"TIMENOW.wav", "pm.wav", "t2.wav", "POINT.wav", "30.wav", "min.wav"}},
        {0, 0, {"TIMENOW.wav", "t0.wav", "0.wav", "POINT.wav"}},
        {12, 0, {"TIMENOW.wav", "am.wav", "12.wav", "POINT.wav"}},
        {20, 10, {"TIMENOW.wav", "em.wav", "8.wav", "POINT.wav", "10.wav", "min.wav"}},
        {2, 2, {"TIMENOW.wav", "t0.wav", "t2.wav", "POINT.wav", "0.wav", "2.wav", "min.wav"}},
        {23, 59, {"TIMENOW.wav", "em.wav", "11.wav", "POINT.wav", "50.wav", "9.wav", "min.wav"}},
        {19, 41, {"TIMENOW.wav", "pm.wav", "7.wav", "POINT.wav", "40.wav", "1.wav", "min.wav"}},
        {6, 15, {"TIMENOW.wav", "t0.wav", "6.wav", "POINT.wav", "10.wav", "5.wav", "min.wav"}},
    };
    for (const auto& c : cases) {
        sound.played.clear();
        sound.pausedMs = 0;
        at(c.h, c.m);
        SpeakTime();
        EXPECT_EQ(sound.playedNames(), QStringList{"TIMENOW.wav"});
        EXPECT_EQ(sound_list[0], installed("TIMENOW.wav"));
        runTicks();
        EXPECT_EQ(sound.playedNames(), c.clips) << c.h << ":" << c.m;
        // One 300 ms pause falls between each pair of clips, so seven clips give 1800.
        EXPECT_EQ(sound.pausedMs, 300 * int(c.clips.size() - 1));
        // After the last clip, sound_pos points at an empty entry, which ends the queue.
        EXPECT_TRUE(sound_list[size_t(sound_pos)].isEmpty());
    }
    EXPECT_TRUE(msgs.entries.isEmpty());
}

TEST_F(SpeakTimeTest, TheTimerWaitsWhileAClipPlays) {
    at(14, 30);
    SpeakTime();
    // Without finish() the first clip is still playing, so three polls start nothing more.
    for (int i = 0; i < 3; ++i)
        if (SoundPlayerStopped()) PlayNextSound();
    EXPECT_EQ(sound.playedNames(), QStringList{"TIMENOW.wav"});
    runTicks(1);
    EXPECT_EQ(sound.playedNames(), (QStringList{"TIMENOW.wav", "pm.wav"}));
}

TEST_F(SpeakTimeTest, TheChimeBreaksIntoAnAnnouncement) {
    at(14, 30);
    SpeakTime();
    runTicks(2);
    // The chime comes after two ticks: the expected list ends with msg.wav, the rest of the
    // announcement is not played, and sound_pos is left at 1.
    PlayReminderSound();
    runTicks();
    EXPECT_EQ(sound.playedNames(), (QStringList{"TIMENOW.wav", "pm.wav", "t2.wav", "msg.wav"}));
    EXPECT_EQ(sound_pos, 1);
}

TEST_F(SpeakTimeTest, AMissingClipIsSkippedAndReportedOnce) {
    // With pm.wav deleted, each round skips that clip and plays the rest in order.
    ASSERT_TRUE(QFile::remove(installed("pm.wav")));
    at(14, 30);
    for (int round = 0; round < 2; ++round) {
        sound.played.clear();
        SpeakTime();
        runTicks();
        EXPECT_EQ(sound.playedNames(),
                  (QStringList{"TIMENOW.wav", "t2.wav", "POINT.wav", "30.wav", "min.wav"}));
    }
    // Two rounds produce only one message, which names the missing file.
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_TRUE(msgs.last().contains("pm.wav"));

    ASSERT_TRUE(QFile::remove(installed("msg.wav")));
    PlayReminderSound();
    runTicks();
    // A missing msg.wav adds a message of its own.
    EXPECT_EQ(msgs.entries.size(), 2);
}

TEST(SoundFiles, EveryClipTheClockCanNeedIsShippedAsWave) {
    QStringList needed{"msg.wav"};
    for (int h = 0; h < 24; ++h)
        for (int m = 0; m < 60; ++m)
            needed += TimeAnnouncement(h, m);
    needed.removeDuplicates();
    // All 24 × 60 announcements plus msg.wav use 26 distinct clips.
    EXPECT_EQ(needed.size(), 26);
    for (const QString& name : needed)
        EXPECT_TRUE(IsWaveFile(ShippedSounds().filePath(name))) << name.toStdString();
}

} // namespace
