/*
 * Edits one partner row of the shared query qrycompanyinfo in the mode the opener left in
 * companywh_mode. On each show, FormShow fills the boxes from the current row when modifying or
 * copying. The class combo is filled only through the class window Tt_flwh, opened by btn8 or by
 * Enter on an empty combo. btn1 runs save, which checks the two required boxes and then, inside
 * one transaction, checks for a duplicate name and writes the row. A modify also writes the new
 * name into t_ysjs_detail and t_yfjs_detail. An add or copy takes the next id from NextCompanyId.
 */
#include "masterdata/f_company_wh.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "data/numbering.h"
#include "masterdata/listlesscombo.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/pinyin.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

using namespace formrows;

namespace {

// The title for each mode. Slot 0 is empty so the mode can index the array directly, and FormShow
// only reads slots 1 to 3.
const char* const kCaptions[] = {"", "新增", "修改", "复制新增"};

} // namespace

// cxtxtdt8 stays hidden. It carries the partner's id so that save and nameTaken can find the row
// being modified.
Tt_company_wh::Tt_company_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_company_wh"));
    resize(582, 204);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    rzgrpbx1 = new QGroupBox(QStringLiteral("客户信息"), this);
    rzgrpbx1->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* grid = new QGridLayout(rzgrpbx1);
    cxtxtdt8 = Box("cxtxtdt8", rzgrpbx1);
    cxtxtdt8->hide();
    cxtxtdt1 = Box("cxtxtdt1", rzgrpbx1);
    cxtxtdt2 = Box("cxtxtdt2", rzgrpbx1);
    cbb1 = new ListlessCombo("cbb1", rzgrpbx1);
    // cbb2 is given btn8Click as its callback, so it opens the same class picker as btn8.
    cbb2 = new ListlessCombo("cbb2", rzgrpbx1, [this] { btn8Click(); });
    // The class comes from the class picker; typing is no way to name one.
    cbb2->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    btn8 = PickButton("btn8", rzgrpbx1);
    cxtxtdt4 = Box("cxtxtdt4", rzgrpbx1);
    cxtxtdt5 = Box("cxtxtdt5", rzgrpbx1);
    cxtxtdt6 = Box("cxtxtdt6", rzgrpbx1);
    cxtxtdt7 = Box("cxtxtdt7", rzgrpbx1);
    cxtxtdt3 = Box("cxtxtdt3", rzgrpbx1);
    Place(grid, 0, 0, QStringLiteral("单位名称"), Required(cxtxtdt1));
    Place(grid, 0, 1, QStringLiteral("类别"), Required(cbb2, btn8));
    Place(grid, 1, 0, QStringLiteral("地址"), cxtxtdt2);
    Place(grid, 1, 1, QStringLiteral("省份"), cbb1);
    Place(grid, 2, 0, QStringLiteral("开户银行"), cxtxtdt4);
    Place(grid, 2, 1, QStringLiteral("账号"), cxtxtdt5);
    Place(grid, 3, 0, QStringLiteral("开户名称"), cxtxtdt6);
    Place(grid, 3, 1, QStringLiteral("税号"), cxtxtdt7);
    Place(grid, 4, 0, QStringLiteral("备注"), cxtxtdt3);
    grid->addWidget(cxtxtdt8, 5, 0);
    root->addWidget(rzgrpbx1, 1);

    const SaveExit strip = AddSaveExit(root, this);
    btn1 = strip.save;
    btn2 = strip.exit;

    // The hidden id box and the picker button are left out of the tab chain.
    ChainTabOrder(
        {cxtxtdt1, cxtxtdt2, cbb1, cbb2, cxtxtdt4, cxtxtdt5, cxtxtdt6, cxtxtdt7, cxtxtdt3, btn1, btn2});

    AttachTipPanel(this, QStringLiteral("rzgrpbx11"));

    connect(btn1, &QPushButton::clicked, this, &Tt_company_wh::btn1Click);
    connect(btn8, &QPushButton::clicked, this, &Tt_company_wh::btn8Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

// FormShow runs on every show, so the boxes are refilled from whatever row the list is on at that
// moment.
void Tt_company_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    FormShow();
}

// Mode 1 fills nothing, so an add starts from the boxes as they are. Mode 3 copies the current
// row, id included, into the boxes, but save gives the copy a new id.
void Tt_company_wh::FormShow() {
    const int mode = companywh_mode;
    setWindowTitle(mode >= 1 && mode <= 3 ? QString::fromUtf8(kCaptions[mode]) : QString());
    const DataSet& q = t_dm->qrycompanyinfo;
    if ((mode == 2 || mode == 3) && q.active() && !q.isEmpty()) {
        const auto f = [&q](const char* name) { return q.field(QLatin1String(name)).asString(); };
        cxtxtdt1->setText(f("companyinfo"));
        cbb2->setEditText(f("khmc"));
        cxtxtdt2->setText(f("address"));
        cxtxtdt4->setText(f("khh"));
        cxtxtdt5->setText(f("zh"));
        cxtxtdt6->setText(f("khxm"));
        cxtxtdt7->setText(f("sh"));
        cxtxtdt8->setText(f("companyid"));
        cbb1->setEditText(f("sf"));
        cxtxtdt3->setText(f("bz"));
    }
    cxtxtdt1->setFocus();
}

// The base handles the key first. A key it sets to 0 has already been consumed, and each branch
// here sets it to 0 to consume it too.
void Tt_company_wh::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    QWidget* focus = QApplication::focusWidget();
    const bool enter = formrows::IsEnterKey(key);
    if (focus == cbb2 || focus == cbb2->lineEdit()) {
        // Enter on an empty class box opens the picker. Any typed character is dropped, because
        // the class can only be picked.
        if (enter && cbb2->currentText().trimmed().isEmpty()) {
            key = 0;
            btn8Click();
        } else if (!enter && TypesText(key)) {
            key = 0;
        }
    } else if (focus == cxtxtdt3 && enter) {
        key = 0;
        btn1->setFocus();
    }
}

// Asks Tt_flwh for a node of the partner class tree with mode 3. A pick comes back without a name
// when no node was current, and then the box keeps its text.
void Tt_company_wh::btn8Click() {
    const std::optional<NodePick> pick = RunPicker(NodePickRequest{3, PickTree::PartnerClasses}, this);
    if (pick && pick->name) SetPickedText(cbb2, *pick->name);
}

// save reports its own validation problems. Only an AppError from the database reaches this catch.
void Tt_company_wh::btn1Click() {
    try {
        save();
    } catch (const AppError& e) {
        // The list shows what the database holds, still on the partner being edited.
        Guarded([] { t_dm->qrycompanyinfo.refresh(QStringLiteral("companyid")); });
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

// Partner names are the key every other window finds a partner by, so no two partners share one.
bool Tt_company_wh::nameTaken(const QString& name, int mode) {
    // When modifying, the partner's own id is excluded. Renaming partner 12 to its present name
    // therefore finds no row, while any other partner with that name is still found. coalesce lets
    // rows with a null id still be compared.
    DataSet& found = t_dm->companyinfodetail;
    if (mode == 2)
        found.reopen(
            QStringLiteral("select * from t_company_info_detail where companyinfo=:a and "
                           "coalesce(companyid,-1)<>:b"),
            {{QStringLiteral("a"), name}, {QStringLiteral("b"), cxtxtdt8->text().trimmed().toLongLong()}});
    else
        found.reopen(QStringLiteral("select * from t_company_info_detail where companyinfo=:a"),
                     {{QStringLiteral("a"), name}});
    // The message quotes the name as stored on the row that was found.
    if (found.isEmpty()) return false;
    Msg().showMessage(QLatin1Char('"') + found.field(QStringLiteral("companyinfo")).asString() +
                      QStringLiteral("\"已经存在,请重新输入"));
    cxtxtdt1->setFocus();
    return true;
}

// Used by both the modify and the append path. pym holds the pinyin initials derived from the
// trimmed name.
void Tt_company_wh::writePartner(DataSet& q) {
    const QString name = cxtxtdt1->text().trimmed();
    q.setField(QStringLiteral("companyinfo"), name);
    q.setField(QStringLiteral("khmc"), cbb2->currentText().trimmed());
    q.setField(QStringLiteral("pym"), PinyinInitials(name));
    q.setField(QStringLiteral("address"), cxtxtdt2->text().trimmed());
    q.setField(QStringLiteral("khh"), cxtxtdt4->text().trimmed());
    q.setField(QStringLiteral("zh"), cxtxtdt5->text().trimmed());
    q.setField(QStringLiteral("khxm"), cxtxtdt6->text().trimmed());
    q.setField(QStringLiteral("sh"), cxtxtdt7->text().trimmed());
    q.setField(QStringLiteral("sf"), cbb1->currentText().trimmed());
    q.setField(QStringLiteral("bz"), cxtxtdt3->text().trimmed());
}

// Checks run in this order: name, then class, then mode, then that a current row exists for a
// modify. The last two return without a message.
void Tt_company_wh::save() {
    const QString name = cxtxtdt1->text().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入单位名称"));
        cxtxtdt1->setFocus();
        return;
    }
    if (cbb2->currentText().trimmed().isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入客户类别"));
        cbb2->setFocus();
        return;
    }
    const int mode = companywh_mode;
    if (mode < 1 || mode > 3) return;
    DataSet& q = t_dm->qrycompanyinfo;
    if (mode == 2 && (!q.active() || q.isEmpty())) return;

    Connection& con = t_dm->con1;
    // The name test, the number and the write go together, so no other save slips in between.
    Transaction tr(con);
    // A taken name returns before any write, so the transaction is left without a commit.
    if (nameTaken(name, mode)) return;

    // A modify changes the current row of the shared query in place, so the list shows the change
    // at once.
    if (mode == 2) {
        q.edit();
        writePartner(q);
        q.post();
        // Open items carry the partner's name; the settlement journal keeps the name it was written with.
        const SqlParams params{{QStringLiteral("n"), name},
                               {QStringLiteral("a"), cxtxtdt8->text().trimmed().toLongLong()}};
        con.execute(QStringLiteral("update t_ysjs_detail set companyinfo=:n where companyid=:a"), params);
        con.execute(QStringLiteral("update t_yfjs_detail set companyinfo=:n where companyid=:a"), params);
        tr.commit();
        Msg().showMessage(QStringLiteral("操作成功！"));
        return;
    }

    // An add or copy reopens the shared query on the whole table before appending, so the list's
    // query holds every partner afterwards.
    q.reopen(QStringLiteral("select * from t_company_info"));
    q.append();
    // The id is taken inside the transaction, together with the name test and the write.
    q.setField(QStringLiteral("companyid"), NextCompanyId(t_dm->con1));
    writePartner(q);
    q.post();
    tr.commit();
    Msg().showMessage(QStringLiteral("操作成功！"));
    // A copy closes the window. An add clears the boxes for the next partner but keeps the class
    // in cbb2 and the hidden id box.
    if (mode == 3) {
        accept();
        return;
    }
    for (QLineEdit* e : {cxtxtdt1, cxtxtdt2, cxtxtdt4, cxtxtdt5, cxtxtdt6, cxtxtdt7, cxtxtdt3})
        e->clear();
    cbb1->setEditText(QString());
    cxtxtdt1->setFocus();
}

REGISTER_WINDOW(Tt_company_wh)
