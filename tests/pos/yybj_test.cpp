/*
 * Checks what the checkout announcer speaks, clip by clip, by reading the clip paths the harness's
 * recording player `sound` collects. Single amounts go through `SpeakNumber`. Whole checkouts go
 * through `Announce`, which the tests follow with `WaitUntilQuiet` because the speaking happens
 * off the calling thread. The config's SALE section decides whether anything is spoken, which
 * voice is used and how many decimal places are spoken. A gated player shows that queued checkouts
 * keep their order and amounts, and the last two tests check the built-in clips and the real
 * player.
 */
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <gtest/gtest.h>
#include <memory>

#include "platform/sound.h"
#include "pos/yybj.h"
#include "support/harness.h"

namespace {

// Clip names as played, from the words.
QStringList Clips(const QString& words, const QString& prefix = {}) {
    // Example: Clips("one shi", "M") gives MONE.wav and MSHI.wav, with the prefix joined directly
    // to the upper-cased word.
    QStringList clips;
    for (const QString& w : words.split(' ', Qt::SkipEmptyParts))
        clips << prefix + w.toUpper() + ".wav";
    return clips;
}

class YyBJTest : public AppTest {
protected:
    // Keeps only file names, so the directory the clips are resolved from does not affect the
    // comparison.
    QStringList played() const {
        QStringList names;
        for (const QString& p : sound.playedAndWaited)
            names << QFileInfo(p).fileName();
        return names;
    }
    void announce(double received, double change) {
        // Clearing first keeps clips from an earlier announce in the same test out of this list.
        // The five-second limit is an assertion, so a stuck announcer fails instead of leaving a
        // partial list to compare.
        sound.playedAndWaited.clear();
        TYyBJ::Announce(received, change);
        ASSERT_TRUE(TYyBJ::WaitUntilQuiet(5000));
    }
};

TEST_F(YyBJTest, AmountsAreSpokenWordByWord) {
    const struct {
        // Decimal places: 7.96 at one place is spoken as eight yuan zhen and 12.5 at none as one
        // shi three yuan zhen, so the amount is rounded to n places before it becomes words.
        int n;
        float x;
        QString words;
    } cases[] = {
        {1, 7.5f, "seven yuan five jiao"},
        {2, 12.34f, "one shi two yuan three jiao four fen"},
        {1, 20, "two shi yuan zhen"},
        {1, 105, "one bai ling five yuan zhen"},
        {1, 1010, "one qian ling one shi yuan zhen"},
        {1, 100, "one bai yuan zhen"},
        {1, 1200000, "one bai two shi wan yuan zhen"},
        {1, 0.5f, "yuan five jiao"},
        {1, 0, "yuan zhen"},
        {1, 10.5f, "one shi yuan five jiao"},
        {2, 20.05f, "two shi yuan ling jiao five fen"},
        {1, 7.96f, "eight yuan zhen"},
        {0, 12.5f, "one shi three yuan zhen"},
        {1, -3.5f, "fu three yuan five jiao"},
        {1, 300000, "three shi wan yuan zhen"},
        {1, 12345678, "one two bai three shi four wan five qian six bai seven shi eight yuan zhen"},
    };
    for (const auto& c : cases) {
        sound.playedAndWaited.clear();
        // The 女 voice uses unprefixed clips; the 男 voice below adds M to every clip name.
        TYyBJ::SpeakNumber(c.n, "女", c.x);
        EXPECT_EQ(played(), Clips(c.words)) << c.x;
    }
    sound.playedAndWaited.clear();
    TYyBJ::SpeakNumber(1, "男", 7.5f);
    EXPECT_EQ(played(), Clips("seven yuan five jiao", "M"));
}

TEST_F(YyBJTest, ACheckoutSpeaksReceivedAndChangeInTheChosenVoice) {
    const struct {
        QString config;
        QStringList clips;
    } cases[] = {
        {"[SALE]\nYUNYIN=1", Clips("sn two shi yuan zhen zn two yuan five jiao")},
        {"[SALE]\nYUNYINNAN=1\nYUNYINNV=0", Clips("sn two shi yuan zhen zn two yuan five jiao", "M")},
        {"[SALE]\nYUNYINNAN=0\nYUNYINNV=0", Clips("sn two shi yuan zhen zn two yuan five jiao", "M")},
        {"[SALE]\nYUNYINWEISHU=0", Clips("sn two shi yuan zhen zn three yuan zhen")},
        {"[SALE]\nYUNYINWEISHU=2", Clips("sn two shi yuan zhen zn two yuan five jiao")},
    };
    // Both voice keys at 0 still give the M clips, as YUNYINNAN=1 does. YUNYINWEISHU=0 rounds the
    // change 2.5 to three yuan zhen, while 2 places speak two yuan five jiao with no clip for the
    // zero fen.
    for (const auto& c : cases) {
        writeConfig(c.config);
        // Reset each round so the check below sees only the 300 ms of this one announce.
        sound.pausedMs = 0;
        announce(20, 2.5);
        EXPECT_EQ(played(), c.clips) << c.config.toStdString();
        EXPECT_EQ(sound.pausedMs, 300) << c.config.toStdString();
    }
}

TEST_F(YyBJTest, NothingIsSpokenWithoutConfigFileWithVoiceOffOrWithBadDecimals) {
    // No config has been written yet here, so this covers a missing file.
    announce(20, 2.5);
    EXPECT_TRUE(played().isEmpty());
    for (const QString config : {"[SALE]\nYUNYIN=0", "[SALE]\nYUNYINWEISHU=x"}) {
        writeConfig(config);
        announce(20, 2.5);
        EXPECT_TRUE(played().isEmpty()) << config.toStdString();
    }
    // The same call after a valid config does speak, showing the empty lists above come from the
    // settings and not from the call.
    writeConfig("[SALE]\nYUNYIN=1");
    announce(20, 2.5);
    EXPECT_FALSE(played().isEmpty());
}

// Holds every clip until the test lets it play, and records from the announcer's thread.
class GatedSound : public SoundPlayer {
public:
    // Registering here and clearing in the destructor bind the gated player to this object's scope
    // in the test.
    GatedSound() { SetSoundPlayer(this); }
    ~GatedSound() override { SetSoundPlayer(nullptr); }
    bool play(const QString&) override { return false; }
    bool stopped() const override { return true; }
    // Runs on the announcer's thread and blocks until open is called. The wait releases the mutex,
    // so open can take it and wake all waiters.
    bool playAndWait(const QString& path) override {
        QMutexLocker lock(&m_mutex);
        while (!m_open)
            m_opened.wait(&m_mutex);
        m_played << QFileInfo(path).fileName();
        return true;
    }
    void pause(int) override {}
    void open() {
        QMutexLocker lock(&m_mutex);
        m_open = true;
        m_opened.wakeAll();
    }
    // Returns a copy under the lock because the announcer's thread may still be appending.
    QStringList played() {
        QMutexLocker lock(&m_mutex);
        return m_played;
    }

private:
    QMutex m_mutex;
    QWaitCondition m_opened;
    bool m_open = false;
    QStringList m_played;
};

TEST_F(YyBJTest, TwoCheckoutsAnnounceInTurnWithTheirOwnAmounts) {
    writeConfig("[SALE]\nYUNYIN=1");
    GatedSound gated;
    // Neither call waits for the speaking, which cannot begin before the gate opens.
    TYyBJ::Announce(7.5, 0);
    TYyBJ::Announce(105, 5);
    // False as expected: the first clip is held at the gate, so the announcer cannot go quiet
    // within 50 ms.
    EXPECT_FALSE(TYyBJ::WaitUntilQuiet(50));
    gated.open();
    ASSERT_TRUE(TYyBJ::WaitUntilQuiet(5000));
    // Both checkouts come out whole and in call order; a change of 0 is spoken as yuan zhen.
    EXPECT_EQ(gated.played(), Clips("sn seven yuan five jiao zn yuan zhen "
                                    "sn one bai ling five yuan zhen zn five yuan zhen"));
}

TEST(VoiceClips, EveryWordIsBuiltInForBothVoices) {
    const QStringList words = Clips("sn zn fu one two three four five six seven eight nine "
                                    "ling shi bai qian wan yuan jiao fen zhen");
    // A duration above 100 ms shows each word's clip is in the resources and reads as a wave file,
    // in both the plain and the M voice.
    for (const QString& clip : words)
        for (const QString prefix : {"", "M"})
            EXPECT_GT(WaveDurationMs(":/voice/" + prefix + clip), 100) << (prefix + clip).toStdString();
}

// The real player, as the announcer's thread uses it.
TEST(VoiceClips, ABuiltInClipPlaysOnAThreadOfItsOwn) {
    bool played = false;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { played = TheSoundPlayer().playAndWait(":/voice/SN.wav"); }));
    thread->start();
    // The ten-second limit keeps a hung player from stalling the suite, and played is read only
    // after the thread has finished.
    ASSERT_TRUE(thread->wait(10000));
    EXPECT_TRUE(played);
}

} // namespace
