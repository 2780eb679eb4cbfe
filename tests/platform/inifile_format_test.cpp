#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/inifile.h"

TEST(IniFile, WritesAtOnceAndKeepsOtherLines) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("config.ini"));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("DATA", "DATAONE", "def"), "def");
    ini.writeString("DATA", "DATAONE", "/home/店/data.db");
    EXPECT_TRUE(ini.exists());
    ini.writeBool("SALE", "PINTS", false);
    ini.writeString("data", "other", "x"); // same section, other case
    ini.writeString("DATA", "DATAONE", "/new.db");
    EXPECT_EQ(ini.readString("Data", "dataone"), "/new.db");
    EXPECT_EQ(ini.readString("DATA", "other"), "x");
    EXPECT_FALSE(ini.readBool("SALE", "PINTS", true));
    EXPECT_TRUE(ini.readBool("SALE", "missing", true));
    QFile f(ini.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "[DATA]\nDATAONE=/new.db\nother=x\n\n[SALE]\nPINTS=0\n");
}

TEST(IniFile, YesNoReadsAnyNonZeroAsYesAndJunkAsDefault) {
    QTemporaryDir dir;
    QFile f(dir.filePath("c.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[A]\nx=2\ny=abc\nz=0\n");
    f.close();
    IniFile ini(f.fileName());
    EXPECT_TRUE(ini.readBool("A", "x", false));
    EXPECT_FALSE(ini.readBool("A", "y", false));
    EXPECT_TRUE(ini.readBool("A", "y", true));
    EXPECT_FALSE(ini.readBool("A", "z", true));
}

TEST(IniFile, UnwritableFileThrows) {
    QTemporaryDir dir;
    IniFile ini(dir.filePath("no/such/folder/config.ini"));
    EXPECT_THROW(ini.writeString("A", "b", "c"), AppError);
}

TEST(FormatFloat, GridFormats) {
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 0, "0.00"},           {"0.00", 2.675, "2.68"},      {"0.00", -1.5, "-1.50"},
        {"0", 2.5, "3"},               {"记录:0", 7, "记录:7"},      {"0.00%", 12.345, "12.35%"},
        {"#,##0.00", 1234567.891, "1,234,567.89"}, {"0.##", 1.5, "1.5"}, {"0.00", -0.001, "0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " " << c.value;
}

TEST(Rounding, SixAndTwoDecimalsAsStored) {
    EXPECT_DOUBLE_EQ(RoundTo6(1.0 / 3.0), 0.333333);
    EXPECT_DOUBLE_EQ(RoundTo2(6.0 / 7.0), 0.86);
    EXPECT_DOUBLE_EQ(RoundTo6(-2.0000004), -2.0);
    // A wallet paid to its last fen leaves a residue just under zero: it is kept as 0, without a sign.
    EXPECT_FALSE(std::signbit(RoundTo6(-1e-12)));
    EXPECT_FALSE(std::signbit(RoundTo2(-0.001)));
    // Long numbers are never cut.
    for (double v : {1e70, -1e70, 1e308, 99999999999999999999999.0, 9007199254740993.0 * 2}) {
        EXPECT_EQ(RoundTo6(v), v) << v;
        EXPECT_EQ(RoundTo2(v), v) << v;
    }
    EXPECT_TRUE(std::isnan(RoundTo6(std::nan(""))));
    EXPECT_TRUE(std::isinf(RoundTo6(HUGE_VAL)));
}

// What an amount box is offered: plain digits it reads back, never above the amount at six places.
TEST(AmountText, PlainDigitsCutTowardZero) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {37.5, "37.5"},
        {-200, "-200"},
        {0.00001, "0.00001"},
        {0.0000004, "0"},
        {-0.0000004, "0"},
        {1e14, "100000000000000"},
        {0.1 + 0.2, "0.3"},
        {1234567890.1234567, "1234567890.12345"},
        {99999999999999.99, "99999999999999.9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountText(c.value), c.text) << c.value;
}

// The settings file holds the mail password: an older one others may read is narrowed to its owner; a file
// already private, or a missing one, stays as it is.
TEST(IniFile, AnExistingFileOthersMayReadBecomesPrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    const QByteArray name = QFile::encodeName(path);
    IniFile(path).makePrivate();
    EXPECT_FALSE(QFile::exists(path));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[YOUJIAN]\nMIMA=secret\n");
    }
    const struct {
        mode_t before, after;
    } cases[] = {{0644, 0600}, {0664, 0600}, {0666, 0600}, {0600, 0600}, {0400, 0400}, {0704, 0700}};
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(name.constData(), c.before), 0);
        IniFile(path).makePrivate();
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.after) << std::oct << c.before;
    }
    ::chmod(name.constData(), 0600);
    EXPECT_EQ(IniFile(path).readString("YOUJIAN", "MIMA"), "secret");
}

// A link named config.ini may point outside the program folder: what it points at keeps its mode.
TEST(IniFile, ALinkedFileKeepsTheModeOfWhatItPointsAt) {
    QTemporaryDir dir, elsewhere;
    const QString target = elsewhere.filePath("shared.ini");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[DATA]\nDATAONE=/x.db\n");
    }
    const QByteArray targetName = QFile::encodeName(target);
    ASSERT_EQ(::chmod(targetName.constData(), 0644), 0);
    const QString link = dir.filePath("config.ini");
    ASSERT_TRUE(QFile::link(target, link));
    IniFile(link).makePrivate();
    struct stat st {};
    ASSERT_EQ(::stat(targetName.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::lstat(QFile::encodeName(link).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(IniFile(link).readString("DATA", "DATAONE"), "/x.db");
}

// A file another editor saved in GBK, or with a byte-order mark and CRLF, is read right; a write changes only
// its own line, in the file's encoding, and a new line takes its neighbours' line end.
TEST(IniFile, AWriteKeepsEveryOtherByteAndTheFilesEncoding) {
    // 软件备份, 注释; mixed line ends, no line end after the last line.
    const QByteArray gbk = "[CONFIG]\r\n"
                           "DATABFHF=D:\\\xC8\xED\xBC\xFE\xB1\xB8\xB7\xDD\r\n"
                           "; \xD7\xA2\xCA\xCD\n"
                           "[DATA]\r\n"
                           "DATAONE=C:\\old.mdb";
    const QByteArray utf8Bom =
        "\xEF\xBB\xBF[SALE]\r\nPINTS=1\r\nJIAGECELUE=" + QStringLiteral("零售价").toUtf8() + "\r\n";
    const struct {
        QByteArray before;
        QString readSection, readKey, readValue; // a value the file held before the write
        QString section, key, value;
        QByteArray after;
    } cases[] = {
        // The log-in's write of the database path: 店 in GBK, still no line end after it.
        {gbk, "CONFIG", "DATABFHF", QStringLiteral("D:\\软件备份"), "DATA", "DATAONE",
         QStringLiteral("D:\\店\\data.mdb"),
         gbk.left(gbk.indexOf("DATAONE")) + "DATAONE=D:\\\xB5\xEA\\data.mdb"},
        // A key added to a section: 收银 and a character only GB18030 holds.
        {gbk, "CONFIG", "DATABFHF", QStringLiteral("D:\\软件备份"), "CONFIG", "SHOUYIN",
         QStringLiteral("收银") + QString::fromUcs4(U"\U00020000"),
         gbk.left(gbk.indexOf("[DATA]")) + "SHOUYIN=\xCA\xD5\xD2\xF8\x95\x32\x82\x36\n" +
             gbk.mid(gbk.indexOf("[DATA]"))},
        // A section added: 新节, 键, 值.
        {gbk, "DATA", "DATAONE", QStringLiteral("C:\\old.mdb"), QStringLiteral("新节"), QStringLiteral("键"),
         QStringLiteral("值"), gbk + "\r\n\r\n[\xD0\xC2\xBD\xDA]\r\n\xBC\xFC=\xD6\xB5\r\n"},
        {utf8Bom, "SALE", "PINTS", "1", "SALE", "JIAGECELUE", QStringLiteral("会员价"),
         "\xEF\xBB\xBF[SALE]\r\nPINTS=1\r\nJIAGECELUE=" + QStringLiteral("会员价").toUtf8() + "\r\n"},
        {QStringLiteral("[A]\nx=旧\n").toUtf8(), "A", "x", QStringLiteral("旧"), "A", "y",
         QStringLiteral("值"), QStringLiteral("[A]\nx=旧\ny=值\n").toUtf8()},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.ini");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        IniFile ini(path);
        EXPECT_EQ(ini.readString(c.readSection, c.readKey), c.readValue) << c.key.toStdString();
        ini.writeString(c.section, c.key, c.value);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toHex(' '), c.after.toHex(' ')) << c.key.toStdString();
        EXPECT_EQ(ini.readString(c.section, c.key), c.value) << c.key.toStdString();
        EXPECT_EQ(ini.readString(c.readSection, c.readKey), c.readValue) << c.key.toStdString();
    }
}
