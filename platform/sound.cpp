/*
 * Plays wave files through the devices module and measures their playing time from the RIFF
 * chunks. TheSoundPlayer returns the player given to SetSoundPlayer, else a function-local
 * ModuleSoundPlayer. Before asking the module, that player measures each file, so a file that is
 * not a PCM wave is refused at this point. The measured milliseconds are then passed along with
 * the path.
 */
#include "platform/sound.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include "platform/devicemodule.h"

namespace {

// Measures the file here and plays it through the devices module, loaded with the first clip.
class ModuleSoundPlayer : public SoundPlayer {
public:
    bool play(const QString& path) override {
        const int length = WaveDurationMs(path);
        if (length < 0) return false;
        const DeviceModule* devices = Devices();
        if (!devices) return false;
        devices->waveOutput()->play(path, length);
        m_started = true;
        return true;
    }

    // Until a play has started, this is true without asking the module.
    bool stopped() const override { return !m_started || Devices()->waveOutput()->stopped(); }

    bool playAndWait(const QString& path) override {
        const int length = WaveDurationMs(path);
        if (length < 0) return false;
        const DeviceModule* devices = Devices();
        return devices && devices->waveOutput()->playAndWait(path, length);
    }

    void pause(int ms) override { QThread::msleep(ulong(ms)); }

private:
    bool m_started = false;
};

SoundPlayer* g_player = nullptr;

} // namespace

SoundPlayer& TheSoundPlayer() {
    static ModuleSoundPlayer player;
    return g_player ? *g_player : player;
}

void SetSoundPlayer(SoundPlayer* player) {
    g_player = player;
}

int WaveDurationMs(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray head = f.read(12);
    // The file must start with a 12-byte header: "RIFF", a size that is not checked, then "WAVE".
    if (head.size() != 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE") return -1;
    quint32 byteRate = 0;
    for (;;) {
        const QByteArray chunk = f.read(8);
        if (chunk.size() != 8) return -1;
        // Each chunk header is a 4-byte id followed by the little-endian 32-bit size of its body.
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            if (size < 16) return -1;
            const QByteArray fmt = f.read(size);
            if (fmt.size() < 16 || qFromLittleEndian<quint16>(fmt.constData()) != 1) return -1; // PCM only
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            // Chunk bodies are padded to an even length, so an odd-sized format chunk is followed
            // by one pad byte.
            if (size % 2) f.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0) return -1;
            // For example, a data chunk of 176400 bytes at a byte rate of 88200 gives 2000 ms. The
            // qint64 keeps size × 1000 from overflowing, and a data chunk met before any format
            // chunk gives -1.
            return int(qint64(size) * 1000 / byteRate);
        } else if (!f.seek(f.pos() + size + (size % 2))) {
            return -1;
        }
    }
}
