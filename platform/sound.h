#pragma once

#include <QString>

// Wave playback of a file, or of a clip built into the program (":/…"). Tests install a recording fake.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the file and returns while it plays (user-interface thread); false when the file is missing or
    // is no wave file. Starting a file stops the one before.
    virtual bool play(const QString& path) = 0;
    // True once the last file started has played to its end.
    virtual bool stopped() const = 0;
    // Plays the file to its end before returning; any thread. False when it cannot be played.
    virtual bool playAndWait(const QString& path) = 0;
    // Blocks the calling thread, e.g. for the gap between two clips.
    virtual void pause(int ms) = 0;
};

SoundPlayer& TheSoundPlayer();
void SetSoundPlayer(SoundPlayer* player); // tests; nullptr restores the real player

// The playing time of a PCM wave file in milliseconds; -1 when the file is missing or no wave file.
int WaveDurationMs(const QString& path);
inline bool IsWaveFile(const QString& path) {
    return WaveDurationMs(path) >= 0;
}
