/*
 * Opens the payable journal built by JournalHistory for LedgerSide::Payable.
 */
#include "accounts/f_yf_detail.h"

#include "accounts/journalreports.h"
#include "ui/openers.h"

Tt_yf_detail::Tt_yf_detail(QWidget* parent) : ReportWindow(JournalHistory(LedgerSide::Payable), parent) {}

REGISTER_WINDOW(Tt_yf_detail)
