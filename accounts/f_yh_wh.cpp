/*
 * Edits one money account in a dialog: FormShow fills the boxes from the current row of
 * t_dm->yhdetail in yhwh_mode 2, or else sets the opening amount to 0, and btn1Click adds or
 * changes the account, then reopens yhdetail on it. The opening amount is kept twice: m_opening
 * holds the text as typed, while cxclcdt3 shows it formatted whenever it lacks focus. textEdited,
 * the focus filter and setOpening keep the two in step.
 */
#include "accounts/f_yh_wh.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/numberbox.h"
#include "rules/money.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_yh_wh::Tt_yh_wh(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_yh_wh"));
    setWindowTitle(QStringLiteral("账户管理"));
    resize(420, 260);
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cxtxtdt3 = formrows::Box("cxtxtdt3", this);
    cxclcdt3 = formrows::Box("cxclcdt3", this);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    form->addRow(QStringLiteral("账户名称"), cxtxtdt3);
    form->addRow(QStringLiteral("期初金额"), cxclcdt3);
    form->addRow(QStringLiteral("摘要"), mmo1);
    root->addLayout(form);
    const formrows::SaveExit strip = formrows::AddSaveExit(root, this, "btn1", "btn3");
    btn1 = strip.save;
    btn3 = strip.exit;
    btn3->setText(QStringLiteral("退出(Esc)"));
    cxclcdt3->installEventFilter(this);
    // textEdited fires only on user edits, not on setText, so the formatted display never
    // overwrites the typed amount.
    connect(cxclcdt3, &QLineEdit::textEdited, this, [this](const QString& typed) { m_opening = typed; });
    connect(btn1, &QPushButton::clicked, this, GuardedSlot([this] { btn1Click(); }));
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs on every show, so a reopened dialog is refilled from the list's current row.
void Tt_yh_wh::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    Guarded([this] { FormShow(); });
}

void Tt_yh_wh::FormShow() {
    const DataSet& q = t_dm->yhdetail;
    if (yhwh_mode == 2 && q.active() && q.currentIndex() >= 0) {
        m_current = q.field(QStringLiteral("yhname")).asString();
        cxtxtdt3->setText(m_current);
        // qcje is read as a float and turned back into text, which then goes through the same
        // display as typed input.
        setOpening(Field(QVariant(q.field(QStringLiteral("qcje")).asFloat())).asString());
        mmo1->setPlainText(q.field(QStringLiteral("bz")).asString());
        return;
    }
    setOpening(QStringLiteral("0"));
    cxtxtdt3->setFocus();
}

bool Tt_yh_wh::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cxclcdt3 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showOpening();
    return Tt_base_1::eventFilter(watched, event);
}

void Tt_yh_wh::setOpening(const QString& typed) {
    m_opening = typed;
    showOpening();
}

void Tt_yh_wh::showOpening() {
    // While the box has focus, or when m_opening holds no number, the text stands as typed;
    // otherwise it is shown through the "0" pattern.
    const std::optional<double> amount = cxclcdt3->hasFocus() ? std::nullopt : ReadDecimal(m_opening);
    cxclcdt3->setText(amount ? FormatFloat(QStringLiteral("0"), *amount) : m_opening);
}

void Tt_yh_wh::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cxtxtdt3->hasFocus()) {
        // Zeroing key marks Enter as handled for whatever reads it after this method.
        key = 0;
        btn1->setFocus();
    }
}

void Tt_yh_wh::btn1Click() {
    const QString name = cxtxtdt3->text().trimmed();
    if (name.isEmpty()) {
        Msg().showMessage(QStringLiteral("请输入账户名称"));
        cxtxtdt3->setFocus();
        return;
    }
    if (m_opening.trimmed().isEmpty()) m_opening = QStringLiteral("0");
    // Read as typed, not as shown.
    cxclcdt3->setText(m_opening);
    const std::optional<double> opening = ReadNumberBox(cxclcdt3, QStringLiteral("期初金额"));
    // The formatted display comes back whether or not the amount could be read.
    showOpening();
    if (!opening) return;
    // Mode 2 with no account name loaded still adds.
    const bool adding = yhwh_mode != 2 || m_current.isEmpty();
    try {
        if (adding)
            AddMoneyAccount(t_dm->con1, name, *opening, mmo1->toPlainText());
        else
            ChangeMoneyAccount(t_dm->con1, m_current, name, *opening, mmo1->toPlainText());
    } catch (const AccountRefused& e) {
        Msg().showMessage(e.message());
        cxtxtdt3->setFocus();
        return;
    }
    // The list beneath shows the same query: it stands on the saved account.
    DataSet& q = t_dm->yhdetail;
    q.reopen(QStringLiteral("select * from t_yh_detail"));
    q.locate(QStringLiteral("yhname"), name);
    // A change keeps the boxes and follows the new name, so a second save changes the same account
    // again; an add clears them for the next account.
    if (!adding) {
        m_current = name;
        return;
    }
    cxtxtdt3->clear();
    setOpening(QStringLiteral("0"));
    mmo1->clear();
    cxtxtdt3->setFocus();
}

REGISTER_WINDOW(Tt_yh_wh)
