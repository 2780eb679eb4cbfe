/*
 * Plays the spoken clock. SpeakTime resolves the time's clip names to shipped files in sound_list
 * and plays slot 0. PlayNextSound then plays each next slot until an empty one, and
 * PlayReminderSound reuses the playlist for one chime.
 */
#include "rules/speaktime.h"

#include <QDir>
#include <QSet>
#include <QStringList>

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace {

constexpr int kGapMs = 300;

QString SoundFile(const QString& name) { return FindShippedFile(QStringLiteral("sound/") + name).path; }

// Plays slot `slot`. A file that cannot be played is skipped, and reported once per program run rather than
// at every tick of the counter's timer.
bool PlaySlot(int slot) {
    const QString path = sound_list[size_t(slot)];
    if (TheSoundPlayer().play(path)) return true;
    // Static for the program run and keyed by path, so each unplayable file is reported once.
    static QSet<QString> reported;
    if (!reported.contains(path)) {
        reported.insert(path);
        Msg().showMessage(QStringLiteral("无法播放声音文件: ") + QDir::toNativeSeparators(path));
    }
    return false;
}

} // namespace

QStringList TimeAnnouncement(int hour, int minute) {
    QStringList clips{QStringLiteral("TIMENOW.wav")};
    // Hours 0 to 6 take t0, 7 to 12 am, 13 to 19 pm, and 20 onward em.
    if (hour <= 6)
        clips << QStringLiteral("t0.wav");
    else if (hour <= 12)
        clips << QStringLiteral("am.wav");
    else if (hour <= 19)
        clips << QStringLiteral("pm.wav");
    else
        clips << QStringLiteral("em.wav");
    // 15:47 gives TIMENOW, pm, 3, POINT, 40, 7, min: seven clips for slots 0 to 6. Hour 2 uses
    // t2.wav.
    const int h = hour >= 13 ? hour - 12 : hour;
    clips << (h == 2 ? QStringLiteral("t2.wav") : QString::number(h) + QStringLiteral(".wav"));
    clips << QStringLiteral("POINT.wav");
    if (minute > 0) {
        // Minute 0 adds no minute clips; minute 30 adds 30.wav and min.wav.
        clips << QString::number(minute / 10 * 10) + QStringLiteral(".wav");
        if (minute % 10 == 0) {
            clips << QStringLiteral("min.wav");
        } else {
            clips << QString::number(minute % 10) + QStringLiteral(".wav") << QStringLiteral("min.wav");
        }
    }
    return clips;
}

void SpeakTime() {
    for (int i = 0; i <= 6; ++i)
        sound_list[size_t(i)].clear();
    const QTime now = Now().time();
    const QStringList clips = TimeAnnouncement(now.hour(), now.minute());
    for (int i = 0; i < clips.size(); ++i)
        sound_list[size_t(i)] = SoundFile(clips[i]);
    sound_pos = 1;
    PlaySlot(0);
}

void PlayNextSound() {
    if (sound_pos < 0 || sound_pos >= int(sound_list.size()) || sound_list[size_t(sound_pos)].isEmpty())
        return;
    const int slot = sound_pos++;
    // A slot that fails to play still advances, without the gap.
    if (PlaySlot(slot)) TheSoundPlayer().pause(kGapMs);
}

void PlayReminderSound() {
    // Clearing slot 1 is what ends a running announcement: PlayNextSound stops there even if slots
    // 3 to 6 still hold older paths.
    for (int i = 0; i <= 2; ++i)
        sound_list[size_t(i)].clear();
    sound_list[0] = SoundFile(QStringLiteral("msg.wav"));
    sound_pos = 1;
    PlaySlot(0);
}

bool SoundPlayerStopped() {
    return TheSoundPlayer().stopped();
}
