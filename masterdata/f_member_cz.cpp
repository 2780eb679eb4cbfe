/*
 * One dialog serves five member-card operations, chosen by membercz_mode, which the member list
 * sets before opening it. FormShow copies the current t_dm->member row into read-only boxes and
 * shows the entry boxes the mode needs. btn1Click runs from the button or from F2. It reads and
 * checks the typed amounts, rereads the card by its number and checks that the new balances fit.
 * It then books one WalletMove through MemberWallet, except in mode 5, which goes through transfer
 * and refuseTransfer. On success the member set is refreshed by memberid and the dialog accepts.
 * Otherwise a message is shown and the dialog stays open.
 */
#include "masterdata/f_member_cz.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "rules/members.h"
#include "rules/rounding.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

using namespace members;

namespace {

// title names the window and the ledger event; entry is the caption of the amount label.
struct Operation {
    const char16_t* title;
    const char16_t* entry;
};
// By membercz_mode 1 to 5; the title also names the ledger event of modes 1 to 4 and 5.
constexpr Operation kOperations[] = {
    {u"会员充值", u"充值"},     {u"会员积分调整", u"积分"}, {u"会员现金奖励", u"现金"},
    {u"会员积分转换", u"积分"}, {u"会员过户", u"卡号"},
};

// Clamps the global so that indexing kOperations stays within its five entries; for example, 0
// reads as 1 (top-up) and 9 reads as 5 (transfer).
int currentMode() {
    return qBound(1, membercz_mode, 5);
}

QString operationTitle() {
    return QString::fromUtf16(kOperations[currentMode() - 1].title);
}

} // namespace

Tt_member_cz::Tt_member_cz(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_member_cz"));
    // This title and lbl6 are replaced by the mode's title in FormShow.
    setWindowTitle(QStringLiteral("会员现金充值"));
    resize(460, 300);
    auto* root = new QVBoxLayout(this);
    lbl6 = new QLabel(QStringLiteral("会员现金充值"), this);
    lbl6->setObjectName(QStringLiteral("lbl6"));
    QFont big = lbl6->font();
    big.setBold(true);
    big.setPixelSize(20);
    lbl6->setFont(big);
    root->addWidget(lbl6);

    auto* form = new QFormLayout;
    // These boxes only display values. With NoFocus, tabbing and setFocus pass them by.
    const auto shown = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    cxtxtdt1 = shown("cxtxtdt1");
    cxtxtdt2 = shown("cxtxtdt2");
    cxtxtdt3 = shown("cxtxtdt3");
    cxtxtdt4 = shown("cxtxtdt4");
    cxtxtdt5 = shown("cxtxtdt5");
    form->addRow(QStringLiteral("会员"), cxtxtdt1);
    form->addRow(QStringLiteral("卡号"), cxtxtdt2);
    form->addRow(QStringLiteral("消费次数"), cxtxtdt3);
    form->addRow(QStringLiteral("积分"), cxtxtdt4);
    form->addRow(QStringLiteral("电子钱包"), cxtxtdt5);
    root->addLayout(form);

    auto* entry = new QHBoxLayout;
    lbl8 = new QLabel(QStringLiteral("充值"), this);
    lbl8->setObjectName(QStringLiteral("lbl8"));
    QFont large = lbl8->font();
    large.setPixelSize(16);
    lbl8->setFont(large);
    // cxclcdt2 holds the amount for modes 1 to 4, cxclcdt1 holds the money a conversion adds, and
    // cxtxtdt6 holds the target card of a transfer.
    cxclcdt2 = new QLineEdit(QStringLiteral("0"), this);
    cxclcdt2->setObjectName(QStringLiteral("cxclcdt2"));
    lbl7 = new QLabel(QStringLiteral("转换充值"), this);
    lbl7->setObjectName(QStringLiteral("lbl7"));
    cxclcdt1 = new QLineEdit(QStringLiteral("0"), this);
    cxclcdt1->setObjectName(QStringLiteral("cxclcdt1"));
    cxclcdt1->setFixedWidth(90);
    lbl9 = new QLabel(QStringLiteral("元"), this);
    lbl9->setObjectName(QStringLiteral("lbl9"));
    cxtxtdt6 = new QLineEdit(this);
    cxtxtdt6->setObjectName(QStringLiteral("cxtxtdt6"));
    cxtxtdt6->setFixedWidth(320);
    entry->addWidget(lbl8);
    entry->addWidget(cxclcdt2);
    entry->addWidget(cxtxtdt6);
    entry->addWidget(lbl7);
    entry->addWidget(cxclcdt1);
    entry->addWidget(lbl9);
    entry->addStretch(1);
    root->addLayout(entry);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn1 = new QPushButton(QStringLiteral("确定(F2)"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    // With autoDefault off, Enter in a box does not press 确定 or 取消; F2 is the key for 确定.
    btn1->setAutoDefault(false);
    btn2 = new QPushButton(QStringLiteral("取消(Esc)"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setAutoDefault(false);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    root->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

// An AppError while filling the boxes goes to an error box instead of escaping the show event.
void Tt_member_cz::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    try {
        FormShow();
    } catch (const AppError& e) {
        ShowErrorBox(e);
    }
}

void Tt_member_cz::FormShow() {
    const DataSet& m = t_dm->member;
    // With no current member the read-only boxes are left as they are.
    if (HasRows(m)) {
        cxtxtdt1->setText(m.field(QStringLiteral("member")).asString());
        cxtxtdt2->setText(m.field(QStringLiteral("card")).asString());
        cxtxtdt3->setText(QString::number(m.field(QStringLiteral("xfcs")).asInteger()));
        cxtxtdt4->setText(PlainNumber(m.field(QStringLiteral("jf"))));
        cxtxtdt5->setText(PlainNumber(m.field(QStringLiteral("dzqb"))));
    }
    const int mode = currentMode();
    lbl6->setText(operationTitle());
    setWindowTitle(operationTitle());
    lbl8->setText(QString::fromUtf16(kOperations[mode - 1].entry));
    // Mode 4 narrows cxclcdt2 to 90 pixels, so it sits beside the conversion boxes. Mode 5 hides
    // it and shows only the target card box, and focus goes to the box that is read first.
    const bool conversion = mode == 4, transferring = mode == 5;
    cxclcdt2->setFixedWidth(conversion ? 90 : 320);
    cxclcdt2->setVisible(!transferring);
    lbl7->setVisible(conversion);
    cxclcdt1->setVisible(conversion);
    lbl9->setVisible(conversion);
    cxtxtdt6->setVisible(transferring);
    if (transferring)
        cxtxtdt6->setFocus();
    else
        cxclcdt2->setFocus();
}

void Tt_member_cz::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    // The base sees the key first. F2 is then set to 0, so nothing after this handler acts on it
    // again.
    Tt_base_1::FormKeyDown(key, shift);
    if (key == Qt::Key_F2) {
        key = 0;
        btn1Click();
    }
}

void Tt_member_cz::btn1Click() {
    const int mode = currentMode();
    // The source card comes from the read-only box, i.e. the row current when the dialog was
    // shown.
    const QString source = cxtxtdt2->text().trimmed();
    // The list shows the card as it is now.
    const auto done = [this] {
        Guarded([] { t_dm->member.refresh(QStringLiteral("memberid")); });
        accept();
    };
    try {
        if (mode == 5) {
            if (transfer(source)) done();
            return;
        }
        // A nullopt means ReadNumberBox refused the text, so the click ends here.
        const std::optional<double> typed = ReadNumberBox(cxclcdt2, lbl8->text());
        if (!typed) return;
        const double amount = *typed;
        double money = 0;
        if (mode == 4) {
            // Only mode 4 demands positive numbers, for both the points and the money.
            if (amount <= 0) {
                Msg().showMessage(QStringLiteral("请输入有效积分"));
                cxclcdt2->setFocus();
                return;
            }
            const std::optional<double> converted = ReadNumberBox(cxclcdt1, lbl7->text());
            if (!converted) return;
            money = *converted;
            if (money <= 0) {
                Msg().showMessage(QStringLiteral("请输入有效钱包金额"));
                cxclcdt1->setFocus();
                return;
            }
        }

        DataSet& m = t_dm->member;
        // Leaves t_dm->member holding just this card. A missing card stops the click with a
        // message.
        m.reopen(QStringLiteral("select * from t_member where card=:a"), {{QStringLiteral("a"), source}});
        if (m.isEmpty()) {
            Msg().showMessage(QStringLiteral("会员卡") + source + QStringLiteral("不存在"));
            return;
        }
        // Gives the balance after the move. For example, jf 100 with 30 points converted gives 70,
        // and dzqb 20 plus money 15 gives 35.
        const auto sum = [&m](const char* column, double delta) {
            return m.field(QLatin1String(column)).asFloat() + delta;
        };
        // A new balance the books cannot keep is refused with the box that moves it.
        if (mode == 4) {
            if (!AmountFitsBox(sum("jf", -amount), cxclcdt2, lbl8->text()) ||
                !AmountFitsBox(sum("dzqb", money), cxclcdt1, lbl7->text()))
                return;
        } else if (!AmountFitsBox(sum(mode == 2 ? "jf" : "dzqb", amount), cxclcdt2, lbl8->text())) {
            return;
        }
        // Asked before the transaction, so that no write lock waits on the user.
        if (mode == 4 && AmountExceeds(amount, m.field(QStringLiteral("jf")).asFloat()) &&
            !Msg().askYesNo(QStringLiteral("转换积分不足，是否继续？"), QStringLiteral("小提示")))
            return;

        // Mode 1 adds to the wallet as a top-up, mode 2 adds points, and mode 3 adds to the wallet
        // without the top-up flag. Mode 4 takes points out and puts money in.
        WalletMove move;
        switch (mode) {
        case 1:
            move.wallet = amount;
            move.topUp = true;
            break;
        case 2:
            move.points = amount;
            break;
        case 3:
            move.wallet = amount;
            break;
        default:
            move.points = -amount;
            move.wallet = money;
            break;
        }
        // book returns false when the card is no longer found at booking time.
        if (!MemberWallet(t_dm->con1).book(source, operationTitle(), move)) {
            Msg().showMessage(QStringLiteral("会员卡") + source + QStringLiteral("不存在"));
            return;
        }
    } catch (const AppError& e) {
        // The message joins the operation's title, 失败！ and the error. done is never reached, so
        // the dialog stays open.
        Msg().showMessage(operationTitle() + QStringLiteral("失败！") + e.message());
        return;
    }
    done();
}

bool Tt_member_cz::transfer(const QString& source) {
    const QString target = cxtxtdt6->text().trimmed();
    // The list shows the target card from here on.
    DataSet& m = t_dm->member;
    // The set is reopened on the target before any check, so the list shows that card even when
    // the transfer is refused.
    m.reopen(QStringLiteral("select * from t_member where card=:a"), {{QStringLiteral("a"), target}});
    const MemberWallet wallet(t_dm->con1);
    // The check runs before the write, and a refusal from either one stops. True comes only when
    // both return None.
    return !refuseTransfer(wallet.checkTransfer(source, target), source) &&
           !refuseTransfer(wallet.transfer(source, target, operationTitle()), source);
}

// Returns true when refused. NoSource returns without moving focus; NoTarget and SameCard fall
// through to focus the target box so a new card can be typed.
bool Tt_member_cz::refuseTransfer(TransferRefusal refusal, const QString& source) {
    switch (refusal) {
    case TransferRefusal::None:
        return false;
    case TransferRefusal::NoSource:
        Msg().showMessage(QStringLiteral("会员卡") + source + QStringLiteral("不存在"));
        return true;
    case TransferRefusal::NoTarget:
        Msg().showMessage(QStringLiteral("过户卡号不存在,请重新输入"));
        break;
    case TransferRefusal::SameCard:
        Msg().showMessage(QStringLiteral("不能过户到同一张会员卡,请重新输入"));
        break;
    }
    cxtxtdt6->setFocus();
    return true;
}

REGISTER_WINDOW(Tt_member_cz)
