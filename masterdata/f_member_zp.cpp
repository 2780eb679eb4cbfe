/*
 * Builds the member gift redemption dialog: a member group filled from t_dm->member, a gift group
 * the operator types into or fills from the gift picker, and the confirm and exit buttons. On each
 * show, mode 2 first reloads member by the card in the opener's request, then showMember copies
 * the current row into the read-only boxes; btn8Click does the same lookup for a typed card. Enter
 * walks the operator from card to lookup, from gift name to picker or points, and from the number
 * boxes to confirm. btn1Click rereads the member and the gift's catalogue row, checks that every
 * new total fits its box, passes the redemption to MemberWallet, then refreshes member and accepts
 * the dialog.
 */
#include "masterdata/f_member_zp.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/f_member.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "rules/members.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/tippanels.h"

using namespace formrows;
using namespace members;

Tt_member_zp::Tt_member_zp(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_member_zp"));
    setWindowTitle(QStringLiteral("会员赠品(礼品)兑换"));
    resize(520, 360);
    AttachTipPanel(this, QStringLiteral("rzgrpbx8"));
    auto* root = new QVBoxLayout(this);

    auto* memberGroup = new QGroupBox(QStringLiteral("会员信息(请先输入会员卡号查询会员信息)"), this);
    memberGroup->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* mg = new QGridLayout(memberGroup);
    // Read-only boxes also take no focus, so Tab and the Enter handling only ever land on the
    // boxes the operator may change.
    const auto box = [](QWidget* parent, const char* name, bool readOnly, const QString& text = {}) {
        auto* e = new QLineEdit(text, parent);
        e->setObjectName(QLatin1String(name));
        if (readOnly) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        return e;
    };
    cxtxtdt2 = box(memberGroup, "cxtxtdt2", false);
    btn8 = PickButton("btn8", memberGroup, QStringLiteral("查询会员"));
    cxtxtdt1 = box(memberGroup, "cxtxtdt1", true);
    cxclcdt7 = box(memberGroup, "cxclcdt7", true);
    cxclcdt6 = box(memberGroup, "cxclcdt6", true);
    cxclcdt2 = box(memberGroup, "cxclcdt2", true);
    cxclcdt1 = box(memberGroup, "cxclcdt1", true);
    auto* cardRow = new QHBoxLayout;
    cardRow->addWidget(cxtxtdt2, 1);
    cardRow->addWidget(btn8);
    mg->addWidget(new QLabel(QStringLiteral("卡号"), memberGroup), 0, 0);
    mg->addLayout(cardRow, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("会员"), memberGroup), 0, 2);
    mg->addWidget(cxtxtdt1, 0, 3);
    mg->addWidget(new QLabel(QStringLiteral("积分"), memberGroup), 1, 0);
    mg->addWidget(cxclcdt7, 1, 1);
    mg->addWidget(new QLabel(QStringLiteral("消费次数"), memberGroup), 1, 2);
    mg->addWidget(cxclcdt6, 1, 3);
    mg->addWidget(new QLabel(QStringLiteral("电子钱包"), memberGroup), 2, 0);
    mg->addWidget(cxclcdt2, 2, 1);
    mg->addWidget(new QLabel(QStringLiteral("已兑积分"), memberGroup), 2, 2);
    mg->addWidget(cxclcdt1, 2, 3);
    root->addWidget(memberGroup);

    auto* giftGroup = new QGroupBox(QStringLiteral("兑换赠品"), this);
    giftGroup->setObjectName(QStringLiteral("rzgrpbx2"));
    auto* gg = new QGridLayout(giftGroup);
    cxtxtdt3 = box(giftGroup, "cxtxtdt3", false);
    btn2 = PickButton("btn2", giftGroup, QStringLiteral("选择兑换赠品"));
    // Defaults of 0 points, 1 piece and 0 cost; btn1Click puts the 0 and the 1 back when those
    // boxes have been emptied.
    cxclcdt3 = box(giftGroup, "cxclcdt3", false, QStringLiteral("0"));
    cxclcdt4 = box(giftGroup, "cxclcdt4", false, QStringLiteral("1"));
    cxclcdt5 = box(giftGroup, "cxclcdt5", false, QStringLiteral("0"));
    // Whole numbers only: the digits, Backspace and Enter.
    for (QLineEdit* e : {cxclcdt3, cxclcdt4, cxclcdt5})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    auto* giftRow = new QHBoxLayout;
    giftRow->addWidget(cxtxtdt3, 1);
    giftRow->addWidget(btn2);
    gg->addWidget(new QLabel(QStringLiteral("兑换"), giftGroup), 0, 0);
    gg->addLayout(giftRow, 0, 1, 1, 3);
    gg->addWidget(new QLabel(QStringLiteral("消耗积分"), giftGroup), 1, 0);
    gg->addWidget(cxclcdt3, 1, 1);
    gg->addWidget(new QLabel(QStringLiteral("兑换数量"), giftGroup), 1, 2);
    gg->addWidget(cxclcdt4, 1, 3);
    gg->addWidget(new QLabel(QStringLiteral("单品成本"), giftGroup), 2, 0);
    gg->addWidget(cxclcdt5, 2, 1);
    root->addWidget(giftGroup);

    lbl1 =
        new QLabel(QStringLiteral("温馨提示:请直接输入兑换的赠品和所需积分，或点选查询自由选择赠品"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    root->addWidget(lbl1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btn1 = new QPushButton(QStringLiteral("确定兑换"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    btn3 = new QPushButton(QStringLiteral("退出"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    btn3->setAutoDefault(false);
    buttons->addWidget(btn1);
    buttons->addWidget(btn3);
    root->addLayout(buttons);

    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn2, &QPushButton::clicked, this, GuardedSlot([this] { btn2Click(); }));
    // Not wrapped in GuardedSlot: btn1Click catches AppError itself around its database steps and
    // shows its own messages.
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
    // Exit rejects the dialog; only a completed redemption reaches accept.
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_member_zp::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Runs on every show, so each time the dialog appears the member boxes are filled again.
    Guarded([this] { FormShow(); });
}

void Tt_member_zp::FormShow() {
    // Mode 2 loads the card handed over in the request, or an empty card when there is none; other
    // modes use whatever row t_dm->member is on.
    if (memberzp_mode == 2) {
        const QString card = openerRequest() ? openerRequest()->card : QString();
        t_dm->member.reopen(QStringLiteral("select * from t_member where card=:a"),
                            {{QStringLiteral("a"), card}});
    }
    showMember();
    // Focus starts on the gift name, not on the card box.
    cxtxtdt3->setFocus();
}

void Tt_member_zp::showMember() {
    const DataSet& m = t_dm->member;
    // With no member row the names are emptied and the four figures set to 0, so nothing of an
    // earlier member stays on screen.
    if (!HasRows(m)) {
        cxtxtdt2->clear();
        cxtxtdt1->clear();
        for (QLineEdit* e : {cxclcdt7, cxclcdt6, cxclcdt2, cxclcdt1})
            e->setText(QStringLiteral("0"));
        return;
    }
    cxtxtdt2->setText(m.field(QStringLiteral("card")).asString());
    cxtxtdt1->setText(m.field(QStringLiteral("member")).asString());
    cxclcdt7->setText(PlainNumber(m.field(QStringLiteral("jf"))));
    // The visit count is shown as a whole number; the point and wallet figures go through
    // PlainNumber.
    cxclcdt6->setText(QString::number(m.field(QStringLiteral("xfcs")).asInteger()));
    cxclcdt2->setText(PlainNumber(m.field(QStringLiteral("dzqb"))));
    cxclcdt1->setText(PlainNumber(m.field(QStringLiteral("ydjf"))));
}

void Tt_member_zp::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // The base handler runs first and may consume the key by setting it to 0; only an Enter still
    // present is handled here, and each branch sets key to 0 so nothing else acts on it.
    if (key == 0 || !IsEnterKey(key)) return;
    // The focus widget is read before Guarded runs, so the branches compare against the box the
    // Enter was typed in.
    QWidget* focus = QApplication::focusWidget();
    Guarded([&] {
        if (focus == cxtxtdt2) {
            key = 0;
            btn8Click();
        } else if (focus == cxtxtdt3) {
            key = 0;
            // An empty gift name opens the picker; a typed one moves on to the points it costs.
            if (cxtxtdt3->text().isEmpty())
                btn2Click();
            else
                cxclcdt3->setFocus();
        } else if (focus == cxclcdt3 || focus == cxclcdt4 || focus == cxclcdt5) {
            key = 0;
            btn1->setFocus();
        }
    });
}

void Tt_member_zp::btn8Click() {
    const QString card = cxtxtdt2->text().trimmed();
    // An empty card is refused before any query, so member keeps its current row.
    if (card.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入检查会员卡号"));
        return;
    }
    t_dm->member.reopen(QStringLiteral("select * from t_member where card=:a"),
                        {{QStringLiteral("a"), card}});
    // An unknown card leaves member empty, so showMember clears the boxes and focus returns to the
    // card for another try.
    if (t_dm->member.isEmpty()) {
        Msg().showMessage(QStringLiteral("请检查会员卡号输入是否正确"));
        showMember();
        cxtxtdt2->setFocus();
        return;
    }
    showMember();
}

void Tt_member_zp::btn2Click() {
    // Cancelling the picker returns no value and leaves the gift boxes as they were; a pick fills
    // name, points and cost but leaves the quantity as typed.
    const std::optional<GiftPick> pick = RunPicker(GiftPickRequest{1}, this);
    if (!pick) return;
    cxtxtdt3->setText(pick->name);
    cxclcdt3->setText(PlainNumber(pick->points));
    cxclcdt5->setText(PlainNumber(pick->cost));
}

void Tt_member_zp::btn1Click() {
    const QString gift = cxtxtdt3->text().trimmed();
    if (gift.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入兑换的礼品名称"));
        cxtxtdt3->setFocus();
        return;
    }
    // Emptied boxes are reset first, so an empty points box means 0 points and an empty quantity
    // box means 1 piece instead of a refused number.
    if (cxclcdt3->text().trimmed().isEmpty()) cxclcdt3->setText(QStringLiteral("0"));
    if (cxclcdt4->text().trimmed().isEmpty()) cxclcdt4->setText(QStringLiteral("1"));
    const std::optional<double> typedPoints = ReadNumberBox(cxclcdt3, QStringLiteral("消耗积分"));
    if (!typedPoints) return;
    const std::optional<double> typedQuantity = ReadNumberBox(cxclcdt4, QStringLiteral("兑换数量"));
    if (!typedQuantity) return;
    const double points = *typedPoints, quantity = *typedQuantity;
    // The card comes from the card box, and the member is read again from the database, so the
    // checks use the stored points rather than the figures shown.
    const QString card = cxtxtdt2->text().trimmed();
    try {
        DataSet& m = t_dm->member;
        m.reopen(QStringLiteral("select * from t_member where card=:a"), {{QStringLiteral("a"), card}});
        if (m.isEmpty()) {
            Msg().showMessage(QStringLiteral("请检查会员卡号输入！"));
            return;
        }
        // The card's and the gift's new totals, each refused with the box that moves it.
        const auto num = [](const DataSet& q, const char* column) {
            return q.field(QLatin1String(column)).asFloat();
        };
        // Example: jf 500 and ydjf 200 with 120 points typed give new totals 380 and 320, each
        // passed to AmountFitsBox with the points box; a refusal returns before anything is
        // written.
        if (!AmountFitsBox(num(m, "jf") - points, cxclcdt3, QStringLiteral("消耗积分")) ||
            !AmountFitsBox(num(m, "ydjf") + points, cxclcdt3, QStringLiteral("消耗积分")))
            return;
        // The gift's catalogue row is looked up by name in its own query on con1; a gift with no
        // catalogue row skips the stock checks and goes on to the redemption.
        DataSet stock(&t_dm->con1);
        stock.reopen(QStringLiteral("select ydsl,cb,cbje from t_zp_detail where zpmc=:a"),
                     {{QStringLiteral("a"), gift}});
        // Example: ydsl 10, cb 15 and cbje 300 with quantity 2 give 12 redeemed pieces and 300 + 2
        // × 15 = 330 cost, both checked against the quantity box.
        if (!stock.isEmpty() &&
            (!AmountFitsBox(num(stock, "ydsl") + quantity, cxclcdt4, QStringLiteral("兑换数量")) ||
             !AmountFitsBox(num(stock, "cbje") + quantity * num(stock, "cb"), cxclcdt4,
                            QStringLiteral("兑换数量"))))
            return;
    } catch (const AppError& e) {
        // A failed read or check is shown and nothing is redeemed.
        ShowErrorBox(e);
        return;
    }
    try {
        // A false result is reported with the same card message as an unknown member; ShowWait is
        // passed along for the wait display.
        if (!MemberWallet(t_dm->con1).redeemGift(card, points, quantity, gift, ShowWait)) {
            Msg().showMessage(QStringLiteral("请检查会员卡号输入！"));
            return;
        }
    } catch (const AppError& e) {
        // The failure is shown with 兑换失败！ as its fallback text and the dialog stays open with its
        // entries.
        Msg().showMessage(FailureMessage(e, QStringLiteral("兑换失败！")));
        return;
    }
    // The list shows the card as it is now.
    Guarded([] { t_dm->member.refresh(QStringLiteral("memberid")); });
    accept();
}

REGISTER_WINDOW(Tt_member_zp)
