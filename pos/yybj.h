#pragma once

#include <QString>

// The counter's voice announcer: after a checkout it speaks the amount received and the change in yuan, from
// the clips built into the program (":/voice/"), female under the plain word ("SN"), male under "M" + word.
// Announcements play one after another on one worker thread that lives from the first announcement to the
// end of the program; each carries its own amounts.
class TYyBJ {
public:
    // Starts the announcement of a checkout and returns at once. It speaks after every announcement started
    // before it, and only when config.ini exists and [SALE] YUNYIN is on; voice and decimals are read from
    // [SALE] YUNYINNAN, YUNYINNV and YUNYINWEISHU when it starts speaking.
    static void Announce(double received, double change);
    // Waits until every announcement started has ended; false on time-out.
    static bool WaitUntilQuiet(int timeoutMs);

    // Plays a clip to its end; a missing clip or a failing sound device is skipped.
    static void PlayWave(const QString& clip);
    // The word's clip in the voice: the word itself for "女", "m" + word for any other voice.
    static void PlayWord(const QString& word, const QString& voice);
    // x × 10^n rounded half up in single precision, divided back, in general number text ("8", "12.34").
    static QString RoundToDigits(int n, float x);
    // Speaks x as an amount in yuan with n decimals: 105 is one bai ling five yuan zhen.
    static void SpeakNumber(int n, const QString& voice, float x);
};
