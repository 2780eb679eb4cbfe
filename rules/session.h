#pragma once

#include <QObject>
#include <QString>

// The log-in state: one owner that the status bar shows and every window reads.
class LoginState : public QObject {
    Q_OBJECT
public:
    int userId() const { return m_userId; }
    QString userName() const { return m_userName; }
    // "操作员:" + name, the text of status panel 1.
    QString operatorCaption() const { return m_operatorCaption; }
    QString databasePath() const { return m_databasePath; }
    QString supportLine() const { return m_supportLine; }
    bool loggedIn() const { return m_loggedIn; }
    // Recognised by the logged-in user's row, never by a status text.
    bool isAdministrator() const;

    void logIn(int userId, const QString& name, const QString& databasePath);
    void setSupportLine(const QString& text);
    // Back to the state at program start (tests).
    void reset();

signals:
    void changed();

private:
    int m_userId = 1;
    QString m_userName;
    QString m_operatorCaption;
    QString m_databasePath;
    QString m_supportLine;
    bool m_loggedIn = false;
};

LoginState& Login();

// The built-in administrator, whom nobody else may be named after.
inline const QString kAdministratorName = QStringLiteral("系统管理员");
