#include <QAudioDevice>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "platform/module/module.h"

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

class QtWaveOutput : public WaveOutput {
public:
    void play(const QString& path, int lengthMs) override {
        // Owned by the application, so it goes before the audio system does.
        if (!m_effect) m_effect = new QSoundEffect(QCoreApplication::instance());
        m_effect->stop();
        m_effect->setSource(SoundUrl(path));
        m_effect->play();
        m_length = lengthMs;
        m_noDevice = NoAudioDevice();
        m_clock.start();
    }

    bool stopped() const override {
        if (!m_clock.isValid()) return true;
        if (m_effect && m_effect->status() == QSoundEffect::Error) return true;
        const qint64 t = m_clock.elapsed();
        if (t < m_length + kStartSlackMs) return false;
        return m_noDevice || !m_effect || !m_effect->isPlaying() || t >= m_length + kStuckMs;
    }

    bool playAndWait(const QString& path, int lengthMs) override {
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
        QTimer::singleShot(lengthMs + kStartSlackMs, &loop, [&] {
            if (noDevice || !effect.isPlaying()) loop.quit();
        });
        QTimer::singleShot(lengthMs + kStuckMs, &loop, &QEventLoop::quit);
        effect.setSource(SoundUrl(path));
        effect.play();
        if (effect.status() != QSoundEffect::Error) loop.exec();
        const bool ok = effect.status() != QSoundEffect::Error;
        effect.stop();
        return ok;
    }

private:
    QPointer<QSoundEffect> m_effect;
    QElapsedTimer m_clock;
    int m_length = 0;
    bool m_noDevice = false;
};

} // namespace

WaveOutput* ModuleWaveOutput() {
    static QtWaveOutput output;
    return &output;
}
