#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// Bare sqlite3 with typed values: how the generator fills a shop, and the side every benchmark compares the
// program's own layers against. Errors throw AppError with SQLite's message and the statement.
class BareStatement {
public:
    BareStatement(sqlite3* db, const char* sql);
    ~BareStatement();
    BareStatement(const BareStatement&) = delete;
    BareStatement& operator=(const BareStatement&) = delete;

    // Parameters by position, from 1; text is UTF-8.
    BareStatement& bind(int n, qint64 value);
    BareStatement& bind(int n, int value) { return bind(n, qint64(value)); }
    BareStatement& bind(int n, double value);
    BareStatement& bind(int n, const QByteArray& text);
    BareStatement& bind(int n, const QString& text) { return bind(n, text.toUtf8()); }
    BareStatement& bindBlob(int n, const QByteArray& bytes);
    BareStatement& bindNull(int n);

    // The next row: true when there is one.
    bool step();
    // Steps to the end, then resets and clears the parameters.
    void run();
    void reset();

    int columnCount() const;
    int columnType(int column) const; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

void BareExec(sqlite3* db, const char* sql);

// Reads every column of the current row by its type, as a caller that shows the row would.
void ReadRow(const BareStatement& stmt);
