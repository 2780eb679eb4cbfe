/*
 * Edits one staff member's record in t_user_info through the shared query qryuserinfo. Each time
 * the window is shown, FormShow titles it by userwh_mode and, in mode 2, copies the current row
 * into the boxes. Saving checks the required boxes in form order. Inside one transaction it then
 * refuses a duplicate name or staff number and writes the row, editing the current one or
 * appending one with a new id and the hashed default password. The department box gets its text
 * only from the department picker, and after an add most boxes are cleared for the next entry.
 */
#include "masterdata/f_user_wh.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "data/numbering.h"
#include "masterdata/listlesscombo.h"
#include "platform/datebox.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/password.h"
#include "rules/pinyin.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

using namespace formrows;

namespace {

// An empty date box gives a null value, so the date column is written as null.
QVariant NullableDate(const DateBox* box) {
    return box->date().isValid() ? QVariant(box->date()) : QVariant();
}

// Money box with two decimals and no step buttons; the range of ±1e9 also allows negative amounts.
QDoubleSpinBox* Money(const char* name, QWidget* parent) {
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setDecimals(2);
    s->setRange(-1e9, 1e9);
    s->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return s;
}

} // namespace

Tt_user_wh::Tt_user_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_user_wh"));
    resize(600, 330);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setStyleSheet(QStringLiteral("color: red;"));
    root->addWidget(lbl1);

    auto* groups = new QHBoxLayout;
    rzgrpbx1 = new QGroupBox(QStringLiteral("基础信息"), this);
    rzgrpbx1->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* basic = new QFormLayout(rzgrpbx1);
    cxtxtdt1 = Box("cxtxtdt1", rzgrpbx1);
    // Given an arrow callback, the combo's drop-down runs the department picker instead of opening
    // a list.
    cbb2 = new ListlessCombo("cbb2", rzgrpbx1, [this] { btn8Click(); });
    // The department comes from the department picker; typing is no way to name one.
    cbb2->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    btn8 = PickButton("btn8", rzgrpbx1);
    cbb1 = Combo("cbb1", rzgrpbx1, false);
    cbb1->addItems({QStringLiteral("男"), QStringLiteral("女")});
    // Age box, limited to 0 through 200, typed without step buttons.
    cxclcdt1 = new QSpinBox(rzgrpbx1);
    cxclcdt1->setObjectName(QStringLiteral("cxclcdt1"));
    cxclcdt1->setRange(0, 200);
    cxclcdt1->setButtonSymbols(QAbstractSpinBox::NoButtons);
    cxtxtdt2 = Box("cxtxtdt2", rzgrpbx1);
    cxdtdt1 = new DateBox(QStringLiteral("cxdtdt1"), QStringLiteral("出生日期"), rzgrpbx1);
    cxdtdt1->setNullable(true);
    // Without a callback the combo paints as a plain line edit, so job titles are typed freely.
    cbb3 = new ListlessCombo("cbb3", rzgrpbx1);
    cxtxtdt4 = Box("cxtxtdt4", rzgrpbx1);
    basic->addRow(QStringLiteral("联系人"), Required(cxtxtdt1));
    basic->addRow(QStringLiteral("部门"), Required(cbb2, btn8));
    basic->addRow(QStringLiteral("性别"), cbb1);
    basic->addRow(QStringLiteral("年龄"), cxclcdt1);
    basic->addRow(QStringLiteral("身份证号"), cxtxtdt2);
    basic->addRow(QStringLiteral("出生日期"), cxdtdt1);
    basic->addRow(QStringLiteral("职务"), cbb3);
    basic->addRow(QStringLiteral("编号"), Required(cxtxtdt4));
    groups->addWidget(rzgrpbx1, 1);

    rzgrpbx2 = new QGroupBox(QStringLiteral("其他情况"), this);
    rzgrpbx2->setObjectName(QStringLiteral("rzgrpbx2"));
    auto* other = new QFormLayout(rzgrpbx2);
    cxclcdt2 = Money("cxclcdt2", rzgrpbx2);
    cxclcdt3 = Money("cxclcdt3", rzgrpbx2);
    cxtxtdt3 = Box("cxtxtdt3", rzgrpbx2);
    cxdtdt2 = new DateBox(QStringLiteral("cxdtdt2"), QStringLiteral("上岗日期"), rzgrpbx2);
    cxdtdt2->setNullable(true);
    other->addRow(QStringLiteral("基本工资"), cxclcdt2);
    other->addRow(QStringLiteral("津贴"), cxclcdt3);
    other->addRow(QStringLiteral("备注"), cxtxtdt3);
    other->addRow(QStringLiteral("上岗日期"), cxdtdt2);
    groups->addWidget(rzgrpbx2, 1);
    root->addLayout(groups, 1);

    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    // Tab order runs down the basic group, then the other group, then save and exit.
    ChainTabOrder({cxtxtdt1, cbb2, cbb1, cxclcdt1, cxtxtdt2, cxdtdt1, cbb3, cxtxtdt4, cxclcdt2, cxclcdt3,
                   cxtxtdt3, cxdtdt2, btn1, btn2});

    AttachTipPanel(this, QStringLiteral("rzgrpbx14"));

    connect(btn1, &QPushButton::clicked, this, &Tt_user_wh::btn1Click);
    connect(btn8, &QPushButton::clicked, this, &Tt_user_wh::btn8Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Tt_user_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // Runs on every showing, so the boxes are refilled from whatever row is current each time the
    // window opens.
    FormShow();
}

void Tt_user_wh::FormShow() {
    // Modes other than 1 and 2 leave the title and the boxes unchanged.
    const int mode = userwh_mode;
    if (mode == 1) {
        setWindowTitle(QStringLiteral("新增"));
        // Users added here get the default password (see save), so the notice shows it.
        lbl1->setText(QStringLiteral("注意:新增用户默认密码是：“") + DefaultUserPassword() +
                      QStringLiteral("”"));
    } else if (mode == 2) {
        setWindowTitle(QStringLiteral("修改"));
        lbl1->clear();
        const DataSet& q = t_dm->qryuserinfo;
        // With no open query or no current row, the boxes keep what they hold.
        if (q.active() && !q.isEmpty()) {
            const auto f = [&q](const char* name) { return q.field(QLatin1String(name)); };
            cxtxtdt1->setText(f("name").asString());
            cxtxtdt4->setText(f("userbh").asString());
            // findText gives -1 for a sex not in the list, which leaves the combo blank.
            cbb1->setCurrentIndex(cbb1->findText(f("sex").asString().trimmed()));
            cxtxtdt2->setText(f("sfz").asString());
            // Age is stored as text; a blank or non-numeric value reads as 0.
            cxclcdt1->setValue(f("age").asString().trimmed().toInt());
            cbb2->setEditText(f("bm").asString());
            cbb3->setEditText(f("zw").asString());
            cxtxtdt3->setText(f("bz").asString());
            cxclcdt2->setValue(f("jbgz").asFloat());
            cxclcdt3->setValue(f("jt").asFloat());
            // A null date clears the box instead of showing some default date.
            cxdtdt1->setDate(f("csrq").isNull() ? QDate() : f("csrq").asDate());
            cxdtdt2->setDate(f("sgrq").isNull() ? QDate() : f("sgrq").asDate());
        }
    }
    cxtxtdt1->setFocus();
}

// The base handler runs first and sets key to 0 when it has used the key, and then nothing more is
// done; setting key to 0 here likewise swallows the key.
void Tt_user_wh::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return;
    const bool enter = formrows::IsEnterKey(key);
    if (focus == cbb2 || focus == cbb2->lineEdit()) {
        // Any typing key except Enter is swallowed on the department box, whether focus is on the
        // combo or on its inner line edit, so only the picker sets it; Enter still passes on.
        if (!enter && TypesText(key)) key = 0;
        return;
    }
    // Number boxes move on with Enter like the text boxes.
    QWidget* box = qobject_cast<QAbstractSpinBox*>(focus) ? focus : focus->parentWidget();
    if (!qobject_cast<QAbstractSpinBox*>(box) || box->window() != this) return;
    if (enter) {
        key = 0;
        focusNextChild();
    }
}

void Tt_user_wh::btn8Click() {
    const std::optional<NodePick> pick = RunPicker(NodePickRequest{1, PickTree::Departments}, this);
    // A cancelled pick, or a pick without a name, leaves the department as it was.
    if (pick && pick->name) SetPickedText(cbb2, *pick->name);
}

void Tt_user_wh::btn1Click() {
    try {
        save();
    } catch (const AppError& e) {
        // The list shows what the database holds, still on the user being edited.
        Guarded([] { t_dm->qryuserinfo.refresh(QStringLiteral("userid")); });
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

// A name picks a user in every window that names staff, and the staff number is the log-in key, so both
// belong to one user only; "系统管理员" belongs to the administrator's row alone.
bool Tt_user_wh::refusedAsDuplicate(const QString& name, const QString& number, int mode,
                                    const QVariant& ownId) {
    Connection& con = t_dm->con1;
    const bool editing = mode == 2;
    // When editing, the user's own row is left out. coalesce keeps rows with a null userid in
    // play, since null<>:b is neither true nor false and would drop them. Example: editing user 7
    // and keeping the name "张三" matches only other users named "张三".
    const QString others = editing ? QStringLiteral(" and coalesce(userid,-1)<>:b") : QString();
    SqlParams params{{QStringLiteral("a"), name}};
    if (editing) params.append({QStringLiteral("b"), ownId});

    // The name test reads t_user_info_detail through the shared userinfodetail query, which is
    // reopened here.
    DataSet& found = t_dm->userinfodetail;
    found.reopen(QStringLiteral("select * from t_user_info_detail where name=:a") + others, params);
    QString taken = found.isEmpty() ? QString() : found.field(QStringLiteral("name")).asString();
    // If no other row holds the name but it is the administrator's name, the name is still
    // refused. The only exception is mode 2 editing a row whose trimmed name is already that name,
    // so the administrator's own row can be saved unchanged.
    if (taken.isEmpty() && name == kAdministratorName) {
        const bool ownRowIsAdministrator =
            editing &&
            t_dm->qryuserinfo.field(QStringLiteral("name")).asString().trimmed() == kAdministratorName;
        if (!ownRowIsAdministrator) taken = name;
    }
    if (!taken.isEmpty()) {
        Msg().showMessage(QLatin1Char('"') + taken + QStringLiteral("\"已经存在,请重新输入"));
        cxtxtdt1->setFocus();
        return true;
    }

    // The same parameters are reused with the number in place of the name, which keeps the own-row
    // exclusion.
    params[0].second = number;
    const QVariant sameNumber =
        con.scalar(QStringLiteral("select userbh from t_user_info where userbh=:a") + others, params);
    // Any value returned means another row has the number; an invalid result is taken as no match.
    if (sameNumber.isValid()) {
        Msg().showMessage(QStringLiteral("编号\"") + sameNumber.toString() +
                          QStringLiteral("\"已经存在,请重新输入"));
        cxtxtdt4->setFocus();
        return true;
    }
    return false;
}

// Copies the boxes into the current record of q, which the caller has already put into edit or
// append. Text is trimmed, pinyin initials come from the name, age is written as text and empty
// dates as null; the id and password are left to the caller.
void Tt_user_wh::writeUser(DataSet& q, const QString& name, const QString& number) {
    q.setField(QStringLiteral("name"), name);
    q.setField(QStringLiteral("userbh"), number);
    q.setField(QStringLiteral("pym"), PinyinInitials(name));
    q.setField(QStringLiteral("sex"), cbb1->currentText().trimmed());
    q.setField(QStringLiteral("sfz"), cxtxtdt2->text().trimmed());
    q.setField(QStringLiteral("age"), QString::number(cxclcdt1->value()));
    q.setField(QStringLiteral("csrq"), NullableDate(cxdtdt1));
    q.setField(QStringLiteral("sgrq"), NullableDate(cxdtdt2));
    q.setField(QStringLiteral("bm"), cbb2->currentText().trimmed());
    q.setField(QStringLiteral("zw"), cbb3->currentText().trimmed());
    q.setField(QStringLiteral("jbgz"), cxclcdt2->value());
    q.setField(QStringLiteral("jt"), cxclcdt3->value());
    q.setField(QStringLiteral("bz"), cxtxtdt3->text().trimmed());
}

// Clears the personal fields after an add but keeps the department, staff number and remarks, so
// the next entry needs a new number before it will save.
void Tt_user_wh::clearForNext() {
    cxtxtdt1->clear();
    cbb1->setCurrentIndex(-1);
    cxtxtdt2->clear();
    cxdtdt1->setDate(QDate());
    cbb3->setEditText(QString());
    cxdtdt2->setDate(QDate());
    cxclcdt1->setValue(0);
    cxclcdt2->setValue(0);
    cxclcdt3->setValue(0);
    cxtxtdt1->setFocus();
}

void Tt_user_wh::save() {
    // Checks stop at the first empty required box and put focus there.
    const QString name = cxtxtdt1->text().trimmed();
    const QString number = cxtxtdt4->text().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入员工姓名"));
        cxtxtdt1->setFocus();
        return;
    }
    if (cbb2->currentText().trimmed().isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入员工部门"));
        cbb2->setFocus();
        return;
    }
    if (!CheckDateBoxes(this)) return;
    if (number.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入员工编号"));
        cxtxtdt4->setFocus();
        return;
    }
    const int mode = userwh_mode;
    // Any other mode saves nothing, silently.
    if (mode != 1 && mode != 2) return;
    DataSet& q = t_dm->qryuserinfo;
    // Editing needs a current row; without one the save does nothing.
    if (mode == 2 && (!q.active() || q.isEmpty())) return;
    // The edited row's id is read before the transaction so that the duplicate tests can leave
    // that row out.
    const QVariant ownId = mode == 2 ? q.field(QStringLiteral("userid")).value() : QVariant();

    // The tests, the number and the write go together, so no other save slips in between.
    Transaction tr(t_dm->con1);
    // A refused duplicate returns before commit; the message has already been shown and focus
    // moved.
    if (refusedAsDuplicate(name, number, mode, ownId)) return;

    if (mode == 2) {
        q.edit();
        writeUser(q, name, number);
        q.post();
        tr.commit();
        return;
    }
    // Adding reopens qryuserinfo on the whole table before appending, replacing whatever it held.
    q.reopen(QStringLiteral("select * from t_user_info"));
    q.append();
    // The new id comes from NextUserId on the same connection, inside the transaction.
    q.setField(QStringLiteral("userid"), NextUserId(t_dm->con1));
    // Only the hash of the default password is stored; the notice from FormShow tells the user
    // what it is.
    q.setField(QStringLiteral("pass"), HashPassword(DefaultUserPassword()));
    writeUser(q, name, number);
    q.post();
    tr.commit();
    // The window stays open for the next entry; errors thrown above reach btn1Click instead.
    clearForNext();
}

REGISTER_WINDOW(Tt_user_wh)
