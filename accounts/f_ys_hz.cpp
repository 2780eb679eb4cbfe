/*
 * A ReportWindow built from the receivable JournalSummary description.
 */
#include "accounts/f_ys_hz.h"

#include "accounts/journalreports.h"
#include "ui/openers.h"

Tt_ys_hz::Tt_ys_hz(QWidget* parent) : ReportWindow(JournalSummary(LedgerSide::Receivable), parent) {}

REGISTER_WINDOW(Tt_ys_hz)
