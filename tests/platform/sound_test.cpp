#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/sound.h"

namespace {

// From the source folder Qt's test library names: __FILE__ is relative where the compiler cache rewrites paths.
QString ShippedSound(const QString& name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/../resources/sound/") + name;
}

TEST(WavePlayback, OnlyWaveFilesArePlayed) {
    QTemporaryDir dir;
    const QString text = dir.filePath("not.wav");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("RIFF....JUNKdata");
    f.close();
    EXPECT_TRUE(IsWaveFile(ShippedSound("msg.wav")));
    EXPECT_FALSE(IsWaveFile(text));
    EXPECT_FALSE(IsWaveFile(dir.filePath("missing.wav")));

    SoundPlayer& player = TheSoundPlayer();
    EXPECT_FALSE(player.play(dir.filePath("missing.wav")));
    EXPECT_FALSE(player.play(text));
    EXPECT_TRUE(player.stopped());
    EXPECT_FALSE(player.playAndWait(text));
}

// With or without an audio device, a clip ends after its length, so a playlist moves on.
TEST(WavePlayback, AClipStopsAfterItsLength) {
    const QString chime = ShippedSound("msg.wav");
    EXPECT_EQ(WaveDurationMs(chime), 700);
    SoundPlayer& player = TheSoundPlayer();
    ASSERT_TRUE(player.play(chime));
    EXPECT_FALSE(player.stopped());
    for (int i = 0; i < 50 && !player.stopped(); ++i)
        QTest::qWait(100);
    EXPECT_TRUE(player.stopped());

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(player.playAndWait(chime));
    EXPECT_GE(clock.elapsed(), 300);
}

} // namespace
