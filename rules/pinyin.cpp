#include "rules/pinyin.h"

#include "platform/gbk.h"

namespace pinyin_detail {
extern const char kLevel2Initials[32 * 94 + 1];
}

namespace {

// Level 1 of GB2312 is stored in pinyin order, so one contiguous code range per letter.
struct Level1Range {
    int last;
    char letter;
};
constexpr int kLevel1First = 0xB0A1;
constexpr Level1Range kLevel1[] = {
    {0xB0C4, 'a'}, {0xB2C0, 'b'}, {0xB4ED, 'c'}, {0xB6E9, 'd'}, {0xB7A1, 'e'}, {0xB8C0, 'f'},
    {0xB9FD, 'g'}, {0xBBF6, 'h'}, {0xBFA5, 'j'}, {0xC0AB, 'k'}, {0xC2E7, 'l'}, {0xC4C2, 'm'},
    {0xC5B5, 'n'}, {0xC5BD, 'o'}, {0xC6D9, 'p'}, {0xC8BA, 'q'}, {0xC8F5, 'r'}, {0xCBF9, 's'},
    {0xCDD9, 't'}, {0xCEF3, 'w'}, {0xD1B8, 'x'}, {0xD4D0, 'y'}, {0xD7F9, 'z'},
};
constexpr int kLevel1Last = 0xD7F9;

constexpr int kHighByte = 0xA1;

// 0 when the pair is no character with a letter.
char initialOf(uchar b1, uchar b2) {
    const int code = b1 * 256 + b2;
    if (code >= kLevel1First && code <= kLevel1Last) {
        for (const Level1Range& range : kLevel1)
            if (code <= range.last) return range.letter;
    }
    // Level 2 is a grid of rows 0xD8..0xF7 by cells 0xA1..0xFE.
    if (b1 >= 0xD8 && b1 <= 0xF7 && b2 >= 0xA1 && b2 <= 0xFE) {
        const char letter = pinyin_detail::kLevel2Initials[(b1 - 0xD8) * 94 + (b2 - 0xA1)];
        return letter == '-' ? 0 : letter;
    }
    return 0;
}

} // namespace

QByteArray PinyinInitialOfChar(const QByteArray& twoBytes) {
    if (twoBytes.size() < 2) return {};
    const uchar b1 = uchar(twoBytes[0]);
    const uchar b2 = uchar(twoBytes[1]);
    const int code = b1 * 256 + b2;
    // Level 1 goes by the code of the first two bytes; level 2 must match the whole text.
    if (twoBytes.size() > 2 && (code < kLevel1First || code > kLevel1Last)) return {};
    const char letter = initialOf(b1, b2);
    return letter ? QByteArray(1, letter) : QByteArray();
}

QByteArray PinyinInitials(const QByteArray& gbk) {
    QByteArray result;
    result.reserve(gbk.size());
    int pending = 0;
    uchar previous = 0;
    for (const char c : gbk) {
        const uchar b = uchar(c);
        if (b == ' ') continue;
        if (b < kHighByte) {
            // A high byte still waiting for its partner is dropped.
            result.append(c);
            pending = 0;
            continue;
        }
        if (++pending == 2) {
            if (const char letter = initialOf(previous, b)) result.append(letter);
            pending = 0;
        }
        previous = b;
    }
    return result;
}

QString PinyinInitials(const QString& text) {
    return FromGbk(PinyinInitials(ToGbk(text)));
}
