/*
 * Holds the one log-in state behind Login(), built on the first call. Each mutator sets its fields
 * and then emits changed for the readers.
 */
#include "rules/session.h"

// Trimmed, so surrounding spaces in the name still match; a logged-out state never counts.
bool LoginState::isAdministrator() const { return m_loggedIn && m_userName.trimmed() == kAdministratorName; }

void LoginState::logIn(int userId, const QString& name, const QString& databasePath) {
    m_userId = userId;
    m_userName = name;
    m_operatorCaption = QStringLiteral("操作员:") + name;
    m_databasePath = databasePath;
    m_loggedIn = true;
    emit changed();
}

void LoginState::setSupportLine(const QString& text) {
    m_supportLine = text;
    emit changed();
}

void LoginState::reset() {
    m_userId = 1;
    m_userName.clear();
    m_operatorCaption.clear();
    m_databasePath.clear();
    m_supportLine.clear();
    m_loggedIn = false;
    emit changed();
}

LoginState& Login() {
    static LoginState state;
    return state;
}
