/*
 * Opens the payable summary built by JournalSummary for LedgerSide::Payable.
 */
#include "accounts/f_yf_hz.h"

#include "accounts/journalreports.h"
#include "ui/openers.h"

Tt_yf_hz::Tt_yf_hz(QWidget* parent) : ReportWindow(JournalSummary(LedgerSide::Payable), parent) {}

REGISTER_WINDOW(Tt_yf_hz)
