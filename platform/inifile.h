#pragma once

#include <QString>
#include <QStringList>

// An INI file that writes every change at once, as the settings file needs. UTF-8 on disk; sections and keys
// are found without regard to case, and the file keeps the order and the other lines it had.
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
    // passwords); says nothing when it cannot. A file of another owner keeps its mode.
    void makePrivate() const;

    // Throws AppError naming the file when it cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeInteger(const QString& section, const QString& key, int value);

private:
    QStringList lines() const;
    bool find(const QStringList& lines, const QString& section, const QString& key, int* sectionLine,
              int* keyLine) const;

    QString m_path;
};
