#pragma once

#include <QString>

class QWidget;

// A window that edits its lines in the line editor Tt_xg: the counter, the retail return and the document
// windows. It sets xg_mode to its value and opens the editor as its own child:
//
//     xg_mode = 7;
//     OpenWindow(QStringLiteral("Tt_xg"), this);
//
// The editor changes the current row of the shared query over the work table that xg_mode names (t_dm->sale
// for 7, t_dm->buyrk for 1, …), which must be the query the caller's grid shows; after each save it asks the
// caller to refresh its total boxes, before or after its "修改成功！" as the mode wants. Modes that refresh
// nothing never call it.
class LineEditorCaller {
public:
    virtual ~LineEditorCaller() = default;

    // The line was saved: rewrite the total boxes from the lines, as after any other change of a line
    // (结算金额; 共计 and 品规 at the counter and the retail return).
    virtual void lineSaved() = 0;
    // The price strategy the counter prices by (mode 7): its box cxtxtdt3, trimmed.
    virtual QString lineStrategy();

private:
    QWidget* self();
};

// The editor's caller: its parent, when that is one.
LineEditorCaller* LineEditorCallerOf(QWidget* editor);

// 结算金额 as a document window fills it from its footer total: "0" when the footer shows nothing, else the
// footer text. The price adjustment always settles a positive sum (signless): a total of −12.5 gives "12.5".
QString SettlementText(const QString& footerTotal, bool signless = false);
