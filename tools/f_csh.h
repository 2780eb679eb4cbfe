#pragma once

#include "ui/f_base_1.h"

class DataGrid;
class DateBox;
class QPushButton;
class QTabWidget;
struct InitAction;

// The data initialisation: empties the business data wholly or in parts, each action asked first, run in one
// transaction and logged; the second page lists the log.
class Tt_csh : public Tt_base_1 {
    Q_OBJECT
public:
    explicit Tt_csh(QWidget* parent = nullptr);

    QTabWidget* RzPageControl1;
    QList<QPushButton*> buttons; // rzbtbtn1 to rzbtbtn13, in the order of the actions
    DateBox* dtp1;               // 采购: 起止, 终止
    DateBox* dtp2;
    DateBox* dtp3;               // 销售
    DateBox* dtp4;
    DateBox* dtp5;               // 盈亏
    DateBox* dtp6;
    DateBox* dtp7;               // 报溢
    DateBox* dtp8;
    DataGrid* cxGrid1;           // 日志
    QPushButton* btn1;           // 退出(Esc)

    void FormShow();
    // Every action button runs this with its own action.
    void runAction(const InitAction& action);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The from and to pickers of an action over a period.
    std::pair<DateBox*, DateBox*> period(const InitAction& action) const;
};
