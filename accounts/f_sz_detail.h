#pragma once

#include "ui/reportwindow.h"
#include "ui/windowrequests.h"

// The income and expense journal, grouped by 收入/支出. Opened from the menu (szdetail_mode 1: today), from
// the account list (2: one account, every date) and from the cash operations (3 to 7: their own items, 4 to 7
// of the partner their CashJournalRequest names).
class Tt_sz_detail : public ReportWindow, public RequestedWindow<CashJournalRequest> {
    Q_OBJECT
public:
    explicit Tt_sz_detail(QWidget* parent = nullptr);
    static ReportDescription Description();

protected:
    void firstQuery() override;
};
