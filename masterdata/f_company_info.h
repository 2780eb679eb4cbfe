#pragma once

#include "masterdata/listwindow.h"

class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The partner list (companyinfo_mode 2) and the partner picker of the document and money windows (1, 3 to
// 15): the class tree with its filter and editing panel, the partners and their contacts, and a search.
// Grid and pick work on the shared query qrycompanyinfo, the contacts on companyfz, so the editors opened
// from here see their current rows.
class Tt_company_info : public ListWindow {
    Q_OBJECT
public:
    explicit Tt_company_info(QWidget* parent = nullptr);
    static ListDescription Description();

    QLabel* lblTitle;
    QPushButton* btn14;
    QPushButton* btn13;
    QPushButton* btn12;
    QPushButton* btn10;
    QTreeWidget* tv1;
    QWidget* pnl19;
    QLineEdit* edt11;
    QLineEdit* edt17;
    QLineEdit* edt18;
    QPushButton* btn20;
    QPushButton* btn18;
    QPushButton* btn19;
    QPushButton* btn11;
    DataGrid* cxgrd2;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn1;
    QPushButton* btn7;
    QPushButton* btn2;
    QPushButton* btn22;
    QPushButton* btn21;
    QLabel* lbl1;
    QPushButton* btn3;
    DataGrid* cxgrd1;
    QPushButton* btn4;
    QPushButton* btn16;
    QPushButton* btn17;
    QComboBox* cbb2;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLineEdit* cxtxtdt1;
    QToolButton* btn8;
    QPushButton* btn9;
    QMenu* pm1;

    void tv1Click(QTreeWidgetItem* node) { treeClick(node); }
    void btn21Click() { pick(); }

protected:
    std::optional<Pick> choice() override;
};
