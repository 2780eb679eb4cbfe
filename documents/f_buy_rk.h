#pragma once

#include "documents/documentwindow.h"

// 采购入库单: goods received from a supplier, posted as "购进入库". The main window runs no entry for it; its
// operation (采购入库) exists.
class Tt_buy_rk : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_buy_rk(QWidget* parent = nullptr);

    static DocumentKind Kind();
};
