#pragma once

#include <QString>
#include <functional>

#include "platform/paths.h"

class DataGrid;
class DataSet;
class QMenu;
class QWidget;

// The buttons the report windows and the list windows share.

// "导出": save dialog "导出为"; the grid (all rows, visible columns) is written by the chosen name's upper-cased
// extension: ".XLS" Excel, ".HTML" web page, ".XML" XML, ".TXT" text; any other shows "不支持的导出格式"
// (caption "温馨提示"). Starts in [CONFIG] DAOCHULUJING when config.ini exists.
void ExportGridByExtension(DataGrid* grid);

// The report template "prints/" + name + ".frf" bound to the data set: opened in the design window.
void DesignReportTemplate(const QString& templateName, DataSet* data, QWidget* parent);
// The same template printed with the print dialog ([PRINTS] PRINTS yes, the default) or previewed (no);
// nothing when config.ini is missing.
void PrintReportTemplate(const QString& templateName, DataSet* data, QWidget* parent);
// Where a template is read (the user's designed copy before the shipped one) and where a design is saved.
ShippedFile ReportTemplateFile(const QString& templateName);
// The document windows' print step of a posting: "select * from t_detail where bseqid=:a" on the shared query
// `detail` and, when it has rows, the template "prints/" + name + ".frf" printed as PrintReportTemplate prints;
// a missing template is an error (nothing is printed without config.ini).
std::function<void(int bseqid)> PrintPostedDocument(const QString& templateName, QWidget* parent);

// "打印": pops the print menu pm1 up at the mouse: N1 "<" + title + ">设计", N3 "<" + title + ">打印".
void PopupPrintMenu(QWidget* button, const QString& title, const QString& templateName, DataSet* data);
// The same menu without showing it: a child "pm1" of the button's window, made once per window and template.
QMenu* PrintMenu(QWidget* button, const QString& title, const QString& templateName, DataSet* data);

// "计算": starts the calculator, the program of [CONFIG] JISUANQI (gnome-calculator when none is set).
void StartCalculator();
