/*
 * Every hook here has an empty body, so export, template, print-menu and calculator calls return
 * at once.
 */
#include "reports/reportbuttons.h"

// Filled in by the report pattern.
void ExportGridByExtension(DataGrid*) {}
void DesignReportTemplate(const QString&, DataSet*, QWidget*) {}
void PrintReportTemplate(const QString&, DataSet*, QWidget*) {}
void PopupPrintMenu(QWidget*, const QString&, const QString&, DataSet*) {}
void StartCalculator() {}
