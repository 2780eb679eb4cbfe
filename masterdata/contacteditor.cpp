/*
 * A dialog that adds or edits one contact row in a shared query, laid out from a
 * ContactEditorDescription. The constructor fetches the query from t_dm and lays the name box and
 * the described boxes in a two-column grid. Each show reads *m_d.mode and fills the boxes: from
 * the owner query when adding (mode 1), or from the current contact row when editing (mode 2).
 * Saving runs inside GuardedEdit, either appending a row for the owner key or editing the current
 * row. The department box only takes text from its picker.
 */
#include "masterdata/contacteditor.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/f_dm.h"
#include "masterdata/listlesscombo.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "ui/formrows.h"
#include "ui/guarded.h"
#include "ui/modes.h"
#include "ui/openers.h"

using namespace formrows;

ContactEditor::ContactEditor(ContactEditorDescription description, QWidget* parent)
    : Tt_base_1(parent), m_d(std::move(description)) {
    // If t_dm is missing or lacks the query, the constructor throws AppError, so every other
    // method dereferences m_contacts without testing it.
    m_contacts = t_dm ? t_dm->query(m_d.query) : nullptr;
    if (!m_contacts) throw AppError(QStringLiteral("没有共享查询: ") + m_d.query);
    setObjectName(m_d.objectName);
    resize(m_d.size);
    setEnterMovesFocus(true);
    auto* root = new QVBoxLayout(this);

    auto* group = new QGroupBox(m_d.group, this);
    group->setObjectName(QStringLiteral("rzgrpbx1"));
    auto* grid = new QGridLayout(group);
    m_name = Box("cxtxtdt8", group);
    ShowOnly(m_name);
    // The hidden id box carries the owner key from FormShow to save.
    m_id = Box("cxtxtdt9", group);
    m_id->hide();
    // The name takes cell 0, so each described box sits one cell later than its index in
    // m_d.boxes; the caption loop undoes this with i - 1.
    QList<QWidget*> cells{m_d.nameRequired ? Required(m_name) : m_name};
    QList<QWidget*> tabs;
    for (const ContactBox& b : m_d.boxes) {
        QWidget* box;
        QWidget* extra = nullptr;
        // A box is one of four things: a text box, the department combo, a list-less combo when
        // there are no items, or a combo of the items with its edit text cleared so that none
        // appears chosen.
        if (b.kind == ContactBox::Kind::Text) {
            box = Box(b.name, group);
        } else if (b.kind == ContactBox::Kind::Department) {
            // The department comes from its picker, which the box's arrow opens as its button does.
            m_department = new ListlessCombo(b.name, group, [this] { btn8Click(); });
            m_department->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
            extra = PickButton("btn8", group);
            // The button and the combo's arrow both call btn8Click, so there is one path to the
            // picker.
            connect(static_cast<QPushButton*>(extra), &QPushButton::clicked, this, &ContactEditor::btn8Click);
            box = m_department;
        } else if (b.items.isEmpty()) {
            // Free text: nothing to drop down.
            box = new ListlessCombo(b.name, group);
        } else {
            QComboBox* combo = Combo(b.name, group);
            combo->addItems(b.items);
            combo->setEditText(QString());
            box = combo;
        }
        tabs << box;
        // A box with a button always goes through Required, which receives the button as well;
        // other boxes do so only when marked required.
        cells << (b.required || extra ? Required(box, extra) : box);
    }
    for (int i = 0; i < cells.size(); ++i) {
        const QString caption = i == 0 ? m_d.nameCaption : m_d.boxes[i - 1].caption;
        // Cells fill two per row. With three cells, the name goes to row 0 column 0, the first box
        // to row 0 column 1 and the second to row 1 column 0. The hidden id then lands in row (3 +
        // 1) / 2 = 2, below the last.
        Place(grid, i / 2, i % 2, caption, cells[i]);
    }
    grid->addWidget(m_id, (cells.size() + 1) / 2, 0);
    root->addWidget(group, 1);

    const SaveExit strip = AddSaveExit(root, this);
    tabs << strip.save << strip.exit;
    // Tab order runs through the described boxes, then save and exit; the name box is left out.
    ChainTabOrder(tabs);
    connect(strip.save, &QPushButton::clicked, this, &ContactEditor::btn1Click);
    connect(strip.exit, &QPushButton::clicked, this, &QDialog::reject);
}

QString ContactEditor::caption() const {
    // 1 titles the dialog as adding and 2 as editing; any other value gives an empty title, and
    // FormShow and save then touch neither the boxes nor the query.
    const int mode = *m_d.mode;
    return mode == 1 ? QStringLiteral("新增") : mode == 2 ? QStringLiteral("修改") : QString();
}

QString ContactEditor::boxText(const ContactBox& box) const {
    // The box is found by its object name. A missing widget, or one that is neither a combo nor a
    // line edit, yields an empty string, which writeContact then stores in the column.
    QWidget* w = findChild<QWidget*>(QLatin1String(box.name));
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText().trimmed();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().trimmed();
    return {};
}

void ContactEditor::setBoxText(const ContactBox& box, const QString& text) {
    QWidget* w = findChild<QWidget*>(QLatin1String(box.name));
    if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
}

void ContactEditor::showEvent(QShowEvent* event) {
    // FormShow runs on every show, so reopening the dialog refills it from the queries as they are
    // then.
    Tt_base_1::showEvent(event);
    FormShow();
}

void ContactEditor::FormShow() {
    const int mode = *m_d.mode;
    setWindowTitle(caption());
    if (mode == 1) {
        const DataSet* owner = t_dm->query(m_d.ownerQuery);
        // If the owner query is closed or empty, the id stays blank, and save in mode 1 later
        // returns without adding anything.
        if (owner && owner->active() && !owner->isEmpty()) {
            m_id->setText(owner->field(m_d.ownerKey).asString());
            m_name->setText(owner->field(m_d.ownerName).asString());
        }
    } else if (mode == 2) {
        const DataSet& q = *m_contacts;
        if (q.active() && !q.isEmpty()) {
            m_id->setText(q.field(m_d.ownerKey).asString());
            m_name->setText(q.field(m_d.nameColumn).asString());
            for (const ContactBox& b : m_d.boxes) setBoxText(b, q.field(b.column).asString());
        }
    }
    // Focus starts on the first described box, skipping the name.
    if (!m_d.boxes.isEmpty()) findChild<QWidget*>(QLatin1String(m_d.boxes.first().name))->setFocus();
}

void ContactEditor::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    Tt_base_1::FormKeyDown(key, shift);
    // The base may clear key to 0 when it has handled the key; forms without a department box need
    // no filter.
    if (key == 0 || !m_department) return;
    QWidget* focus = QApplication::focusWidget();
    const bool enter = formrows::IsEnterKey(key);
    // The department comes from the picker only.
    if ((focus == m_department || focus == m_department->lineEdit()) && !enter && TypesText(key)) key = 0;
}

void ContactEditor::btn8Click() {
    const std::optional<NodePick> pick = RunPicker(NodePickRequest{4, PickTree::Departments}, this);
    // A cancelled pick, or one without a name, leaves the department text unchanged.
    if (pick && pick->name && m_department) SetPickedText(m_department, *pick->name);
}

void ContactEditor::btn1Click() {
    // save runs inside GuardedEdit on the contacts query.
    GuardedEdit(*m_contacts, [this] { save(); });
}

void ContactEditor::writeContact(DataSet& q) {
    // Every described box is written to its own column, in description order, including empty
    // ones.
    for (const ContactBox& b : m_d.boxes) q.setField(b.column, boxText(b));
}

void ContactEditor::save() {
    const int mode = *m_d.mode;
    setWindowTitle(caption());
    DataSet& q = *m_contacts;
    if (mode == 1) {
        bool ok = false;
        // The owner key comes from the hidden id box; an empty or non-numeric id makes ok false,
        // and nothing is added.
        const qint64 owner = m_id->text().trimmed().toLongLong(&ok);
        // A contact belongs to a partner or staff member; without one there is nothing to add it to.
        if (!ok) return;
        // The shared query is reopened on the whole table before the append, so whatever it held
        // before is replaced.
        q.reopen(QStringLiteral("select * from ") + m_d.table);
        q.append();
        q.setField(m_d.ownerKey, owner);
        q.setField(m_d.nameColumn, m_name->text().trimmed());
        writeContact(q);
        q.post();
    } else if (mode == 2) {
        // Editing needs an open query with a current row; otherwise nothing is written.
        if (!q.active() || q.isEmpty()) return;
        q.edit();
        writeContact(q);
        q.post();
    }
}
