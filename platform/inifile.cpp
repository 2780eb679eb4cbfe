#include "platform/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/errors.h"
#include "platform/paths.h"

#include <sys/stat.h>
#include <unistd.h>

bool IniFile::exists() const { return QFileInfo::exists(m_path); }

void IniFile::makePrivate() const {
    const QByteArray name = QFile::encodeName(m_path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return;
    if ((st.st_mode & 0077) != 0) ::chmod(name.constData(), st.st_mode & 0700);
}

QStringList IniFile::lines() const {
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList result = text.split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty()) result.removeLast();
    return result;
}

bool IniFile::find(const QStringList& lines, const QString& section, const QString& key, int* sectionLine,
                   int* keyLine) const {
    *sectionLine = -1;
    *keyLine = -1;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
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
    const QStringList ls = lines();
    int s, k;
    if (!find(ls, section, key, &s, &k)) return def;
    const QString& line = ls[k];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    int s, k;
    return find(lines(), section, key, &s, &k);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v != 0 : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QStringList ls = lines();
    int s, k;
    const QString entry = key + QLatin1Char('=') + value;
    if (find(ls, section, key, &s, &k)) {
        ls[k] = entry;
    } else if (s >= 0) {
        int at = s + 1;
        while (at < ls.size() && !ls[at].trimmed().startsWith(QLatin1Char('['))) ++at;
        while (at > s + 1 && ls[at - 1].trimmed().isEmpty()) --at;
        ls.insert(at, entry);
    } else {
        if (!ls.isEmpty() && !ls.last().trimmed().isEmpty()) ls << QString();
        ls << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    }
    const bool created = !QFileInfo::exists(m_path);
    QSaveFile f(m_path);
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) throw AppError(QStringLiteral("无法写入文件 ") + m_path);
    // A file written anew is its owner's alone; an existing one keeps the mode it has.
    if (created) f.setPermissions(kPrivateFile);
    f.write((ls.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit()) throw AppError(QStringLiteral("无法写入文件 ") + m_path);
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}
