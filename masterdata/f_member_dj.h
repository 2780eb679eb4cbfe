#pragma once

#include "masterdata/listwindow.h"

class DataGrid;
class QPushButton;

// The member levels: kept here (memberdj_mode 1, from the member list) and picked for the card editor (a
// LevelPickRequest).
class Tt_member_dj : public ListWindow {
    Q_OBJECT
public:
    explicit Tt_member_dj(QWidget* parent = nullptr);
    static ListDescription Description();

    DataGrid* cxgrd1;
    QPushButton* btn5; // 新增
    QPushButton* btn6; // 修改
    QPushButton* btn7; // 删除
    QPushButton* btn8; // 选择会员等级
    QPushButton* btn1; // 导出
    QPushButton* btn2; // 打印
    QPushButton* btn3; // 计算
    QPushButton* btn9; // 帮助
    QPushButton* btn4; // 退出(Esc)

protected:
    std::optional<Pick> choice() override;
};
