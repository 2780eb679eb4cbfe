#pragma once

#include "masterdata/listwindow.h"

class DataGrid;
class QPushButton;

// The gift catalogue, and with a GiftPickRequest the gift picker of the redemption window.
class Tt_zp_detail : public ListWindow {
    Q_OBJECT
public:
    explicit Tt_zp_detail(QWidget* parent = nullptr);
    static ListDescription Description();

    DataGrid* cxgrd1;
    QPushButton* btn5;    // 新增赠品
    QPushButton* btn7;    // 修改赠品
    QPushButton* Button1; // 选择赠品
    QPushButton* btn1;    // 删除赠品
    QPushButton* btn2;    // 会员兑换历史跟踪
    QPushButton* btn4;    // 退出(Esc)

    void btn2Click();

protected:
    std::optional<Pick> choice() override;
};
