#pragma once

#include <QString>

// The rights check of every operation: does the logged-in user hold the right? Read from t_user_qx each time,
// so a change counts from the next choice.
bool RequireRight(const QString& right);

// The two endings of the refusal texts.
enum class RefusalEnding { A, B };
QString RefusalText(const QString& name, RefusalEnding ending);

// RequireRight, and on refusal the plain message "您没有[name]权限，…" (name defaults to the right).
bool CheckRight(const QString& right, RefusalEnding ending = RefusalEnding::A, const QString& refusalName = {});
