/*
 * Reads and writes the counter window's boxes on behalf of the windows it opens, reaching each box
 * by its object name through the opener helpers. Box trims what it reads, while Write passes text
 * through unchanged. The member functions chain: clearing goes through ShowCounterMember, which
 * writes the name and then the details.
 */
#include "pos/counterboxes.h"

#include <QDateEdit>

#include "data/f_dm.h"
#include "ui/picker.h"

namespace {

QString Box(QWidget* counter, const char* name) { return ReadFromOpener(counter, QLatin1String(name)).trimmed(); }

void Write(QWidget* counter, const char* name, const QString& text) {
    WriteToOpener(counter, QLatin1String(name), text);
}

} // namespace

void RefreshCounterTotals(QWidget* counter) {
    // Both boxes are overwritten from the current ticket in the shared sale query on each call.
    const TicketTotals t = CounterTotals(t_dm->sale);
    Write(counter, "cxtxtdt8", t.amount);
    Write(counter, "cxtxtdt9", t.quantity);
}

CounterSale ReadCounterSale(QWidget* counter) {
    CounterSale s;
    // When the opener has no date edit by that name, the date stays a null QDate.
    if (auto* date = qobject_cast<QDateEdit*>(OpenerControl(counter, QStringLiteral("cxdtdt1"))))
        s.date = date->date();
    s.card = Box(counter, "cxtxtdt7");
    s.salesperson = Box(counter, "cxtxtdt5");
    s.remark = Box(counter, "cxtxtdt2");
    s.strategy = Box(counter, "cxtxtdt3");
    s.print = OpenerChecked(counter, QStringLiteral("cxchckbx1"));
    s.drawer = OpenerChecked(counter, QStringLiteral("cxchckbx3"));
    return s;
}

void ShowCounterMember(QWidget* counter, const std::optional<CounterMember>& member) {
    Write(counter, "cxtxtdt1", member ? member->name : QString());
    ShowCounterMemberDetails(counter, member);
}

void ShowCounterMemberDetails(QWidget* counter, const std::optional<CounterMember>& member) {
    const CounterMember none{{}, {}, {}, QStringLiteral("0"), QStringLiteral("0")};
    // Both cases then run the same four writes, with no member taking the empty values and "0".
    const CounterMember& m = member ? *member : none;
    Write(counter, "cxtxtdt6", m.level);
    Write(counter, "cxtxtdt7", m.card);
    Write(counter, "cxclcdt3", m.points);
    Write(counter, "cxclcdt4", m.discount);
}

void ClearCounterCustomer(QWidget* counter) {
    ShowCounterMember(counter, std::nullopt);
    // Only 摘要 and 销售员 are emptied here; the strategy and date boxes are not touched.
    Write(counter, "cxtxtdt2", QString());
    Write(counter, "cxtxtdt5", QString());
}
