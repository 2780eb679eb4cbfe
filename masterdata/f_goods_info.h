#pragma once

#include "masterdata/listwindow.h"

class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The goods list (goodsinfo_mode 2) and the goods picker (a GoodsPickRequest: the opener's search, store
// rule, refusals and price rule): the category tree with its filter and editing panel, and the doors to the
// goods editor, prices and stock. Grid and pick work on the shared query goodsinfo, so windows opened from
// here see its current row.
class Tt_goods_info : public ListWindow {
    Q_OBJECT
public:
    explicit Tt_goods_info(QWidget* parent = nullptr);
    static ListDescription Description();

    QLabel* lblTitle;
    QLabel* lblCode;
    QLineEdit* cxtxtdt1;
    QComboBox* cbb2;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QToolButton* btn8;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn1;
    QPushButton* btn7;
    QPushButton* btn2;
    QPushButton* btn3;
    QPushButton* btn4;
    QPushButton* btn15;
    QPushButton* btn21;
    QPushButton* btn14;
    QPushButton* btn13;
    QPushButton* btn12;
    QPushButton* btn10;
    QPushButton* btn9;
    QTreeWidget* tv1;
    QWidget* pnl7;
    QPushButton* btn11;
    QWidget* pnl19;
    QLineEdit* edt11;
    QLineEdit* edt17;
    QLineEdit* edt18;
    QPushButton* btn17;
    QPushButton* btn18;
    QPushButton* btn19;
    DataGrid* cxgrd1;
    QLabel* lblStock;

    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn15Click();
    void tv1Click(QTreeWidgetItem* node) { treeClick(node); }

protected:
    void pickerList() override;
    std::optional<Pick> choice() override;
    void shown() override;
    void rowClicked() override;
};
