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

// The staff list (userinfo_mode 2) and the staff picker of the whole system (1 and 3 to 23, 8 being the
// log-in dialog): the department tree with its filter and editing panel, the staff and their contacts, a
// search, and the doors to the staff editors and the rights window. Grid and pick work on the shared query
// qryuserinfo, the contacts on qryuserfz.
class Tt_user_info : public ListWindow {
    Q_OBJECT
public:
    explicit Tt_user_info(QWidget* parent = nullptr);
    static ListDescription Description();

    QLabel* lblTitle;
    QPushButton* btn14;
    QPushButton* btn13;
    QPushButton* btn12;
    QPushButton* btn10;
    QWidget* pnlLeft;
    QTreeWidget* tv1;
    QWidget* pnl19;
    QLineEdit* edt11;
    QLineEdit* edt17;
    QLineEdit* edt18;
    QPushButton* btn1;
    QPushButton* btn18;
    QPushButton* btn19;
    QPushButton* btn11;
    DataGrid* cxgrd2;
    QPushButton* btn5;
    QPushButton* btn6;
    QPushButton* btn7;
    QPushButton* btn2;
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
    void btn2Click();

protected:
    std::optional<Pick> choice() override;
    void shown() override;
    bool mayChange(ListAction action) override;
};
