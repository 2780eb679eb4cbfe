#pragma once

#include "pos/ticketeditor.h"

class DropDownCombo;
class QPushButton;

// The retail return at the counter, on the ticket editor: goods taken back line by line into the open return
// t_sale_ls_th, then posted into one warehouse with the refund paid in cash.
class Tt_sale_ls_th : public TicketEditor {
    Q_OBJECT
public:
    explicit Tt_sale_ls_th(QWidget* parent = nullptr);

    DropDownCombo* cbb2; // 退回仓库
    QPushButton* btn5;   // 查询仓库信息

    void btn4Click() override;     // the goods picker
    void rzbtbtn1Click() override; // 退回结算(F8)
    void cxtxtdt1Change() override;
    void btn5Click();
};
