/*
 * Builds and runs the member card dialog. The first tab holds the editable card details beside a
 * read-only panel of the card's counters and balances. FormShow fills the form from the current
 * row of the shared member query when memberwh_mode is 2, and clears it otherwise. The level is
 * set only through the level picker, which also sets the discount shown. btn1Click validates the
 * entries and checks the card number inside one transaction. It then either edits the current row
 * and closes, or appends a new card and stays open. writeCard is where both paths copy the boxes
 * into the row.
 */
#include "masterdata/f_member_wh.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <climits>

#include "data/f_dm.h"
#include "masterdata/listlesscombo.h"
#include "data/numbering.h"
#include "masterdata/f_member.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "rules/retailprice.h"
#include "rules/pinyin.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

using namespace formrows;
using namespace members;

namespace {

// Read-only boxes also take no focus, so neither Tab nor a click can land in them.
QLineEdit* makeBox(QWidget* parent, const char* name, bool readOnly = false) {
    QLineEdit* e = Box(QLatin1String(name), parent);
    if (readOnly) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

} // namespace

Tt_member_wh::Tt_member_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_member_wh"));
    setWindowTitle(QStringLiteral("会员资料"));
    resize(620, 420);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    rzpgcntrl1 = new QTabWidget(this);
    rzpgcntrl1->setObjectName(QStringLiteral("rzpgcntrl1"));
    auto* basic = new QWidget(rzpgcntrl1);
    basic->setObjectName(QStringLiteral("TabSheet1"));
    auto* extra = new QWidget(rzpgcntrl1);
    extra->setObjectName(QStringLiteral("TabSheet2"));
    rzpgcntrl1->addTab(basic, QStringLiteral("基本信息"));
    rzpgcntrl1->addTab(extra, QStringLiteral("辅助信息"));
    root->addWidget(rzpgcntrl1, 1);
    auto* pages = new QHBoxLayout(basic);

    rzgrpbx1 = new QGroupBox(QStringLiteral("基础项目"), basic);
    rzgrpbx1->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* form = new QFormLayout(rzgrpbx1);
    cxtxtdt1 = makeBox(rzgrpbx1, "cxtxtdt1");
    cxtxtdt2 = makeBox(rzgrpbx1, "cxtxtdt2");
    // The combo gets btn8Click as its callback, the same level picker the button opens.
    cbb2 = new ListlessCombo("cbb2", rzgrpbx1, [this] { btn8Click(); });
    // The level comes from the level picker; typing is not a way to name one.
    cbb2->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    btn8 = PickButton("btn8", rzgrpbx1);
    cxtxtdt4 = makeBox(rzgrpbx1, "cxtxtdt4");
    cxtxtdt5 = makeBox(rzgrpbx1, "cxtxtdt5");
    cxdtdt1 = new DateBox(QStringLiteral("cxdtdt1"), QStringLiteral("出生日期"), rzgrpbx1);
    // Nullable, so a card can be saved without a birth date; writeCard then stores csrq as null.
    cxdtdt1->setNullable(true);
    cxtxtdt6 = makeBox(rzgrpbx1, "cxtxtdt6");
    cxtxtdt7 = makeBox(rzgrpbx1, "cxtxtdt7");
    cxtxtdt8 = makeBox(rzgrpbx1, "cxtxtdt8");
    cxtxtdt10 = makeBox(rzgrpbx1, "cxtxtdt10");
    cxtxtdt3 = makeBox(rzgrpbx1, "cxtxtdt3");
    cxchckbx1 = new QCheckBox(QStringLiteral("停用"), rzgrpbx1);
    cxchckbx1->setObjectName(QStringLiteral("cxchckbx1"));
    form->addRow(QStringLiteral("会员"), cxtxtdt1);
    form->addRow(QStringLiteral("卡号"), Required(cxtxtdt2));
    form->addRow(QStringLiteral("等级"), Required(cbb2, btn8));
    form->addRow(QStringLiteral("性别"), cxtxtdt4);
    form->addRow(QStringLiteral("年龄"), cxtxtdt5);
    form->addRow(QStringLiteral("出生日期"), cxdtdt1);
    form->addRow(QStringLiteral("手机"), cxtxtdt6);
    form->addRow(QStringLiteral("身份证"), cxtxtdt7);
    form->addRow(QStringLiteral("电话"), cxtxtdt8);
    form->addRow(QStringLiteral("地址"), cxtxtdt10);
    form->addRow(QStringLiteral("备注"), cxtxtdt3);
    form->addRow(QString(), cxchckbx1);
    pages->addWidget(rzgrpbx1, 3);

    rzgrpbx2 = new QGroupBox(QStringLiteral("积分与充值卡"), basic);
    rzgrpbx2->setObjectName(QStringLiteral("rzgrpbx2"));
    auto* form2 = new QFormLayout(rzgrpbx2);
    // Every box in this panel is read-only. It shows what the card holds, and writeCard never
    // copies any of it back.
    cxclcdt6 = makeBox(rzgrpbx2, "cxclcdt6", true);
    cxclcdt7 = makeBox(rzgrpbx2, "cxclcdt7", true);
    cxclcdt1 = makeBox(rzgrpbx2, "cxclcdt1", true);
    cxclcdt2 = makeBox(rzgrpbx2, "cxclcdt2", true);
    cxclcdt3 = makeBox(rzgrpbx2, "cxclcdt3", true);
    cxclcdt4 = makeBox(rzgrpbx2, "cxclcdt4", true);
    cxtxtdt9 = makeBox(rzgrpbx2, "cxtxtdt9", true);
    form2->addRow(QStringLiteral("消费次数"), cxclcdt6);
    form2->addRow(QStringLiteral("积分"), cxclcdt7);
    form2->addRow(QStringLiteral("已兑积分"), cxclcdt1);
    form2->addRow(QStringLiteral("电子钱包"), cxclcdt2);
    form2->addRow(QStringLiteral("充值次数"), cxclcdt3);
    form2->addRow(QStringLiteral("等级折扣"), cxclcdt4);
    form2->addRow(QStringLiteral("代号"), cxtxtdt9);
    pages->addWidget(rzgrpbx2, 2);

    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    // The focus chain covers only the editable fields and the two buttons. btn8 and the balance
    // panel are left out of it.
    ChainTabOrder({cxtxtdt1, cxtxtdt2, cbb2, cxtxtdt4, cxtxtdt5, cxdtdt1, cxtxtdt6, cxtxtdt7, cxtxtdt8,
                   cxtxtdt10, cxtxtdt3, cxchckbx1, btn1, btn2});

    connect(btn1, &QPushButton::clicked, this,
            [this] { GuardedEdit(t_dm->member, [this] { btn1Click(); }); });
    connect(btn8, &QPushButton::clicked, this, [this] { btn8Click(); });
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_member_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_member_wh::clearBoxes() {
    for (QLineEdit* e : {cxtxtdt1, cxtxtdt2, cxtxtdt4, cxtxtdt5, cxtxtdt6, cxtxtdt7, cxtxtdt8, cxtxtdt10,
                         cxtxtdt3, cxclcdt6, cxclcdt7, cxclcdt1, cxclcdt2, cxclcdt3, cxclcdt4, cxtxtdt9})
        e->clear();
    cbb2->setEditText(QString());
    cxchckbx1->setChecked(false);
    // A birth date only when one is entered: a default of today would put every new card in the reminders.
    cxdtdt1->setDate(QDate());
    // The discount box shows 0 until a level is picked. The picker then overwrites it with that
    // level's discount.
    cxclcdt4->setText(QStringLiteral("0"));
}

void Tt_member_wh::FormShow() {
    // Any mode but 2 means a new card: the boxes are cleared and the age starts at 0.
    if (memberwh_mode != 2) {
        clearBoxes();
        cxtxtdt5->setText(QStringLiteral("0"));
        cxtxtdt1->setFocus();
        return;
    }
    const DataSet& m = t_dm->member;
    // With no current row, the boxes keep whatever they last held.
    if (!HasRows(m)) return;
    const auto f = [&m](const char* name) { return m.field(QLatin1String(name)); };
    cbb2->setEditText(f("hydj").asString());
    // LevelDiscount's result is rounded for display, e.g. 87.5 shows as 88.
    cxclcdt4->setText(QString::number(qRound64(LevelDiscount(f("djzk")))));
    cxtxtdt9->setText(f("memberid").asString());
    cxtxtdt2->setText(f("card").asString());
    cxtxtdt1->setText(f("member").asString());
    cxtxtdt4->setText(f("sex").asString());
    cxtxtdt5->setText(f("age").asString());
    cxdtdt1->setDate(f("csrq").asDate());
    cxtxtdt7->setText(f("sfz").asString());
    cxtxtdt6->setText(f("sj").asString());
    cxtxtdt8->setText(f("dh").asString());
    cxtxtdt10->setText(f("address").asString());
    cxtxtdt3->setText(f("bz").asString());
    cxclcdt6->setText(PlainNumber(f("xfcs")));
    cxclcdt7->setText(PlainNumber(f("jf")));
    cxclcdt1->setText(PlainNumber(f("ydjf")));
    cxclcdt2->setText(PlainNumber(f("dzqb")));
    cxclcdt3->setText(PlainNumber(f("czcs")));
    cxchckbx1->setChecked(f("ty").asBoolean());
}

// The base handles the key first. If it zeroes the key, the key is consumed and nothing below
// runs. The branches below mark a key consumed the same way, by setting it to 0.
void Tt_member_wh::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    QWidget* focus = QApplication::focusWidget();
    const bool enter = IsEnterKey(key);
    // In the level box, Enter opens the picker while the box is empty and otherwise jumps to the
    // mobile box. Every other typed key except Backspace is swallowed, so a level can only be
    // picked or erased.
    if (focus == cbb2 || focus == cbb2->lineEdit()) {
        if (enter) {
            key = 0;
            if (cbb2->currentText().trimmed().isEmpty())
                btn8Click();
            else
                cxtxtdt6->setFocus();
        } else if (IsTypedKey(key) && key != Qt::Key_Backspace) {
            key = 0;
        }
    } else if (focus == cxtxtdt2 && enter && cxtxtdt2->text().trimmed().isEmpty()) {
        key = 0;
        Msg().showMessage(QStringLiteral("请输入会员卡号"));
        cxtxtdt2->setFocus();
    } else if (focus == cxtxtdt3 && enter) {
        key = 0;
        btn1->setFocus();
    } else if (focus == cxdtdt1 && enter) {
        key = 0;
        cxtxtdt6->setFocus();
    }
}

void Tt_member_wh::btn8Click() {
    // Runs the level picker with a LevelPickRequest of 2. An empty result leaves both the level
    // and the discount as they were.
    const std::optional<LevelPick> pick = RunPicker(LevelPickRequest{2}, this);
    if (!pick) return;
    SetPickedText(cbb2, pick->name);
    // The picked discount is shown rounded, e.g. 92.4 becomes 92. That rounded text is what
    // btn1Click reads and saves.
    cxclcdt4->setText(QString::number(qRound64(pick->discount)));
    cxtxtdt6->setFocus();
}

// Copies the editable boxes into m's current row, which the caller must already have put into edit
// or append state. It writes no id, opening date or balance: the add path sets those, and an edit
// leaves them untouched.
void Tt_member_wh::writeCard(DataSet& m, const QString& card, int age, double discount) {
    const QString name = cxtxtdt1->text().trimmed();
    m.setField(QStringLiteral("hydj"), cbb2->currentText().trimmed());
    m.setField(QStringLiteral("djzk"), discount);
    m.setField(QStringLiteral("card"), card);
    m.setField(QStringLiteral("member"), name);
    // pym is recomputed from the name at every save, so it follows a renamed member.
    m.setField(QStringLiteral("pym"), PinyinInitials(name));
    m.setField(QStringLiteral("sex"), cxtxtdt4->text().trimmed());
    m.setField(QStringLiteral("age"), age);
    const QDate birth = cxdtdt1->date();
    // An invalid date, such as the one clearBoxes sets, is stored as null.
    m.setField(QStringLiteral("csrq"), birth.isValid() ? QVariant(birth) : QVariant());
    m.setField(QStringLiteral("sfz"), cxtxtdt7->text().trimmed());
    m.setField(QStringLiteral("sj"), cxtxtdt6->text().trimmed());
    m.setField(QStringLiteral("dh"), cxtxtdt8->text().trimmed());
    m.setField(QStringLiteral("address"), cxtxtdt10->text().trimmed());
    m.setField(QStringLiteral("bz"), cxtxtdt3->text().trimmed());
    m.setField(QStringLiteral("ty"), cxchckbx1->isChecked());
}

void Tt_member_wh::btn1Click() {
    const QString card = cxtxtdt2->text().trimmed();
    if (card.isEmpty()) {
        Msg().showMessage(QStringLiteral("请选择输入会员卡号"));
        cxtxtdt2->setFocus();
        return;
    }
    if (cbb2->currentText().trimmed().isEmpty()) {
        Msg().showMessage(QStringLiteral("请选择输入会员等级名称"));
        cbb2->setFocus();
        return;
    }
    if (!CheckDateBoxes(this)) return;
    // Age may be empty, which reads as 0, but it must be a whole number within int's range. That
    // keeps the int casts below from overflowing.
    const std::optional<double> age = ReadNumberBox(
        cxtxtdt5, QStringLiteral("年龄"), DecimalRule().emptyIs(0).wholeOnly().within(INT_MIN, INT_MAX));
    if (!age) return;
    // An empty discount is saved as 100. No range is checked here; the box is read-only and is
    // filled only by FormShow, clearBoxes and the picker.
    const std::optional<double> discount =
        ReadNumberBox(cxclcdt4, QStringLiteral("等级折扣"), DecimalRule().emptyIs(100));
    if (!discount) return;

    const bool adding = memberwh_mode != 2;
    DataSet& m = t_dm->member;
    // Editing with no current row saves nothing and shows no message.
    if (!adding && !HasRows(m)) return;
    // The edited card's own id is excluded from the duplicate test, so a card may keep its own
    // number. On an add the id is 0, and the add query does not use :b.
    const int ownId = adding ? 0 : m.field(QStringLiteral("memberid")).asInteger();

    Transaction tr(t_dm->con1);
    // Card numbers identify cards in every mode; the test runs in the same transaction as the write.
    const bool taken =
        t_dm->con1
            .scalar(adding ? QStringLiteral("select 1 from t_member_id where card=:a limit 1")
                           : QStringLiteral("select 1 from t_member_id where card=:a and memberid<>:b limit 1"),
                    {{QStringLiteral("a"), card}, {QStringLiteral("b"), ownId}})
            .isValid();
    // Nothing has been written at this point, and the dialog stays open so the number can be
    // changed.
    if (taken) {
        Msg().showMessage(QStringLiteral("系统中存在相同的卡号，请重新输入新卡号"));
        cxtxtdt2->setFocus();
        return;
    }

    if (!adding) {
        m.edit();
        writeCard(m, card, int(*age), *discount);
        m.post();
        tr.commit();
        // An edit closes the dialog; the add path below keeps it open for the next card.
        accept();
        return;
    }

    // The member query is reopened on all of t_member before the append. After an add, it no
    // longer sits on the row it held before.
    m.reopen(QStringLiteral("select * from t_member"));
    m.append();
    // The new id is taken on con1, inside the same transaction as the duplicate test and the
    // insert.
    m.setField(QStringLiteral("memberid"), NextMemberId(t_dm->con1));
    writeCard(m, card, int(*age), *discount);
    m.setField(QStringLiteral("jdrq"), Today());
    // A new card starts with zero purchases, top-ups, points, redeemed points and wallet balance.
    for (const char* balance : {"xfcs", "czcs", "jf", "ydjf", "dzqb"})
        m.setField(QLatin1String(balance), 0);
    m.post();
    tr.commit();

    // The name is read before clearBoxes empties the box, so the success message can still include
    // it.
    const QString name = cxtxtdt1->text().trimmed();
    clearBoxes();
    Msg().showMessage(QStringLiteral("会员") + name + QStringLiteral("新增成功"));
    cxtxtdt1->setFocus();
}

REGISTER_WINDOW(Tt_member_wh)
