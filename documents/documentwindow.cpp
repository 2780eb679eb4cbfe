/*
 * A document-entry window driven entirely by a DocumentKind. The constructor builds the header
 * boxes, grid, captions and history buttons from the kind. Each showing then restores the saved
 * settings and reloads the kind's shared line data set from the posting's work table. Goods lookup
 * (btn4) leaves the picked goods id in lbl2 and may propose a price. btn11 reads that id, checks
 * the quantity and price, and appends a line to the work table. Edit, delete, void and post
 * (btn5–btn8) all work on that same data set; m_restoring keeps the restore from writing settings
 * back, and m_boxes ties each header role to its widget.
 */
#include "documents/documentwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <cmath>
#include <utility>

#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/decimal.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/numberbox.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/formwait.h"
#include "ui/guarded.h"
#include "ui/openers.h"
#include "ui/reportbuttons.h"
#include "ui/tippanels.h"

namespace {

const QString kNoGoods = QStringLiteral("请重新选择商品信息！");
const QString kGoodsGone = QStringLiteral("请检查商品信息后重新录入！");
const QString kAsk = QStringLiteral("小提示");
// The position of 商品代号 in SearchModes; with that mode chosen, the code box takes digits only.
constexpr int kGoodsIdSearch = 4;

// A key that would put a character into a box, as opposed to Backspace, Enter, moving and function keys.
bool typesText(int key) {
    // Qt gives printable keys codes from Key_Space (0x20) up; Escape and all other special keys
    // start at 0x01000000.
    return key >= Qt::Key_Space && key < 0x01000000;
}

// The labels the base window already has for its boxes.
QLabel* baseLabel(Tt_base* w, const QString& control) {
    // Only these four controls have a label in the base window; every other box gets a new label
    // in buildHeader.
    if (control == QLatin1String("cxtxtdt1")) return w->cxlbl1;
    if (control == QLatin1String("cxtxtdt2")) return w->cxlbl2;
    if (control == QLatin1String("cxtxtdt3")) return w->cxlbl3;
    if (control == QLatin1String("cxdtdt1")) return w->lblDate;
    return nullptr;
}

} // namespace

DocumentWindow::DocumentWindow(DocumentKind kind, QWidget* parent)
    : Tt_base(parent), m_kind(std::move(kind)) {
    setWindowTitle(m_kind.title);
    cxlbl5->setText(m_kind.title);
    buildHeader();

    cxgrd1->setColumns(m_kind.columns);
    cxgrd1->setFooters(m_kind.footers);
    cxgrd1->setDataSet(&lines());

    cbb3->addItems(m_kind.searchModes);
    // No search mode is chosen until FormShow restores one.
    cbb3->setCurrentIndex(-1);
    lblQuantity->setText(m_kind.quantityCaption);
    const bool priced = !m_kind.priceCaption.isEmpty();
    lblPrice->setText(m_kind.priceCaption);
    // Unpriced kinds hide both the price label and the price box; FormKeyDown and btn11Click both
    // check for this.
    lblPrice->setVisible(priced);
    cxclcdt2->setVisible(priced);
    btn11->setText(m_kind.addCaption);
    btn5->setText(m_kind.editCaption);
    btn6->setText(m_kind.deleteCaption);
    btn7->setText(m_kind.voidCaption);
    btn8->setText(m_kind.postCaption);
    // The post and design buttons take the kind's object names, so a box's next or pickedFocus can
    // name them.
    btn8->setObjectName(m_kind.postControl);
    btn12->setObjectName(m_kind.designControl);
    for (const HistoryButton& history : m_kind.histories) {
        auto* button = new QPushButton(history.caption, pnl5);
        button->setObjectName(history.control);
        button->setFlat(true);
        button->setAutoDefault(false);
        addSideButton(button);
        // The HistoryButton is captured by value, so the lambda keeps its own copy after the loop
        // ends.
        connect(button, &QPushButton::clicked, this, [this, history] { openHistory(history); });
    }
    // Purchase-line kinds rename lbl1 to lbl4 and add a hidden lbl3; its text is the picked line's
    // warehouse, which btn11Click writes into the new line's store.
    if (m_kind.purchaseLines) {
        lbl1->setObjectName(QStringLiteral("lbl4"));
        m_lineStore = new QLabel(pnl6);
        m_lineStore->setObjectName(QStringLiteral("lbl3"));
        m_lineStore->hide();
    }
    if (!m_kind.tipPanel.isEmpty()) AttachTipPanel(this, m_kind.tipPanel);

    connect(btn4, &QToolButton::clicked, this, &DocumentWindow::btn4Click);
    connect(btn5, &QPushButton::clicked, this, &DocumentWindow::btn5Click);
    connect(btn6, &QPushButton::clicked, this, &DocumentWindow::btn6Click);
    connect(btn7, &QPushButton::clicked, this, &DocumentWindow::btn7Click);
    connect(btn8, &QPushButton::clicked, this, &DocumentWindow::btn8Click);
    connect(btn11, &QPushButton::clicked, this, &DocumentWindow::btn11Click);
    connect(btn12, &QToolButton::clicked, this, &DocumentWindow::btn12Click);
    connect(cxchckbx1, &QCheckBox::clicked, this, &DocumentWindow::cxchckbx1Click);
    connect(cbb3, &QComboBox::currentIndexChanged, this, &DocumentWindow::cbb3Change);
    // Enter on the grid is the window's own key; what reaches the grid as an activation is a double click.
    connect(cxgrd1, &DataGrid::rowActivated, this, &DocumentWindow::btn5Click);
}

// Dereferences the member pointer on t_dm, so windows of the same kind share one data set.
DataSet& DocumentWindow::lines() const {
    return t_dm->*(m_kind.lines);
}

// Boxes are appended to m_boxes in header order; role lookups therefore return the first box of a
// role in that order.
void DocumentWindow::buildHeader() {
    QList<QList<HeaderField>> rows;
    for (const QList<HeaderBox>& row : m_kind.header) {
        QList<HeaderField> fields;
        for (const HeaderBox& box : row) {
            QWidget* widget = makeBox(box);
            m_boxes.append({box, widget});
            HeaderField field;
            field.box = widget;
            // A check box shows its caption as its own text, so it gets no label.
            if (!qobject_cast<QCheckBox*>(widget)) {
                QLabel* label = baseLabel(this, box.control);
                if (!label) label = new QLabel(pnl2);
                label->setText(box.caption);
                field.label = label;
            }
            if (!box.button.isEmpty()) {
                auto* button = pnl2->findChild<QToolButton*>(box.button);
                // Reuses a button of that name already on pnl2, else creates one; either way, the
                // hint becomes its tooltip.
                if (!button) button = pickerButton(pnl2, box.button, box.hint);
                button->setToolTip(box.hint);
                field.button = button;
                // The index is captured rather than a reference, because m_boxes keeps growing
                // while the header is built and can reallocate, which would leave an earlier
                // reference dangling.
                const int index = m_boxes.size() - 1;
                connect(button, &QToolButton::clicked, this, [this, index] { openPicker(m_boxes[index]); });
            }
            fields << field;
        }
        rows << fields;
    }
    arrangeHeader(rows);
}

QWidget* DocumentWindow::makeBox(const HeaderBox& box) {
    // A direct child with the box's name is reused when the base window has one; otherwise a new
    // widget is created below.
    QWidget* widget = pnl2->findChild<QWidget*>(box.control, Qt::FindDirectChildrenOnly);
    const bool pickerOnly = box.picker.has_value();
    if (box.control.startsWith(QLatin1String("cbb"))) {
        auto* combo = qobject_cast<DropDownCombo*>(widget);
        if (!combo) combo = new DropDownCombo(pnl2);
        combo->addItems(box.items);
        // Starts with no item chosen; FormShow decides the selection.
        combo->setCurrentIndex(-1);
        if (!box.listSql.isEmpty())
            connect(combo, &DropDownCombo::droppingDown, this,
                    [this, combo, sql = box.listSql] { fillList(combo, sql); });
        if (!box.remembered.isEmpty())
            connect(combo, &QComboBox::currentIndexChanged, this,
                    [this, combo, key = box.remembered] { remember(key, combo->currentText()); });
        widget = combo;
    } else if (box.control.startsWith(QLatin1String("cxchckbx"))) {
        // A check box is always created new, even if a child of that name exists.
        widget = new QCheckBox(box.caption, pnl2);
    } else if (box.control.startsWith(QLatin1String("cxdtdt"))) {
        if (!widget) widget = new DateBox(box.control, box.caption, pnl2);
    } else {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (!edit) edit = new QLineEdit(pnl2);
        // Boxes filled by their pickers take no typing, input methods included.
        if (pickerOnly) edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        if (box.role == HeaderRole::Paid || box.role == HeaderRole::Discount) {
            connect(edit, &QLineEdit::editingFinished, this, [edit] {
                // A money box left empty is set to "0" when editing ends.
                if (edit->text().trimmed().isEmpty()) edit->setText(QStringLiteral("0"));
            });
        }
        if (box.role == HeaderRole::Discount)
            connect(edit, &QLineEdit::textEdited, this, &DocumentWindow::discountChanged);
        widget = edit;
    }
    widget->setObjectName(box.control);
    return widget;
}

QWidget* DocumentWindow::headerBox(HeaderRole role) const {
    const Box* box = boxOf(role);
    return box ? box->widget : nullptr;
}

// A widget inside a box, such as a combo's line edit or a part of a DateBox, counts as that box; a
// null focus matches nothing.
const DocumentWindow::Box* DocumentWindow::boxOf(const QWidget* focus) const {
    for (const Box& box : m_boxes)
        if (focus && (box.widget == focus || box.widget->isAncestorOf(focus))) return &box;
    return nullptr;
}

const DocumentWindow::Box* DocumentWindow::boxOf(HeaderRole role) const {
    for (const Box& box : m_boxes)
        if (box.header.role == role) return &box;
    return nullptr;
}

QString DocumentWindow::boxText(const Box& box) const {
    // Texts are trimmed; check boxes and date boxes give an empty string.
    if (auto* edit = qobject_cast<QLineEdit*>(box.widget)) return edit->text().trimmed();
    if (auto* combo = qobject_cast<QComboBox*>(box.widget)) return combo->currentText().trimmed();
    return {};
}

// nullptr when the kind has no box of that role or the box is not a line edit.
QLineEdit* DocumentWindow::moneyBox(HeaderRole role) const {
    return qobject_cast<QLineEdit*>(headerBox(role));
}

DocumentHeader DocumentWindow::headerTexts() const {
    DocumentHeader h;
    for (const Box& box : m_boxes) {
        // When two boxes share a role, the later one's text is kept; money and check-box roles are
        // left to readHeader and goodsRequest.
        switch (box.header.role) {
        case HeaderRole::Partner:
            h.partner = boxText(box);
            break;
        case HeaderRole::Handler:
            h.handler = boxText(box);
            break;
        case HeaderRole::Warehouse:
            h.store = boxText(box);
            break;
        case HeaderRole::ToWarehouse:
            h.toStore = boxText(box);
            break;
        case HeaderRole::Remark:
            h.remark = boxText(box);
            break;
        case HeaderRole::Account:
            h.account = boxText(box);
            break;
        case HeaderRole::CostBasis:
            h.costBasis = boxText(box);
            break;
        case HeaderRole::Strategy:
            h.strategy = boxText(box);
            break;
        case HeaderRole::Date:
            if (auto* date = qobject_cast<DateBox*>(box.widget)) h.date = date->date();
            break;
        case HeaderRole::Paid:
        case HeaderRole::Discount:
        case HeaderRole::LastPurchase:
        case HeaderRole::Received:
        case HeaderRole::Wallet:
            break;
        }
    }
    return h;
}

std::optional<DocumentHeader> DocumentWindow::readHeader() {
    // The date boxes are checked first; if any is rejected, no header is read at all.
    if (!CheckDateBoxes(this)) return std::nullopt;
    DocumentHeader h = headerTexts();
    for (const HeaderRole role : {HeaderRole::Paid, HeaderRole::Discount}) {
        const Box* box = boxOf(role);
        if (!box) continue;
        // A static_cast, relying on makeBox having made every Paid and Discount box a QLineEdit.
        auto* edit = static_cast<QLineEdit*>(box->widget);
        if (edit->text().trimmed().isEmpty()) edit->setText(QStringLiteral("0"));
        // An empty box counts as 0; a value that cannot be read gives nullopt, which stops the
        // posting.
        const std::optional<double> value = ReadNumberBox(edit, box->header.caption);
        if (!value) return std::nullopt;
        (role == HeaderRole::Paid ? h.paid : h.discount) = *value;
    }
    return h;
}

void DocumentWindow::showEvent(QShowEvent* event) {
    Tt_base::showEvent(event);
    // Runs on every show, not only the first, so settings, lines and date are refreshed each time.
    FormShow();
}

void DocumentWindow::FormShow() {
    const IniFile ini = ConfigIni();
    const bool settings = ini.exists();
    // While set, the combo index changes below skip remember and cbb3Change, so restoring does not
    // write settings back.
    m_restoring = true;
    // Without a config file the print box starts unticked; with one, a missing key counts as
    // ticked.
    cxchckbx1->setChecked(settings && ini.readBool(QStringLiteral("PRINTS"), m_kind.printKey, true));
    const auto restore = [&](QComboBox* combo, const QString& key) {
        const QString stored = settings ? ini.readString(m_kind.section, key) : QString();
        int item = stored.isEmpty() ? -1 : combo->findText(stored);
        // A stored text the combo does not hold falls back to the first item when a config file
        // exists; without one, and without firstItemsWithoutSettings, the combo stays empty (-1).
        if (item < 0 && (settings || m_kind.firstItemsWithoutSettings) && combo->count() > 0) item = 0;
        combo->setCurrentIndex(item);
    };
    restore(cbb3, QStringLiteral("CHAXUN"));
    for (const Box& box : m_boxes) {
        // Remembered boxes are combos, since only cbb boxes may set remembered.
        if (!box.header.remembered.isEmpty()) restore(static_cast<QComboBox*>(box.widget), box.header.remembered);
        if (box.header.role == HeaderRole::LastPurchase) static_cast<QCheckBox*>(box.widget)->setChecked(true);
        const auto* strategy =
            box.header.picker ? std::get_if<StrategyPickRequest>(&*box.header.picker) : nullptr;
        if (settings && strategy && !strategy->key.isEmpty()) {
            const QString stored = ini.readString(strategy->section, strategy->key);
            auto* combo = static_cast<QComboBox*>(box.widget);
            if (!stored.isEmpty()) {
                // A default whose strategy has been deleted since leaves the box empty.
                fillList(combo, box.header.listSql);
                combo->setCurrentIndex(combo->findText(stored, Qt::MatchFixedString));
            }
        }
    }
    m_restoring = false;

    // Errors from the reload are caught by Guarded, so the rest of the showing still runs.
    Guarded([&] { reloadLines(); });
    if (auto* date = qobject_cast<DateBox*>(headerBox(HeaderRole::Date))) date->setDate(Today());
    cxtxtdt4->setFocus();
    // Paid is computed from the lines just loaded, or set to "0" when there are none.
    refreshSettlement();
}

void DocumentWindow::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
    // The base window goes first; a key it has set to 0 is already handled.
    Tt_base::FormKeyDown(key, shift);
    if (key == 0) return;
    switch (key) {
    // Function keys work wherever the focus is, before any box handling.
    case Qt::Key_F8:
        key = 0;
        btn8Click();
        return;
    case Qt::Key_F9:
        key = 0;
        btn5Click();
        return;
    case Qt::Key_F10:
        key = 0;
        btn6Click();
        return;
    case Qt::Key_F11:
        key = 0;
        btn7Click();
        return;
    default:
        break;
    }
    QWidget* focus = QApplication::focusWidget();
    const bool enter = formrows::IsEnterKey(key);
    if (const Box* box = boxOf(focus)) {
        if (box->header.picker) {
            // Filled by its picker only: Enter moves on from a filled box and opens the picker for an empty
            // one.
            if (enter) {
                key = 0;
                // An empty box opens its picker; a filled one passes the focus to the box's next.
                if (boxText(*box).isEmpty())
                    openPicker(*box);
                else
                    focusControl(box->header.next);
            } else if (key == Qt::Key_Backspace) {
                // Backspace clears a picker combo's choice; in a picker text box it passes
                // through.
                if (auto* combo = qobject_cast<QComboBox*>(box->widget)) {
                    key = 0;
                    combo->setCurrentIndex(-1);
                }
            } else if (typesText(key)) {
                key = 0;
            }
        } else if (enter && !box->header.emptyMessage.isEmpty() && boxText(*box).isEmpty()) {
            key = 0;
            Msg().showMessage(box->header.emptyMessage);
        } else if (enter && !box->header.next.isEmpty()) {
            key = 0;
            focusControl(box->header.next);
        }
        // Any other key in a header box is left for the box itself.
        return;
    }
    if (focus == cxtxtdt4) {
        if (enter) {
            key = 0;
            btn4Click();
        } else if (cbb3->currentIndex() == kGoodsIdSearch && typesText(key) &&
                   !(key >= Qt::Key_0 && key <= Qt::Key_9)) {
            key = 0;
        }
    } else if (!enter) {
        return;
    } else if (focus == cxclcdt1) {
        key = 0;
        if (cxclcdt2->isVisible())
            cxclcdt2->setFocus();
        else
            btn11->setFocus();
    } else if (focus == cxclcdt2) {
        key = 0;
        btn11->setFocus();
    } else if (focus == btn11) {
        key = 0;
        btn11Click();
    } else if (focus == cxgrd1->view()) {
        key = 0;
        // The kind decides whether Enter on the grid edits the line or returns to the code box.
        if (m_kind.gridEnterEdits)
            btn5Click();
        else
            cxtxtdt4->setFocus();
    }
}

void DocumentWindow::focusControl(const QString& name) {
    if (name.isEmpty()) return;
    // Searches all descendants by object name; an empty or unknown name leaves the focus where it
    // is.
    if (auto* w = findChild<QWidget*>(name)) w->setFocus();
}

// A refusal names the role of the box to correct: the kind's header box of that role.
void DocumentWindow::focusRole(std::optional<HeaderRole> role) {
    if (QWidget* box = role ? headerBox(*role) : nullptr) box->setFocus();
}

bool DocumentWindow::open(const DocumentOpening& opening) {
    // The mode value is set before the window opens, so the report opened can read who called it.
    if (opening.mode) *opening.mode = opening.value;
    return OpenWindowOrSayMissing(opening.window, this);
}

void DocumentWindow::openPicker(const Box& box) {
    Guarded([&] {
        const std::optional<Pick> pick = RunPicker(*box.header.picker, this);
        // A cancelled picker changes nothing, not even the focus.
        if (!pick) return;
        // A tree picked without a node leaves the box as it is, and the focus moves on all the same.
        if (const std::optional<QString> name = PickedName(*pick)) SetPickedText(box.widget, *name);
        focusControl(box.header.pickedFocus);
    });
}

void DocumentWindow::openHistory(const HistoryButton& history) {
    Guarded([&] {
        // Refused only when the button asks for a partner and the partner box is empty or blank;
        // the focus then goes to that box.
        if (!history.partnerMissing.isEmpty() && headerTexts().partner.isEmpty()) {
            Msg().showMessage(history.partnerMissing);
            if (QWidget* partner = headerBox(HeaderRole::Partner)) partner->setFocus();
            return;
        }
        if (!history.operation.isEmpty()) {
            // A named operation bypasses the right check and the target.
            RunNamedOperation(history.operation, this);
            return;
        }
        if (!history.right.isEmpty() && !CheckRight(history.right, history.ending)) return;
        open(history.target);
    });
}

void DocumentWindow::fillList(QComboBox* combo, const QString& sql) {
    Guarded([&] { FillComboFromQuery(combo, sql); });
}

void DocumentWindow::remember(const QString& key, const QString& text) {
    // Skipped while FormShow restores; otherwise the text is written to the kind's section under
    // key.
    if (m_restoring) return;
    Guarded([&] {
        IniFile ini = ConfigIni();
        ini.writeString(m_kind.section, key, text);
    });
}

void DocumentWindow::reloadLines(bool keepRow) {
    DataSet& l = lines();
    // The current row is remembered only if the data set was already open.
    const int row = l.active() ? l.currentIndex() : -1;
    l.reopen(QStringLiteral("select * from ") + m_kind.posting->workTable);
    // For example, row 5 after the table has shrunk to 5 records is out of range, and the data set
    // keeps whatever row reopen left current.
    if (keepRow && row >= 0 && row < l.recordCount()) l.setCurrentIndex(row);
}

bool DocumentWindow::hasLines() const {
    return lines().active() && !lines().isEmpty();
}

void DocumentWindow::refreshSettlement() {
    // The amount footer goes through SettlementText, honouring signlessSettlement; without lines,
    // paid is "0".
    if (QLineEdit* paid = moneyBox(HeaderRole::Paid))
        paid->setText(hasLines() ? SettlementText(cxgrd1->footerText(QStringLiteral("amount")),
                                                  m_kind.signlessSettlement)
                                 : QStringLiteral("0"));
}

void DocumentWindow::discountChanged() {
    QLineEdit* discount = moneyBox(HeaderRole::Discount);
    QLineEdit* paid = moneyBox(HeaderRole::Paid);
    if (!discount || !paid) return;
    // An emptied discount box is rewritten as "0" while typing and then counts as 0.
    if (discount->text().trimmed().isEmpty()) discount->setText(QStringLiteral("0"));
    // A number still being typed ("-", "1.") changes nothing yet.
    const std::optional<double> d = ReadDecimal(discount->text());
    if (!d) return;
    if (!hasLines()) {
        paid->setText(QStringLiteral("0"));
        return;
    }
    // For example, amount 120.50 and discount 20 give "100.50"; with signless settlement, an
    // amount of -120.50 gives the same. If the footer cannot be read, paid is left unchanged.
    const std::optional<double> total = ReadDecimal(cxgrd1->footerText(QStringLiteral("amount")));
    if (total) paid->setText(QString::asprintf("%.2f", (m_kind.signlessSettlement ? std::fabs(*total) : *total) - *d));
}

void DocumentWindow::lineOperation(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const AppError& e) {
        // Only AppError is caught: a pending append or edit is cancelled, the error shown, and the
        // lines reloaded on the same row.
        lines().cancel();
        ShowErrorBox(e);
        Guarded([&] { reloadLines(true); });
    }
}

void DocumentWindow::btn4Click() {
    Guarded([&] {
        if (m_kind.lookupCheck) {
            // The check sees the header as typed; a refusal shows its message and focuses the box
            // of the role it names.
            if (const std::optional<Refusal> refusal = m_kind.lookupCheck(headerTexts())) {
                Msg().showMessage(refusal->message);
                focusRole(refusal->role);
                return;
            }
        }
        // The purchase-line picker takes precedence over the goods picker; a kind with neither
        // does nothing here.
        if (m_kind.purchaseLines)
            pickPurchaseLine();
        else if (m_kind.goods)
            pickGoods();
    });
}

GoodsPickRequest DocumentWindow::goodsRequest() {
    GoodsPickRequest r = *m_kind.goods;
    // The combo index is cast to the picker's search field, so SearchModes must keep the picker's
    // field order; -1 (no mode) is passed through as it is.
    r.field = GoodsSearch(cbb3->currentIndex());
    // The id search with an empty code searches the id 0, and the code box says so.
    if (r.field == GoodsSearch::Id && cxtxtdt4->text().trimmed().isEmpty())
        cxtxtdt4->setText(QStringLiteral("0"));
    r.code = cxtxtdt4->text().trimmed();
    const DocumentHeader h = headerTexts();
    r.store = h.store;
    r.strategy = h.strategy;
    r.costBasis = CostBasisOf(h.costBasis);
    // Only kinds with a last-purchase box set this; the others keep the value from the kind's
    // request.
    if (auto* check = qobject_cast<QCheckBox*>(headerBox(HeaderRole::LastPurchase)))
        r.lastPurchase = check->isChecked();
    return r;
}

void DocumentWindow::pickGoods() {
    const std::optional<GoodsPick> pick = RunPicker(goodsRequest(), this);
    if (!pick) return;
    lbl1->show();
    lbl1->setText(m_kind.goodsMessage + QString::number(pick->id) + QLatin1Char(']') + pick->name +
                  QStringLiteral("..."));
    // lbl2 holds the picked id until btn11Click reads it and clears it, so adding needs a lookup
    // first.
    lbl2->setText(QString::number(pick->id));
    // A proposed price replaces the price box's text; without one, the text is kept.
    if (pick->price) cxclcdt2->setText(*pick->price);
    cxclcdt1->setFocus();
}

void DocumentWindow::pickPurchaseLine() {
    PurchaseLinePickRequest r = *m_kind.purchaseLines;
    r.field = GoodsSearch(cbb3->currentIndex());
    r.code = cxtxtdt4->text().trimmed();
    const std::optional<PurchaseLinePick> pick = RunPicker(r, this);
    if (!pick) return;
    lbl2->setText(QString::number(pick->goodsid));
    m_lineStore->setText(pick->store);
    lbl1->show();
    lbl1->setText(QStringLiteral("正在调整仓库[") + pick->store + QStringLiteral("]的商品：") + pick->goods +
                  QStringLiteral("..."));
    // The picked line's quantity, shown with two decimals, becomes the proposed quantity; the
    // focus then goes to the price.
    cxclcdt1->setText(QString::asprintf("%.2f", pick->quantity));
    cxclcdt2->setFocus();
}

void DocumentWindow::btn11Click() {
    lineOperation([&] {
        bool chosen = false;
        const qint64 goodsid = lbl2->text().toLongLong(&chosen);
        // An empty or non-numeric lbl2 means no goods has been picked since the last add.
        if (!chosen) {
            Msg().showMessage(kNoGoods);
            cxtxtdt4->setFocus();
            return;
        }
        const bool priced = !m_kind.priceCaption.isEmpty();
        const auto zero = [](QLineEdit* box) {
            const QString typed = box->text().trimmed();
            return typed.isEmpty() || typed == QLatin1String("0");
        };
        for (const auto& [box, message] : {std::pair{cxclcdt1, m_kind.zeroQuantity}, std::pair{cxclcdt2, m_kind.zeroPrice}}) {
            // Each check applies only when the kind sets its message; only "" and exactly "0"
            // count as zero, so "0.0" passes.
            if (!message.isEmpty() && zero(box)) {
                Msg().showMessage(message);
                box->setFocus();
                return;
            }
        }
        if (priced && cxclcdt2->text().trimmed().isEmpty()) cxclcdt2->setText(QStringLiteral("0"));
        // An empty or "0" quantity becomes emptyQuantity, for example "1".
        if (zero(cxclcdt1)) cxclcdt1->setText(m_kind.emptyQuantity);
        const std::optional<double> quantity = ReadNumberBox(cxclcdt1, m_kind.quantityCaption);
        if (!quantity) return;
        double price = 0;
        if (priced) {
            const std::optional<double> p = ReadNumberBox(cxclcdt2, m_kind.priceCaption);
            // The product of quantity and price must fit the price box as well as each value on
            // its own.
            if (!p || !AmountFitsBox(*quantity * *p, cxclcdt2, m_kind.priceCaption)) return;
            price = *p;
        }

        // The goods' texts are read again at add time, so the line holds what is stored now; a
        // goods deleted since the lookup is refused with kGoodsGone.
        DataSet goods(
            &t_dm->con1,
            QStringLiteral("select goods, spec, unit, company, color, bz from t_goods_info where goodsid=:a"));
        goods.setParam(QStringLiteral("a"), goodsid);
        goods.open();
        if (goods.isEmpty()) {
            Msg().showMessage(kGoodsGone);
            cxtxtdt4->setFocus();
            return;
        }

        DataSet& l = lines();
        // Reloaded first, so the line is appended to the work table as it now stands.
        reloadLines();
        l.append();
        l.setField(QStringLiteral("goodsid"), goodsid);
        for (const char* column : {"goods", "spec", "unit", "company", "color"})
            l.setField(QLatin1String(column), goods.field(QLatin1String(column)).asString());
        if (priced) {
            l.setField(QStringLiteral("price"), RoundTo6(price));
            l.setField(QStringLiteral("amount"), RoundTo6(*quantity * price));
        }
        l.setField(QStringLiteral("total"), RoundTo6(*quantity));
        // Only purchase-line kinds write store, taken from the picked line.
        if (m_lineStore) l.setField(QStringLiteral("store"), m_lineStore->text());
        l.setField(QStringLiteral("bz"), m_kind.lineRemarkFromGoods
                                             ? goods.field(QStringLiteral("bz")).asString()
                                             : QString(QLatin1String("")));
        l.post();

        // All inputs and the goods choice are cleared; the code box is cleared only for
        // purchase-line kinds, and otherwise keeps its text for the next lookup.
        cxclcdt1->clear();
        cxclcdt2->clear();
        lbl1->hide();
        lbl1->clear();
        lbl2->clear();
        if (m_lineStore) {
            m_lineStore->clear();
            cxtxtdt4->clear();
        }
        refreshSettlement();
        cxtxtdt4->setFocus();
    });
}

void DocumentWindow::btn5Click() {
    lineOperation([&] {
        // With no lines, nothing opens.
        if (!hasLines()) return;
        RunLineEditor(m_kind.editorProfile(), this);
        // The editor writes the current line back; the grid shows it as stored.
        reloadLines(true);
    });
}

void DocumentWindow::btn6Click() {
    lineOperation([&] {
        DataSet& l = lines();
        if (!hasLines()) return;
        const QString goods = l.field(QStringLiteral("goods")).asString();
        // The question names the goods of the current line; answering no leaves it in place.
        if (!Msg().askYesNo(QStringLiteral("确定删除") + goods + QStringLiteral("吗？"), kAsk)) return;
        l.remove();
        refreshSettlement();
    });
}

void DocumentWindow::btn7Click() {
    lineOperation([&] {
        if (!Msg().askYesNo(m_kind.voidQuestion, kAsk)) return;
        // Voiding deletes every row of the work table, not only the current line.
        t_dm->con1.execute(QStringLiteral("delete from ") + m_kind.posting->workTable);
        reloadLines();
        refreshSettlement();
    });
}

void DocumentWindow::btn8Click() {
    Guarded([&] {
        // Reloaded first, so the check and the posting see the lines as stored.
        reloadLines(true);
        if (!hasLines()) return;
        const std::optional<DocumentHeader> header = readHeader();
        if (!header) return;
        const PrintStep print =
            cxchckbx1->isChecked() ? PrintPostedDocument(m_kind.templateName, this) : PrintStep();
        // The posting runs on con1 with the header read above, the print step and ShowWait.
        const PostingOutcome outcome = m_kind.posting->post(t_dm->con1, *header, print, ShowWait);
        // Posted: the grid shows the emptied work table; failed or refused: the lines as they are.
        reloadLines(true);
        QString message = outcome.message;
        // A print that failed after the commit says why; a failed posting names only the operation.
        if (outcome.posted() && !outcome.detail.isEmpty()) message += QLatin1Char('\n') + outcome.detail;
        if (!message.isEmpty()) Msg().showMessage(message);
        // Focuses the box of the role in the outcome; with no role, the focus stays.
        focusRole(outcome.role);
    });
}

void DocumentWindow::btn12Click() {
    // The template is designed against t_dm->detail rather than against the lines.
    DesignReportTemplate(m_kind.templateName, &t_dm->detail, this);
}

void DocumentWindow::cxchckbx1Click() {
    Guarded([&] {
        IniFile ini = ConfigIni();
        // clicked fires only on user clicks, not on the setChecked in FormShow, so this needs no
        // m_restoring check.
        ini.writeBool(QStringLiteral("PRINTS"), m_kind.printKey, cxchckbx1->isChecked());
    });
    if (m_kind.printClickFocusesCode) cxtxtdt4->setFocus();
}

void DocumentWindow::cbb3Change() {
    if (m_restoring) return;
    remember(QStringLiteral("CHAXUN"), cbb3->currentText());
    // A new search mode empties the code box, so the next lookup starts from fresh input.
    cxtxtdt4->clear();
    cxtxtdt4->setFocus();
}
