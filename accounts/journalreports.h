#pragma once

#include "rules/money.h"
#include "ui/reportdescription.h"

// The receivable and payable reports over the settlement journal t_js_detail; the receivable and the payable
// window of each pair differ only by these descriptions.

// 应收汇总 / 应付汇总: one row per partner with the sums of the period's journal lines of the side's document
// types; a double click opens the partner's history over the same period.
ReportDescription JournalSummary(LedgerSide side);
// 应收明细 / 应付明细: the journal lines of kind 应收 or 应付, first by what the opener hands over; a double
// click opens the document in the register.
ReportDescription JournalHistory(LedgerSide side);
