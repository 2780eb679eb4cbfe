#pragma once

#include "documents/documentwindow.h"

// 库存盈亏: the quantities counted in a warehouse replace its stock; the differences post at the chosen cost
// basis as "盘点盈亏". The twin of the stock gain.
class Tt_check_ck : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_check_ck(QWidget* parent = nullptr);

    static DocumentKind Kind();
};
