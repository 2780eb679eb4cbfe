#pragma once

#include "documents/documentwindow.h"

// 采购退货单: goods back to a supplier out of one warehouse.
class Tt_buy_th : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_buy_th(QWidget* parent = nullptr);
    static DocumentKind Kind();
};
