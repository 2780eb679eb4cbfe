/*
 * Speaks a checkout's amount received and change, one announcement after another, on a single
 * background thread. Announce queues the amounts with the path of config.ini, and the worker pops
 * them in order. Speak reads the [SALE] switches, then plays the received word, the amount, the
 * change word and the amount as clips, with NumberWords turning each amount into word clips. The
 * worker is created on the first announcement and stopped by a post routine when the application
 * object is destroyed. g_stopping, shared with PlayWave, drops the queue and ends the current
 * announcement after its current clip.
 */
#include "pos/yybj.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>
#include <atomic>
#include <cmath>
#include <deque>

#include "platform/format.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/sound.h"

namespace {

constexpr int kGapMs = 100;

// Set at program end: the clip playing ends the announcement, the rest is dropped.
std::atomic<bool> g_stopping{false};

// The amounts are kept as float, so NumberWords and RoundToDigits work in single precision;
// configFile is only read when the worker reaches the announcement.
struct Announcement {
    float received = 0;
    float change = 0;
    QString configFile;
};

void Speak(const Announcement& a) {
    const IniFile ini(a.configFile);
    const QString sale = QStringLiteral("SALE");
    // Nothing is spoken without config.ini or with YUNYIN off; a missing YUNYIN counts as on.
    if (!ini.exists() || !ini.readBool(sale, QStringLiteral("YUNYIN"), true)) return;
    QString voice;
    // Both keys default to on and YUNYINNV is read last, so with neither present the voice is 女;
    // with both off the voice stays empty and PlayWord picks the m clips.
    if (ini.readBool(sale, QStringLiteral("YUNYINNAN"), true)) voice = QStringLiteral("男");
    if (ini.readBool(sale, QStringLiteral("YUNYINNV"), true)) voice = QStringLiteral("女");
    const QString digits = ini.readString(sale, QStringLiteral("YUNYINWEISHU"));
    int n = 1;
    // A missing or empty YUNYINWEISHU means one decimal, while text that is not a whole number
    // silences the whole announcement.
    if (!digits.isEmpty()) {
        bool ok = false;
        n = digits.trimmed().toInt(&ok);
        if (!ok) return;
    }
    SoundPlayer& player = TheSoundPlayer();
    TYyBJ::PlayWord(QStringLiteral("sn"), voice);
    player.pause(kGapMs);
    TYyBJ::SpeakNumber(n, voice, a.received);
    player.pause(kGapMs);
    TYyBJ::PlayWord(QStringLiteral("zn"), voice);
    player.pause(kGapMs);
    TYyBJ::SpeakNumber(n, voice, a.change);
}

// One worker speaks the announcements in the order they were started.
class Worker {
public:
    // g_stopping is checked under the lock, so once stopAtExit has run nothing is queued and no
    // new thread is started; the post routine is registered once, together with the thread.
    void add(const Announcement& a) {
        QMutexLocker lock(&m_mutex);
        if (g_stopping) return;
        if (!m_thread) {
            m_thread = QThread::create([this] { run(); });
            m_thread->start();
            qAddPostRoutine(&Worker::stopAtExit);
        }
        m_queue.push_back(a);
        m_wake.wakeAll();
    }

    // m_quiet is signalled by run when the queue has drained after an announcement, and by
    // stopAtExit; a negative timeout makes the QDeadlineTimer never expire.
    bool waitUntilQuiet(int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        QMutexLocker lock(&m_mutex);
        while (m_busy || !m_queue.empty())
            if (!m_quiet.wait(&m_mutex, deadline)) return false;
        return true;
    }

    static Worker& instance() {
        static Worker worker;
        return worker;
    }

private:
    // m_busy is set before the lock is released, so waitUntilQuiet cannot see an empty queue while
    // an announcement is still being spoken.
    void run() {
        for (;;) {
            Announcement a;
            {
                QMutexLocker lock(&m_mutex);
                while (m_queue.empty() && !g_stopping)
                    m_wake.wait(&m_mutex);
                if (g_stopping) return;
                a = m_queue.front();
                m_queue.pop_front();
                m_busy = true;
            }
            try {
                Speak(a);
            } catch (...) {
                // An announcement never disturbs the counter; whatever failed is simply not spoken.
            }
            QMutexLocker lock(&m_mutex);
            m_busy = false;
            if (m_queue.empty()) m_quiet.wakeAll();
        }
    }

    // Before the application object goes, while the sound system still works.
    static void stopAtExit() {
        Worker& w = instance();
        {
            // g_stopping is set under the mutex so run cannot miss the wake between its check and
            // its wait; PlayWave checks it before each clip, so the wait below returns after the
            // clip that is playing.
            QMutexLocker lock(&w.m_mutex);
            g_stopping = true;
            w.m_queue.clear();
            w.m_wake.wakeAll();
        }
        // m_thread is not null here, because the post routine is registered only after the thread
        // is created.
        w.m_thread->wait();
        delete w.m_thread;
        w.m_thread = nullptr;
        // Releases any waitUntilQuiet caller, which then returns true.
        QMutexLocker lock(&w.m_mutex);
        w.m_busy = false;
        w.m_quiet.wakeAll();
    }

    QMutex m_mutex;
    QWaitCondition m_wake, m_quiet;
    std::deque<Announcement> m_queue;
    bool m_busy = false;
    QThread* m_thread = nullptr;
};

const char* const kDigitWords[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The words of an amount: digits with their place words, "yuan" for the point, "jiao" and "fen" after the
// decimals, "yuan zhen" after a whole amount.
QStringList NumberWords(int n, float x) {
    QStringList words;
    // A negative amount is spoken as fu followed by its absolute value.
    if (x < 0) {
        words << QStringLiteral("fu");
        x = -x;
    }
    const QString general = GeneralNumber(x);
    // Only an amount with a point is rounded to n decimals; a whole amount keeps its digits and
    // ends in yuan zhen.
    const QString s = general.contains(QLatin1Char('.')) ? TYyBJ::RoundToDigits(n, x) : general;
    const int p = int(s.indexOf(QLatin1Char('.'))) + 1; // 0: no point
    const int length = int(s.size());
    const auto at = [&](int i) { return i >= 1 && i <= length ? s[i - 1] : QChar(); };
    for (int i = 1; i <= length; ++i) {
        const QChar ch = at(i);
        const QChar next = at(i + 1);
        // A leading zero is dropped, so 0.5 with one decimal reads yuan five jiao.
        if (i == 1 && ch == QLatin1Char('0')) continue;
        if (ch == QLatin1Char('.')) {
            words << QStringLiteral("yuan");
        } else if (ch == QLatin1Char('0')) {
            if (next == QLatin1Char('0')) continue;
            if (i < length && next != QLatin1Char('.')) words << QStringLiteral("ling");
        } else if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) {
            words << QLatin1String(kDigitWords[ch.unicode() - '1']);
            // k is the digit's place, 1 for units: counted back from the point, 0 after the point,
            // or counted from the end when there is no point. For 12.34 with n 2, p is 3, the 1
            // gets k 2 and the 2 gets k 1, giving one shi two yuan three jiao four fen.
            const int k = p > 0 ? (i < p ? p - i : 0) : length - i + 1;
            switch (k) {
            case 2:
                words << QStringLiteral("shi");
                break;
            case 3:
                words << QStringLiteral("bai");
                break;
            case 4:
                words << QStringLiteral("qian");
                break;
            case 5:
                words << QStringLiteral("wan");
                break;
            // For 100000 the 1 has k 6 with a zero after it, giving one shi wan; 1200000 gives one
            // bai two shi wan, with wan following the last non-zero digit of the group.
            case 6:
                words << QStringLiteral("shi");
                if (next == QLatin1Char('0')) words << QStringLiteral("wan");
                break;
            case 7:
                words << QStringLiteral("bai");
                if (next == QLatin1Char('0') && at(i + 2) == QLatin1Char('0')) words << QStringLiteral("wan");
                break;
            default:
                break;
            }
        }
        if (p > 0 && i == p + 1) words << QStringLiteral("jiao");
        if (p > 0 && i == p + 2) words << QStringLiteral("fen");
    }
    if (p == 0) words << QStringLiteral("yuan") << QStringLiteral("zhen");
    return words;
}

} // namespace

void TYyBJ::Announce(double received, double change) {
    // The path of config.ini is fixed now, but its settings are read only when the worker speaks.
    Worker::instance().add({float(received), float(change), programFile(QStringLiteral("config.ini"))});
}

bool TYyBJ::WaitUntilQuiet(int timeoutMs) {
    return Worker::instance().waitUntilQuiet(timeoutMs);
}

void TYyBJ::PlayWave(const QString& clip) {
    if (g_stopping) return;
    // The clip name is upper-cased, so the word msn plays :/voice/MSN.wav.
    TheSoundPlayer().playAndWait(QStringLiteral(":/voice/") + clip.toUpper() + QStringLiteral(".wav"));
}

void TYyBJ::PlayWord(const QString& word, const QString& voice) {
    PlayWave(voice == QStringLiteral("女") ? word : QStringLiteral("m") + word);
}

QString TYyBJ::RoundToDigits(int n, float x) {
    // Rounds half up by adding 0.5 before truncating; NumberWords passes only non-negative x. With
    // n 1 and x 12.34, 123.4 plus 0.5 truncates to 123, giving 12.3.
    const float m = std::pow(10.0f, float(n));
    float t = x * m;
    t = std::trunc(t + 0.5f);
    return GeneralNumber(double(t) / double(m));
}

void TYyBJ::SpeakNumber(int n, const QString& voice, float x) {
    for (const QString& word : NumberWords(n, x))
        PlayWord(word, voice);
}
