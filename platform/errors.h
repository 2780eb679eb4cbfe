#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the program: shared rules throw it with a message for the user or the log;
// windows catch it around each user operation and show the message their failure table gives.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
