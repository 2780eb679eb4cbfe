#pragma once

#include <QString>
#include <functional>

// Long work says what it is doing through its caller: a text while it works, the empty text when it is done,
// also when it fails. Without a progress it shows nothing.
using Progress = std::function<void(const QString& text)>;

// Reports the text (when there is one) for the life of a scope and the empty text on every way out.
class ProgressScope {
public:
    ProgressScope(const Progress& progress, const QString& text) : m_progress(progress) {
        if (!text.isEmpty()) report(text);
    }
    ~ProgressScope() { report(QString()); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void report(const QString& text) const {
        if (m_progress) m_progress(text);
    }

private:
    const Progress& m_progress;
};
