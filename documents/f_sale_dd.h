#pragma once

#include "documents/documentwindow.h"

// 销售订单: an order taken from a customer, kept in the ledger only.
class Tt_sale_dd : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_sale_dd(QWidget* parent = nullptr);
    static DocumentKind Kind();
};
