#include "ui/guarded.h"

#include "platform/messages.h"

void ShowErrorBox(const AppError& e) {
    Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
}
