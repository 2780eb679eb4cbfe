#include "masterdata/f_member.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/fmain.h"
#include "data/f_dm.h"
#include "masterdata/listsearch.h"
#include "platform/clock.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "rules/memberprice.h"
#include "rules/members.h"
#include "rules/rights.h"
#include "rules/session.h"
#include "rules/settings.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/picks.h"
#include "ui/reportbuttons.h"

namespace members {

QString PlainNumber(const Field& f) {
    return PlainNumber(f.asFloat());
}

QString PlainNumber(double v) {
    return Field(QVariant(v)).asString();
}

void OpenWindowOf(const QString& className, QWidget* opener) {
    if (!OpenWindow(className, opener)) Msg().showMessage(QStringLiteral("该功能窗口尚未提供"));
}

bool HasCurrentRow(const DataSet& ds) {
    return ds.active() && !ds.isEmpty() && ds.currentIndex() >= 0;
}

bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsTypedKey(int key) {
    // Qt numbers the keys without a character from 0x01000000 on.
    return (key > 0 && key < 0x01000000) || IsEnterKey(key) || key == Qt::Key_Backspace;
}

static const QDate kNoDate(1900, 1, 1);

void MakeDateBoxNullable(QDateEdit* box) {
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    box->setCalendarPopup(true);
    box->setMinimumDate(kNoDate);
    box->setSpecialValueText(QStringLiteral(" "));
    box->setDate(kNoDate);
}

void SetDateBox(QDateEdit* box, const QDate& date) {
    box->setDate(date.isValid() ? date : kNoDate);
}

QDate DateBoxValue(const QDateEdit* box) {
    return box->date() <= kNoDate ? QDate() : box->date();
}

void AppendLedger(const LedgerRow& row) {
    t_dm->con1.execute(
        QStringLiteral("insert into t_member_gz (card,xcard,cznr,xfjf,xfqb,total,dhzp,fsrq,userid) "
                       "values (:card,:xcard,:cznr,:xfjf,:xfqb,:total,:dhzp,:fsrq,:userid)"),
        {{QStringLiteral("card"), row.card},
         {QStringLiteral("xcard"), row.xcard},
         {QStringLiteral("cznr"), row.cznr},
         {QStringLiteral("xfjf"), row.xfjf},
         {QStringLiteral("xfqb"), row.xfqb},
         {QStringLiteral("total"), row.total},
         {QStringLiteral("dhzp"), row.dhzp},
         {QStringLiteral("fsrq"), Now()},
         {QStringLiteral("userid"), Login().userId()}});
}

} // namespace members

using namespace members;

namespace {

// The search choices of cbb3 and the column each one searches.
struct SearchChoice {
    const char16_t* caption;
    const char* column;
};
constexpr SearchChoice kSearchChoices[] = {
    {u"按[卡号]", "card"},  {u"按[会员]", "member"}, {u"按[会员]拼音码", "pym"},
    {u"按[身份证]", "sfz"}, {u"按[手机]", "sj"},
};

QPushButton* makeButton(QWidget* parent, QLayout* layout, const char* name, const QString& caption,
                        const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

} // namespace

Tt_member::Tt_member(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_member"));
    setWindowTitle(QStringLiteral("会员管理"));
    auto* root = new QVBoxLayout(this);

    lbl1 = new QLabel(QStringLiteral("会员管理"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    QFont bold = lbl1->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    lbl1->setFont(bold);
    root->addWidget(lbl1);

    auto* search = new QHBoxLayout;
    cbb3 = new QComboBox(this);
    cbb3->setObjectName(QStringLiteral("cbb3"));
    for (const auto& c : kSearchChoices)
        cbb3->addItem(QString::fromUtf16(c.caption));
    rb1 = new QRadioButton(QStringLiteral("模糊查询"), this);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb1->setChecked(true);
    rb2 = new QRadioButton(QStringLiteral("精确查询"), this);
    rb2->setObjectName(QStringLiteral("rb2"));
    cxtxtdt1 = new QLineEdit(this);
    cxtxtdt1->setObjectName(QStringLiteral("cxtxtdt1"));
    m_search.emplace(cbb3, cxtxtdt1, QStringLiteral("MEMBERCHAXUN"));
    search->addWidget(cbb3);
    search->addWidget(rb1);
    search->addWidget(rb2);
    search->addWidget(cxtxtdt1, 1);
    btn8 = makeButton(this, search, "btn8", QStringLiteral("查询"), QStringLiteral("模糊查询"));
    root->addLayout(search);

    auto* body = new QHBoxLayout;
    cxgrd1 = new DataGrid(QStringLiteral("cxgrd1"), QStringLiteral("cxgrdbtblvw1"), this);
    cxgrd1->setDataSet(&t_dm->member);
    cxgrd1->setColumns({
        {QStringLiteral("hydj"), QStringLiteral("等级"), 60, {}},
        {QStringLiteral("card"), QStringLiteral("卡号"), 90, {}},
        {QStringLiteral("member"), QStringLiteral("会员"), 80, {}},
        {QStringLiteral("sex"), QStringLiteral("性别"), 40, {}},
        {QStringLiteral("age"), QStringLiteral("年龄"), 40, {}},
        {QStringLiteral("xfcs"), QStringLiteral("消费次数"), 60, QStringLiteral("0")},
        {QStringLiteral("jf"), QStringLiteral("积分"), 70, QStringLiteral("0.00")},
        {QStringLiteral("ydjf"), QStringLiteral("已兑积分"), 70, QStringLiteral("0.00")},
        {QStringLiteral("dzqb"), QStringLiteral("电子钱包"), 70, QStringLiteral("0.00")},
        {QStringLiteral("czcs"), QStringLiteral("充值次数"), 60, QStringLiteral("0")},
        {QStringLiteral("sj"), QStringLiteral("手机"), 90, {}},
        {QStringLiteral("dh"), QStringLiteral("电话"), 90, {}},
        {QStringLiteral("csrq"), QStringLiteral("出生日期"), 80, {}},
        {QStringLiteral("sfz"), QStringLiteral("身份证"), 130, {}},
        {QStringLiteral("address"), QStringLiteral("地址"), 150, {}},
        {QStringLiteral("jdrq"), QStringLiteral("建档日期"), 80, {}},
        {QStringLiteral("ty"), QStringLiteral("停用"), 40, {}},
        {QStringLiteral("bz"), QStringLiteral("备注"), 120, {}},
    });
    cxgrd1->setFooters({
        GridFooter(QStringLiteral("member"), GridFooter::Kind::Count, QStringLiteral("记录:0")),
        GridFooter(QStringLiteral("xfcs"), GridFooter::Kind::Sum, QStringLiteral("0")),
        GridFooter(QStringLiteral("jf"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
        GridFooter(QStringLiteral("ydjf"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
        GridFooter(QStringLiteral("dzqb"), GridFooter::Kind::Sum, QStringLiteral("0.00")),
        GridFooter(QStringLiteral("czcs"), GridFooter::Kind::Sum, QStringLiteral("0")),
    });
    body->addWidget(cxgrd1, 1);

    pnl2 = new QWidget(this);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    auto* col = new QVBoxLayout(pnl2);
    col->setContentsMargins(0, 0, 0, 0);
    rzbtbtn1 = makeButton(pnl2, col, "rzbtbtn1", QStringLiteral("新增"));
    rzbtbtn2 = makeButton(pnl2, col, "rzbtbtn2", QStringLiteral("修改"));
    rzbtbtn3 = makeButton(pnl2, col, "rzbtbtn3", QStringLiteral("删除"));
    btn3 = makeButton(pnl2, col, "btn3", QStringLiteral("会员等级"));
    btn15 = makeButton(pnl2, col, "btn15", QStringLiteral("会员充值"));
    btn16 = makeButton(pnl2, col, "btn16", QStringLiteral("积分调整"));
    btn17 = makeButton(pnl2, col, "btn17", QStringLiteral("现金奖励"));
    btn11 = makeButton(pnl2, col, "btn11", QStringLiteral("积分转换"));
    btn19 = makeButton(pnl2, col, "btn19", QStringLiteral("会员过户"));
    btn4 = makeButton(pnl2, col, "btn4", QStringLiteral("会员赠品"));
    btn1 = makeButton(pnl2, col, "btn1", QStringLiteral("会员跟踪"));
    btn2 = makeButton(pnl2, col, "btn2", QStringLiteral("销售汇总"));
    btn22 = makeButton(pnl2, col, "btn22", QStringLiteral("销售明细"));
    btn21 = makeButton(pnl2, col, "btn21", QStringLiteral("会员选择"));
    btn5 = makeButton(pnl2, col, "btn5", QStringLiteral("生日提醒"), QStringLiteral("三天内会员生日提醒"));
    btn14 = makeButton(pnl2, col, "btn14", QStringLiteral("导出"));
    btn13 = makeButton(pnl2, col, "btn13", QStringLiteral("打印"));
    btn12 = makeButton(pnl2, col, "btn12", QStringLiteral("计算"));
    btn10 = makeButton(pnl2, col, "btn10", QStringLiteral("帮助"));
    btn9 = makeButton(pnl2, col, "btn9", QStringLiteral("退出"));
    col->addStretch(1);
    body->addWidget(pnl2);
    root->addLayout(body, 1);

    connect(rzbtbtn1, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn1Click(); }));
    connect(rzbtbtn2, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn2Click(); }));
    connect(rzbtbtn3, &QPushButton::clicked, this, GuardedSlot([this] { rzbtbtn3Click(); }));
    connect(btn3, &QPushButton::clicked, this, GuardedSlot([this] { btn3Click(); }));
    connect(btn15, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(1); }));
    connect(btn16, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(2); }));
    connect(btn17, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(3); }));
    connect(btn11, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(4); }));
    connect(btn19, &QPushButton::clicked, this, GuardedSlot([this] { walletOperation(5); }));
    connect(btn4, &QPushButton::clicked, this, GuardedSlot([this] { btn4Click(); }));
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn2, &QPushButton::clicked, this, GuardedSlot([this] { btn2Click(); }));
    connect(btn22, &QPushButton::clicked, this, GuardedSlot([this] { btn22Click(); }));
    connect(btn21, &QPushButton::clicked, this, GuardedSlot([this] { btn21Click(); }));
    connect(btn5, &QPushButton::clicked, this, GuardedSlot([this] { btn5Click(); }));
    connect(btn8, &QPushButton::clicked, this, GuardedSlot([this] { btn8Click(); }));
    connect(btn14, &QPushButton::clicked, this, GuardedSlot([this] { ExportGridByExtension(cxgrd1); }));
    connect(btn13, &QPushButton::clicked, this, GuardedSlot([this] {
                PopupPrintMenu(btn13, QStringLiteral("会员信息"), QStringLiteral("会员信息"), &t_dm->member);
            }));
    connect(btn12, &QPushButton::clicked, this, GuardedSlot([] { StartCalculator(); }));
    connect(btn10, &QPushButton::clicked, this, [] { OpenHelpFile(); });
    connect(btn9, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbb3, &QComboBox::currentIndexChanged, this, GuardedSlot([this] { cbb3Change(); }));
    connect(cxgrd1->view(), &QAbstractItemView::doubleClicked, this,
            GuardedSlot([this] { gridDoubleClick(); }));
}

void Tt_member::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_member::FormShow() {
    m_search->restore();
    cxtxtdt1->setFocus();

    if (!pickerMode()) {
        btn21->hide();
        t_dm->member.reopen(QStringLiteral("select * from t_member"));
        return;
    }
    // The picker keeps the member operations for those who may keep members.
    pnl2->setVisible(RequireRight(QStringLiteral("会员管理")));
    btn21->show();
    PickOpener* opener = OpenerOf(this);
    const QString text = opener ? opener->memberQuery(member_mode) : QString();
    t_dm->member.reopen(
        QStringLiteral("select * from t_member where member like :a or card like :a or sj like :a "
                       "or sfz like :a or pym like :a"),
        {{QStringLiteral("a"), QStringLiteral("%") + text + QStringLiteral("%")}});
    cxgrd1->view()->setFocus();
}

bool Tt_member::pickerMode() const {
    return member_mode == 2 || member_mode == 3;
}

void Tt_member::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if (key == 0) return;
    QWidget* focus = QApplication::focusWidget();
    Guarded([&] {
        if (focus == cxtxtdt1 && IsEnterKey(key)) {
            key = 0;
            btn8Click();
        } else if (focus == cxgrd1->view() && pickerMode() && IsTypedKey(key)) {
            key = 0;
            btn21Click();
        }
    });
}

void Tt_member::gridDoubleClick() {
    if (pickerMode())
        btn21Click();
    else
        rzbtbtn2Click();
}

void Tt_member::btn21Click() {
    if (!pickerMode()) return;
    DataSet& m = t_dm->member;
    if (!HasCurrentRow(m)) {
        Msg().showMessage(QStringLiteral("请单击选择一个会员！"));
        return;
    }
    if (m.field(QStringLiteral("ty")).asBoolean()) {
        Msg().showMessage(QStringLiteral("会员卡") + m.field(QStringLiteral("card")).asString() +
                          QStringLiteral("已经停用"));
        cxgrd1->view()->setFocus();
        return;
    }
    HandOver(this, MemberPick{member_mode, m.field(QStringLiteral("memberid")).asLargeInt(),
                              m.field(QStringLiteral("card")).asString(), m.field(QStringLiteral("member")).asString(),
                              m.field(QStringLiteral("hydj")).asString(), m.field(QStringLiteral("jf")).asFloat(),
                              LevelDiscount(m.field(QStringLiteral("djzk")))});
}

void Tt_member::btn8Click() {
    const int choice = qBound(0, cbb3->currentIndex(), int(std::size(kSearchChoices)) - 1);
    const QString column = QLatin1String(kSearchChoices[choice].column);
    QVariant value;
    const QString condition = TextCondition(column, cxtxtdt1->text().trimmed(), rb1->isChecked(), value);
    t_dm->member.reopen(QStringLiteral("select * from t_member where ") + condition,
                        {{QStringLiteral("a"), value}});
}

void Tt_member::cbb3Change() {
    if (m_search->restoring()) return;
    m_search->remember();
    cxtxtdt1->clear();
    cxtxtdt1->setFocus();
}

// The dashboard's birthday list, so that both select alike.
void Tt_member::btn5Click() {
    ReopenBirthdayList(t_dm->member, Today());
}

void Tt_member::rzbtbtn1Click() {
    memberwh_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_wh"), this);
}

void Tt_member::rzbtbtn2Click() {
    if (!HasCurrentRow(t_dm->member)) return;
    memberwh_mode = 2;
    OpenWindowOf(QStringLiteral("Tt_member_wh"), this);
}

void Tt_member::rzbtbtn3Click() {
    DataSet& m = t_dm->member;
    if (!HasCurrentRow(m)) return;
    if (!Msg().askYesNo(QStringLiteral("确定删除会员:") + m.field(QStringLiteral("member")).asString() +
                            QStringLiteral("吗？"),
                        QStringLiteral("小提示")))
        return;
    m.remove();
}

void Tt_member::btn3Click() {
    memberdj_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_dj"), this);
}

void Tt_member::walletOperation(int mode) {
    DataSet& m = t_dm->member;
    if (!HasCurrentRow(m)) return;
    if (m.field(QStringLiteral("ty")).asBoolean()) {
        Msg().showMessage(QStringLiteral("会员卡") + m.field(QStringLiteral("card")).asString() +
                          QStringLiteral("已经停用"));
        cxgrd1->view()->setFocus();
        return;
    }
    membercz_mode = mode;
    OpenWindowOf(QStringLiteral("Tt_member_cz"), this);
}

void Tt_member::btn4Click() {
    memberzp_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_zp"), this);
}

void Tt_member::btn1Click() {
    if (!CheckRight(QStringLiteral("会员跟踪"), RefusalEnding::B)) return;
    if (!HasCurrentRow(t_dm->member)) return;
    membergz_mode = 1;
    OpenWindowOf(QStringLiteral("Tt_member_gz"), this);
}

void Tt_member::btn2Click() {
    if (!CheckRight(QStringLiteral("会员消费汇总"), RefusalEnding::B)) return;
    memberxshz_mode = 2;
    OpenWindowOf(QStringLiteral("Tt_member_xs_hz"), this);
}

void Tt_member::btn22Click() {
    if (!CheckRight(QStringLiteral("会员消费明细"), RefusalEnding::B)) return;
    if (!HasCurrentRow(t_dm->member)) return;
    memberxsdetail_mode = 3;
    OpenWindowOf(QStringLiteral("Tt_member_xs_detail"), this);
}

REGISTER_WINDOW(Tt_member)
