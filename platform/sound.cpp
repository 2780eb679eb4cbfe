#include "platform/sound.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace {

// Without an audio device the sound effect reports "playing" for ever, so the end of a clip is also taken
// from its length: with a little time for the device to start, and a limit for a device that never ends.
constexpr int kStartSlackMs = 150;
constexpr int kStuckMs = 2000;

// Clips built into the program are resource paths (":/voice/…").
QUrl SoundUrl(const QString& path) {
    return path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + path) : QUrl::fromLocalFile(path);
}

bool NoAudioDevice() {
    return QMediaDevices::audioOutputs().isEmpty();
}

class QtSoundPlayer : public SoundPlayer {
public:
    bool play(const QString& path) override {
        const int length = WaveDurationMs(path);
        if (length < 0) return false;
        // Owned by the application, so it goes before the audio system does.
        if (!m_effect) m_effect = new QSoundEffect(QCoreApplication::instance());
        m_effect->stop();
        m_effect->setSource(SoundUrl(path));
        m_effect->play();
        m_length = length;
        m_noDevice = NoAudioDevice();
        m_clock.start();
        return true;
    }

    bool stopped() const override {
        if (!m_clock.isValid()) return true;
        if (m_effect && m_effect->status() == QSoundEffect::Error) return true;
        const qint64 t = m_clock.elapsed();
        if (t < m_length + kStartSlackMs) return false;
        return m_noDevice || !m_effect || !m_effect->isPlaying() || t >= m_length + kStuckMs;
    }

    bool playAndWait(const QString& path) override {
        const int length = WaveDurationMs(path);
        if (length < 0) return false;
        QSoundEffect effect;
        QEventLoop loop;
        bool started = false;
        QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
            if (effect.isPlaying())
                started = true;
            else if (started)
                loop.quit();
        });
        QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
            if (effect.status() == QSoundEffect::Error) loop.quit();
        });
        const bool noDevice = NoAudioDevice();
        QTimer::singleShot(length + kStartSlackMs, &loop, [&] {
            if (noDevice || !effect.isPlaying()) loop.quit();
        });
        QTimer::singleShot(length + kStuckMs, &loop, &QEventLoop::quit);
        effect.setSource(SoundUrl(path));
        effect.play();
        if (effect.status() != QSoundEffect::Error) loop.exec();
        const bool ok = effect.status() != QSoundEffect::Error;
        effect.stop();
        return ok;
    }

    void pause(int ms) override { QThread::msleep(ulong(ms)); }

private:
    QPointer<QSoundEffect> m_effect;
    QElapsedTimer m_clock;
    int m_length = 0;
    bool m_noDevice = false;
};

QtSoundPlayer* RealPlayer() {
    static QtSoundPlayer player;
    return &player;
}

SoundPlayer* g_player = nullptr;

} // namespace

SoundPlayer& TheSoundPlayer() {
    return g_player ? *g_player : *RealPlayer();
}

void SetSoundPlayer(SoundPlayer* player) {
    g_player = player;
}

int WaveDurationMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(12);
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 byteRate = 0;
    for (;;) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() != 8) return -1;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            if (size < 16) return -1;
            const QByteArray fmt = f.read(size);
            if (fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1) return -1; // PCM only
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (size % 2) f.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0) return -1;
            return int(qint64(size) * 1000 / byteRate);
        } else if (!f.seek(f.pos() + size + (size % 2))) {
            return -1;
        }
    }
}
