#pragma once

#include "documents/documentwindow.h"
#include "rules/wholesale.h"

// 销售出库: goods sold to a partner on account out of one warehouse, at the warehouse's cost. The main window
// runs no entry for it; its operation (销售出库) exists.
class Tt_sale_ck : public DocumentWindow {
    Q_OBJECT
public:
    explicit Tt_sale_ck(QWidget* parent = nullptr);
    static DocumentKind Kind();
};

// The wholesale issue and its return are one description apart from their texts, modes and controls.
DocumentKind WholesaleDocument(WholesaleKind which);
