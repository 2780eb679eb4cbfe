#pragma once

#include "rules/money.h"
#include "ui/f_base_1.h"

class DataGrid;
class DataSet;
class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What differs between the receivable and the payable settlement window.
struct SettlementKind {
    LedgerSide side = LedgerSide::Receivable;
    QString title;          // the title and the opening right
    QString query;          // the shared query of t_dm the window shows
    QString accountCaption; // "应收账户"
    // The account and the handler pickers; a pick moves the focus to the handler box and to the amount.
    AccountPickRequest account = {};
    StaffPickRequest staff = {};
    int registerMode = 0;   // storeinfo_mode of "结算票据"
    QString historyCaption;
    QString historyRight;
    QString historyWindow;
    int* historyMode = nullptr; // set to 3
    QString templateName;
};

// A settlement window: the open items of one side, and the boxes a settlement of the current item takes.
class SettlementWindow : public Tt_base_1 {
    Q_OBJECT
public:
    SettlementWindow(SettlementKind kind, QWidget* parent);

    QLabel* cxlbl5;
    DataGrid* cxgrd1;
    QLineEdit* cxtxtdt5; // account
    QPushButton* btn13;
    QLineEdit* cxtxtdt3; // handler
    QPushButton* btn3;
    QLineEdit* cxclcdt3; // amount
    QLineEdit* cxtxtdt7; // 结算票号, never read
    QLineEdit* cxtxtdt2; // summary
    DateBox* cxdtdt1;
    QPushButton* btn5;
    QPushButton* btn7;
    QPushButton* btn8;
    QPushButton* btn12;
    QPushButton* btn10;
    QPushButton* btn1;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

public slots:
    void FormShow();
    void cxgrdbtblvwGrid1DBTableView1CellClick();
    void cxclcdt3Exit();
    void btn13Click();
    void btn3Click();
    void btn8Click();
    void btn5Click();
    void btn7Click();
    void btn12Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DataSet& items() const;
    bool hasItems() const;
    void reload(int row);

    SettlementKind m_kind;
    bool m_shown = false;
};

// 应收结算: the receivable items of the sales documents.
class Tt_ysjs_detail : public SettlementWindow {
    Q_OBJECT
public:
    explicit Tt_ysjs_detail(QWidget* parent = nullptr);
    static SettlementKind Kind();
};

// 应付结算: the payable items of the purchase-side documents.
class Tt_yfjs_detail : public SettlementWindow {
    Q_OBJECT
public:
    explicit Tt_yfjs_detail(QWidget* parent = nullptr);
    static SettlementKind Kind();
};
