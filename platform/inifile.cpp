/*
 * Reads and writes an INI file line by line while keeping its bytes as they were: a UTF-8 BOM, the
 * UTF-8 or GB18030 encoding, and each line's own line end. read splits the file into Line records
 * of raw bytes, line end and decoded text, and find locates a section and key in them, ignoring
 * case. Every read and write call reads the whole file again. writeString edits the line list and
 * writes all of it back through QSaveFile. makePrivate removes group and other access from an
 * existing file.
 */
#include "platform/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/errors.h"
#include "platform/gbk.h"
#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IniFile::exists() const { return QFileInfo::exists(m_path); }

void IniFile::makePrivate() const {
    // Opened without following a link, and changed through the descriptor, so that what is checked is what
    // is changed.
    const int fd =
        ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A missing file, or a symbolic link, which O_NOFOLLOW refuses, is left as it is.
    if (fd < 0) return;
    struct stat st {};
    // Only a regular file owned by the effective user that grants any group or other bits is
    // changed; 0644 becomes 0600.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 0077) != 0)
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

IniFile::Content IniFile::read() const {
    Content c;
    QFile f(m_path);
    // A file that cannot be opened gives no lines, no BOM and UTF-8.
    if (!f.open(QIODevice::ReadOnly)) return c;
    QByteArray data = f.readAll();
    const QByteArray bom("\xEF\xBB\xBF");
    // A BOM means UTF-8 and is kept aside to be written back; without one, the file counts as
    // GB18030 only when it fails to decode as UTF-8, so plain ASCII is treated as UTF-8.
    if (data.startsWith(bom)) {
        c.bom = bom;
        data.remove(0, bom.size());
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        [[maybe_unused]] const QString decoded = utf8(data);
        c.gb18030 = utf8.hasError();
    }
    // Neither encoding has a byte 0x0A inside a character, so the lines can be cut before decoding.
    qsizetype at = 0;
    // "a=1\r\nb=2" gives "a=1" with the end "\r\n" and "b=2" with no end; a final "\n" adds no
    // empty line.
    while (at < data.size()) {
        Line line;
        const qsizetype newline = data.indexOf('\n', at);
        if (newline < 0) {
            line.bytes = data.mid(at);
            at = data.size();
        } else {
            line.bytes = data.mid(at, newline - at);
            line.end = "\n";
            if (line.bytes.endsWith('\r')) {
                line.bytes.chop(1);
                line.end = "\r\n";
            }
            at = newline + 1;
        }
        line.text = c.gb18030 ? FromGb18030(line.bytes) : QString::fromUtf8(line.bytes);
        c.lines << line;
    }
    return c;
}

// Only the first matching section is searched, since the next header ends the search. Lines
// starting with ';' are skipped, and a key needs at least one character before '='. sectionLine is
// set even when the key is absent, which writeString uses to add the key.
bool IniFile::find(const QList<Line>& lines, const QString& section, const QString& key, int* sectionLine,
                   int* keyLine) {
    *sectionLine = -1;
    *keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].text.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            if (inSection) break;
            inSection = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            if (inSection) *sectionLine = i;
            continue;
        }
        if (!inSection || t.startsWith(QLatin1Char(';'))) continue;
        const int eq = t.indexOf(QLatin1Char('='));
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            *keyLine = i;
            return true;
        }
    }
    return false;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Content c = read();
    int s, k;
    if (!find(c.lines, section, key, &s, &k)) return def;
    const QString& line = c.lines[k].text;
    // The value is everything after the first '=', trimmed: "k = a=b " reads as "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    int s, k;
    return find(read().lines, section, key, &s, &k);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    bool ok = false;
    // An absent key, or a value that is not an integer, gives def; any integer other than 0, such
    // as 2, is true.
    const int v = readString(section, key).toInt(&ok);
    return ok ? v != 0 : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    Content c = read();
    // New text is encoded in the file's own encoding.
    auto encoded = [&](const QString& text) { return c.gb18030 ? ToGb18030(text) : text.toUtf8(); };
    // A new line takes the line end of the lines around it; a last line without one gets it when a line
    // follows.
    auto insert = [&](int at, const QString& text) {
        QByteArray end = "\n";
        for (int i = at - 1; i >= 0; --i)
            if (!c.lines[i].end.isEmpty()) {
                end = c.lines[i].end;
                break;
            }
        // A last line without a line end gets one here, so the new line starts on a line of its
        // own.
        if (at > 0 && c.lines[at - 1].end.isEmpty()) c.lines[at - 1].end = end;
        c.lines.insert(at, Line{encoded(text), end, text});
    };
    int s, k;
    const QString entry = key + QLatin1Char('=') + value;
    // The existing line is replaced whole, so its spacing around '=' and the case of its key give
    // way to the key as passed.
    if (find(c.lines, section, key, &s, &k)) {
        c.lines[k].bytes = encoded(entry);
        c.lines[k].text = entry;
    } else if (s >= 0) {
        // The key goes after the section's last non-blank line, ahead of the blank lines before
        // the next header: with "[s]", "a=1", "", "[x]", at moves to 3 and back to 2.
        int at = s + 1;
        while (at < c.lines.size() && !c.lines[at].text.trimmed().startsWith(QLatin1Char('[')))
            ++at;
        while (at > s + 1 && c.lines[at - 1].text.trimmed().isEmpty())
            --at;
        insert(at, entry);
    } else {
        // A new section goes at the end, after a blank line when the last line is not blank.
        if (!c.lines.isEmpty() && !c.lines.last().text.trimmed().isEmpty()) insert(c.lines.size(), QString());
        insert(c.lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insert(c.lines.size(), entry);
    }
    // Untouched lines are written back as the exact bytes and line ends they were read with.
    QByteArray data = c.bom;
    for (const Line& line : c.lines)
        data += line.bytes + line.end;

    const bool created = !QFileInfo::exists(m_path);
    QSaveFile f(m_path);
    // Qt writes straight to the target when it cannot create a temporary file beside it.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) throw AppError(QStringLiteral("无法写入文件 ") + m_path);
    // A file written anew is its owner's alone; an existing one keeps the mode it has.
    if (created) f.setPermissions(kPrivateFile);
    f.write(data);
    if (!f.commit()) throw AppError(QStringLiteral("无法写入文件 ") + m_path);
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    // Stored as "1" or "0", which readBool reads back.
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}
