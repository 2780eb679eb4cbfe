#pragma once

#include "documents/documentwindow.h"
#include "rules/orders.h"

// 采购订单: an order placed with a supplier, kept in the ledger only. The main window runs no entry for it;
// its operation (采购订单) exists.
class Tt_buy_dd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_buy_dd(QWidget* parent = nullptr);
    static DocumentKind Kind();
};

// The two orders are one description apart from their texts and modes.
DocumentKind OrderDocument(OrderKind which);
