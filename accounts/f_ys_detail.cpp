/*
 * A ReportWindow built from the receivable JournalHistory description; its behaviour comes from
 * there.
 */
#include "accounts/f_ys_detail.h"

#include "accounts/journalreports.h"
#include "ui/openers.h"

Tt_ys_detail::Tt_ys_detail(QWidget* parent) : ReportWindow(JournalHistory(LedgerSide::Receivable), parent) {}

REGISTER_WINDOW(Tt_ys_detail)
