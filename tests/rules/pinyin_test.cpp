/*
 * Tests the pinyin code rules: PinyinInitialOfChar maps one two-byte GBK character to a lower-case
 * initial, and PinyinInitials builds a name's code from a QString or from GBK bytes. ASCII passes
 * through with its case kept, and only the single-byte space is dropped. Full-width digits,
 * letters and signs, the double-byte blank and radical forms give no letter. Level 1 characters
 * are checked by the first and last character of each letter's range. Level 2 characters are
 * checked one by one and by a scan of the whole area.
 */
#include "rules/pinyin.h"

#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace {

// Splits a code into its high and then its low byte, for example 0xD8A1 → bytes D8, A1, the order
// in which GBK text stores them.
QByteArray gbkChar(int code) {
    const char bytes[] = {char(code >> 8), char(code & 0xFF)};
    return QByteArray(bytes, 2);
}

} // namespace

// Each name is given as the editors store it. The case "Ａ、B，C" → "BC" shows that full-width
// characters vanish while half-width letters stay.
TEST(PinyinInitials, NamesAsTheEditorsStoreThem) {
    const struct {
        QString name;
        QString code;
    } cases[] = {
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("可口可乐 500ml"), QStringLiteral("kkkl500ml")},
        {QStringLiteral("可口可乐500ml"), QStringLiteral("kkkl500ml")},
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QStringLiteral("Abc"), QStringLiteral("Abc")},
        {QStringLiteral("  散 客 "), QStringLiteral("sk")},
        {QStringLiteral("临时往来单位"), QStringLiteral("lswldw")},
        {QStringLiteral("a\tb"), QStringLiteral("a\tb")},       // only the single-byte blank goes
        {QStringLiteral("牛奶　250"), QStringLiteral("nn250")}, // the double-byte blank gives no letter
        {QStringLiteral("５号"), QStringLiteral("h")},          // full-width digit
        {QStringLiteral("Ａ、B，C"), QStringLiteral("BC")},     // full-width letter and signs
        {QStringLiteral("璇玑"), QStringLiteral("xj")},         // level 2, level 1
        {QStringLiteral("氵水"), QStringLiteral("s")},          // radical form
        {QStringLiteral("x-1_(2)"), QStringLiteral("x-1_(2)")},
    };
    // The name goes into the failure text so a failing row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(PinyinInitials(c.name), c.code) << c.name.toStdString();
}

// No entries exist for i, u and v, which begin no pinyin syllable.
TEST(PinyinInitials, Level1RangeBoundaries) {
    // The first and last character of each letter's range.
    const struct {
        const char* first;
        const char* last;
        char letter;
    } ranges[] = {
        {"啊", "澳", 'a'}, {"芭", "怖", 'b'}, {"擦", "错", 'c'}, {"搭", "堕", 'd'}, {"蛾", "贰", 'e'},
        {"发", "咐", 'f'}, {"噶", "过", 'g'}, {"哈", "祸", 'h'}, {"击", "骏", 'j'}, {"喀", "阔", 'k'},
        {"垃", "络", 'l'}, {"妈", "穆", 'm'}, {"拿", "诺", 'n'}, {"哦", "沤", 'o'}, {"啪", "瀑", 'p'},
        {"期", "群", 'q'}, {"然", "弱", 'r'}, {"撒", "所", 's'}, {"塌", "唾", 't'}, {"挖", "误", 'w'},
        {"昔", "迅", 'x'}, {"压", "孕", 'y'}, {"匝", "座", 'z'},
    };
    for (const auto& r : ranges) {
        // Both ends of a range are joined into one name, so each must give the letter. For
        // example, the 'a' row expects "aa".
        const QString expected(2, QChar(r.letter));
        EXPECT_EQ(PinyinInitials(QString::fromUtf8(r.first) + QString::fromUtf8(r.last)), expected)
            << r.first;
    }
}

// Each row also checks that ToGbk turns the character into the listed code, so a wrong literal
// fails apart from a wrong table entry.
TEST(PinyinInitials, Level2Examples) {
    const struct {
        int code;
        const char* character;
        const char* letter;
    } cases[] = {
        {0xD8A1, "亍", "c"}, {0xD8A2, "丌", "j"}, {0xD8A3, "兀", "w"}, {0xD8A4, "丐", "g"},
        {0xD8A5, "廿", "n"}, {0xD8A6, "卅", "s"}, {0xD8AC, "噩", "e"}, {0xD8AA, "鬲", "g"},
        {0xE8AF, "璇", "x"}, {0xE8B0, "璋", "z"}, {0xF7F6, "黯", "a"}, {0xF7FD, "鼾", "h"},
        {0xF7FE, "齄", "z"},
    };
    for (const auto& c : cases) {
        // This checks the source character against the code before the lookup itself is tested.
        EXPECT_EQ(ToGbk(QString::fromUtf8(c.character)), gbkChar(c.code)) << c.character;
        EXPECT_EQ(PinyinInitialOfChar(gbkChar(c.code)), QByteArray(c.letter)) << c.character;
    }
}

// Covers every code in rows 0xD8–0xF7 and cells 0xA1–0xFE, which is 32 × 94 = 3008 codes.
TEST(PinyinInitials, Level2TableHoldsOneLetterPerCharacterButTheRadicalForms) {
    const int radicalForms[] = {
        0xD8AD, 0xD8AF, 0xD8BC, 0xD8CE, 0xD8D6, 0xD8E7, 0xD8E9, 0xD9E8, 0xD9EF, 0xD9FB, 0xDAA2,
        0xDAA5, 0xDAE0, 0xDAE2, 0xDBC8, 0xDBC9, 0xDCB3, 0xDEC3, 0xDED0, 0xE0ED, 0xE1EA, 0xE1EB,
        0xE2BA, 0xE2BB, 0xE2E0, 0xE3DC, 0xE3DF, 0xE5B2, 0xE5C1, 0xE5E6, 0xE5F8, 0xE6F9, 0xE7DD,
        0xEBB6, 0xECE1, 0xECEA, 0xEDB1, 0xEEC4, 0xF0DA, 0xF1C2, 0xF2AE, 0xF4E9,
    };
    // Each listed radical form must have no letter.
    for (const int code : radicalForms)
        EXPECT_EQ(PinyinInitialOfChar(gbkChar(code)), QByteArray()) << code;
    EXPECT_EQ(PinyinInitials(QStringLiteral("氵丨丿丶亻艹扌犭忄纟钅")), QString());

    // The scan requires every non-empty result to be one lower-case letter other than i, u or v.
    int letters = 0;
    for (int row = 0xD8; row <= 0xF7; ++row) {
        for (int cell = 0xA1; cell <= 0xFE; ++cell) {
            const QByteArray letter = PinyinInitialOfChar(gbkChar(row * 256 + cell));
            if (letter.isEmpty()) continue;
            ++letters;
            ASSERT_EQ(letter.size(), 1);
            EXPECT_TRUE(letter[0] >= 'a' && letter[0] <= 'z' && !QByteArray("iuv").contains(letter[0]))
                << row * 256 + cell;
        }
    }
    // 3008 codes minus the 42 radical forms listed above gives 2966, so a lost or added table
    // entry changes the count.
    EXPECT_EQ(letters, 2966);
}

// The lookup takes the raw bytes without pairing them itself. The last two rows differ: a level 1
// character is found by range from its first two bytes and ignores a trailing byte, while level 2
// needs the whole text to equal a table entry.
TEST(PinyinInitials, InitialOfCharOutsideTheHanziArea) {
    const struct {
        QByteArray bytes;
        QByteArray letter;
    } cases[] = {
        {"", ""},
        {"\xB0", ""},          // one byte only
        {"\xA3\xB5", ""},      // full-width 5
        {"\xA1\xA2", ""},      // 、
        {"\xA1\xA1", ""},      // double-byte blank
        {"\xD7\xFA", ""},      // unassigned end of level 1
        {"\xF8\xA1", ""},      // beyond level 2
        {"\x81\x40", ""},      // extension area
        {"\xB0\xA1\x41", "a"}, // level 1 goes by the first two bytes
        {"\xE8\xAF\x41", ""},  // level 2 compares the whole text
    };
    // Bytes are shown as hex because most cases are not printable.
    for (const auto& c : cases)
        EXPECT_EQ(PinyinInitialOfChar(c.bytes), c.letter) << c.bytes.toHex().toStdString();
}

// The byte overload does its own pairing. Single-byte blanks go first, so B0 ' ' A1 becomes the
// pair B0 A1 → "a". A high byte followed by a byte below 0xA1 is dropped, and that byte is copied.
// Extension bytes below 0xA1 are copied one by one. A lone high byte at the end is dropped. A pair
// that is no character, such as FF FF, gives nothing.
TEST(PinyinInitials, ByteWalk) {
    const struct {
        QByteArray gbk;
        QByteArray code;
    } cases[] = {
        {"", ""},
        {"\xBF\xC9 \xBF\xDA", "kk"},
        {"\xB0 \xA1", "a"},                             // the blank goes before the bytes are paired
        {"\xB0\x41", "A"},                              // high byte before a low one is dropped
        {"ab\xB0", "ab"},                               // lone high byte at the end
        {"\x81\x40x", "\x81\x40x"},                     // extension character below 0xA1 copied byte by byte
        {"\x81\xB0\xB0\xA1", QByteArray("\x81") + "a"}, // 0x81 copied, 0xB0 0xB0 pair up, 0xA1 waits
        {"\xE8\xAF\xE8", "x"},
        {"\x80\xFF\xFF", "\x80"}, // 0xFFFF is no character
    };
    // An empty input gives an empty code.
    for (const auto& c : cases)
        EXPECT_EQ(PinyinInitials(c.gbk), c.code) << c.gbk.toHex().toStdString();
}
