#pragma once

#include <QString>

class Connection;

// The rights check of every operation: does the logged-in user hold the right? Read from t_user_qx each time,
// so a change counts from the next choice.
bool RequireRight(Connection& con, const QString& right);

// The two endings of the refusal texts.
enum class RefusalEnding { A, B };
QString RefusalText(const QString& name, RefusalEnding ending);
