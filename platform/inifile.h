#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// An INI file that writes every change at once, as the settings file needs. Sections and keys are found
// without regard to case. A file that is not UTF-8 was written by a Chinese Windows editor and is read as
// GB18030 (which holds GBK); a write changes only the line of its key, in the file's own encoding, and keeps
// every other byte: the other lines, their line ends, a byte-order mark. A new file is UTF-8.
class IniFile {
public:
    explicit IniFile(const QString& path) : m_path(path) {}

    const QString& path() const { return m_path; }
    bool exists() const;

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Any non-zero integer is yes; an absent key or a value that is not a number gives the default.
    bool readBool(const QString& section, const QString& key, bool def) const;
    int readInteger(const QString& section, const QString& key, int def) const;
    bool hasKey(const QString& section, const QString& key) const;

    // An existing file this user owns that others may read or write becomes its owner's alone (it may hold
    // passwords); says nothing when it cannot. A file of another owner, or a link, keeps its mode: what a
    // link points at may lie outside the program folder.
    void makePrivate() const;

    // Throws AppError naming the file when it cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, int value);

private:
    struct Line {
        QByteArray bytes; // as on disk, without its line end
        QByteArray end;   // "\r\n", "\n", or nothing for a last line without one
        QString text;
    };
    struct Content {
        QByteArray bom;
        bool gb18030 = false;
        QList<Line> lines;
    };

    Content read() const;
    static bool find(const QList<Line>& lines, const QString& section, const QString& key, int* sectionLine,
                     int* keyLine);

    QString m_path;
};
