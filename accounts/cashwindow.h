#pragma once

#include <QList>
#include <QPair>

#include "rules/settlement.h"
#include "ui/f_base_1.h"

class DateBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// One choice of a cash window (rb1, rb2, or the one movement of a window without choices).
struct CashChoice {
    QString caption; // the radio button's
    QString accountLabel;
    QString amountLabel;
    CashMovement movement;
    QString accountMessage; // an empty or unknown account
    QString amountMessage;  // an amount of 0
};

// The boxes a cash window checks, in its order.
enum class CashCheck { Handler, Partner, Account, Amount };

// What differs between the cash windows.
struct CashKind {
    QString title;
    bool accountPartner = false;  // no partner box: books against "账户往来"; cxtxtdt1 is the account box
    QList<CashChoice> choices;    // one or two
    // The pickers of the handler, the partner and the account; a pick moves the focus to the handler box and
    // to the amount box.
    StaffPickRequest staff = {};
    PartnerPickRequest partner = {};
    AccountPickRequest account = {};
    int historyMode = 0;          // szdetail_mode of "明细"
    QString saveControl = QStringLiteral("btn4");
    QString summaryCaption = QStringLiteral("摘要");
    QString startFocus;
    QList<CashCheck> checks;
    // Where Enter moves from a box (picker boxes only when they are filled).
    QList<QPair<QString, QString>> enterMoves;
};

// A cash operation window: one money movement that no document caused, booked in one transaction.
class CashWindow : public Tt_base_1 {
    Q_OBJECT
public:
    CashWindow(CashKind kind, QWidget* parent);

    QLabel* cxlbl5;
    QRadioButton* rb1;
    QRadioButton* rb2;
    QLineEdit* cxtxtdt2; // handler
    QPushButton* btn3;
    QLineEdit* cxtxtdt1; // partner, or the account in 账户存取
    QPushButton* btn2;
    QLineEdit* cxtxtdt5 = nullptr; // account, when the window has a partner box
    QPushButton* btn13 = nullptr;
    QLineEdit* amountBox; // cxclcdt3, in 账户存取 cxclcdt1
    QLabel* accountLabel;
    QLabel* amountLabel;
    DateBox* cxdtdt1;
    QLineEdit* cxtxtdt3; // summary
    QLineEdit* cxtxtdt4; // 结算票号, never stored
    QPushButton* saveButton;
    QPushButton* rzbtbtn1; // 明细
    QPushButton* btn1;
    QPushButton* btn10;
    QPushButton* btn12;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

public slots:
    void FormShow();
    void rbClick();
    void btn3Click();
    void btn2Click();
    void btn13Click();
    void save();
    void rzbtbtn1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const CashChoice& choice() const;
    QLineEdit* account() const;
    std::optional<Refusal> check(const CashChoice& c) const;

    CashKind m_kind;
    bool m_shown = false;
};

class Tt_yh_cq : public CashWindow {
    Q_OBJECT
public:
    explicit Tt_yh_cq(QWidget* parent = nullptr);
    static CashKind Kind();
};

class Tt_dwjr : public CashWindow {
    Q_OBJECT
public:
    explicit Tt_dwjr(QWidget* parent = nullptr);
    static CashKind Kind();
};

class Tt_dwjc : public CashWindow {
    Q_OBJECT
public:
    explicit Tt_dwjc(QWidget* parent = nullptr);
    static CashKind Kind();
};

class Tt_qtsr : public CashWindow {
    Q_OBJECT
public:
    explicit Tt_qtsr(QWidget* parent = nullptr);
    static CashKind Kind();
};

class Tt_qtzc : public CashWindow {
    Q_OBJECT
public:
    explicit Tt_qtzc(QWidget* parent = nullptr);
    static CashKind Kind();
};
