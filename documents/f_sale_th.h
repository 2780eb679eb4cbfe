#pragma once

#include "documents/documentwindow.h"

// 销售退回单: goods a partner sends back into one warehouse, the wholesale issue turned round.
class Tt_sale_th : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_sale_th(QWidget* parent = nullptr);
    static DocumentKind Kind();
};
