/*
 * Implements the buttons that report and list windows share: grid export, the print menu with its
 * design and print actions, printing a posted document, and starting a calculator. Every template
 * path goes through ReportTemplateFile. loadTemplate fills the variables a template prints besides
 * its rows, taking title and period from the enclosing ReportWindow when there is one. PrintMenu
 * builds one menu per window and key and reuses it; its actions call DesignReportTemplate and
 * PrintReportTemplate with the button's window as parent. The design, print and export paths catch
 * AppError and show it, while PrintPostedDocument lets a missing template throw.
 */
#include "ui/reportbuttons.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QWidget>

#include "data/f_dm.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/export.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/paths.h"
#include "platform/reporttemplate.h"
#include "rules/settings.h"
#include "ui/reportwindow.h"

namespace {

void showError(const AppError& e) { Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error); }

// The template with what a report can print besides its rows: title, shop, today and the window's period.
ReportTemplate loadTemplate(const QString& templateName, QWidget* parent) {
    ReportTemplate report;
    report.load(ReportTemplateFile(templateName).path);
    // The top-level window is used, so a parent nested deep in a report window still finds it;
    // outside one, TITLE falls back to the template name and START and END are never set.
    auto* window = parent ? qobject_cast<ReportWindow*>(parent->window()) : nullptr;
    report.setVariable(QStringLiteral("TITLE"), window ? window->description().title : templateName);
    report.setVariable(QStringLiteral("SHOP"), ShopName(t_dm->con1));
    report.setVariable(QStringLiteral("TODAY"), DateToStr(Today()));
    if (window) {
        report.setVariable(QStringLiteral("START"), DateToStr(window->start().date()));
        report.setVariable(QStringLiteral("END"), DateToStr(window->end().date()));
    }
    return report;
}

// The grid that shows the data set, for the captions and formats of a starting layout.
const DataGrid* gridOf(const DataSet* data, QWidget* parent) {
    if (!parent) return nullptr;
    // Searches the whole window, not just the parent, and returns the first grid bound to this
    // data set.
    for (const DataGrid* grid : parent->window()->findChildren<DataGrid*>())
        if (grid->dataSet() == data) return grid;
    return nullptr;
}

} // namespace

ShippedFile ReportTemplateFile(const QString& templateName) {
    // A template named "buy" resolves to "prints/buy.frf".
    return FindShippedFile(QStringLiteral("prints/") + templateName + QStringLiteral(".frf"));
}

std::function<void(int bseqid)> PrintPostedDocument(const QString& templateName, QWidget* parent) {
    // The closure copies the name and the parent pointer, so the parent must outlive every call;
    // each call reruns the shared detail query for that bseqid.
    return [templateName, parent](int bseqid) {
        DataSet& detail = t_dm->detail;
        detail.reopen(QStringLiteral("select * from t_detail where bseqid=:a"),
                      {{QStringLiteral("a"), bseqid}});
        // No rows or no config.ini ends quietly, before the template is looked for.
        if (detail.isEmpty() || !ConfigIni().exists()) return;
        // A document printed on an empty page would pass for printed.
        const ShippedFile file = ReportTemplateFile(templateName);
        // Thrown rather than shown, so the error leaves the closure; errors inside
        // PrintReportTemplate are caught and shown there.
        if (!file.exists) throw AppError(QStringLiteral("报表模板文件不存在: ") + QDir::toNativeSeparators(file.path));
        PrintReportTemplate(templateName, &detail, parent);
    };
}


void ExportGridByExtension(DataGrid* grid) {
    if (!grid) return;
    const IniFile ini = ConfigIni();
    const QString folder =
        ini.exists() ? ini.readString(QStringLiteral("CONFIG"), QStringLiteral("DAOCHULUJING")) : QString();
    // XLS serves both as the dialog's default suffix and as the fallback ChosenSuffix uses.
    const QString suffix = QStringLiteral("XLS");
    const SaveChoice choice = Msg().saveFileName(
        QStringLiteral("导出为"), folder,
        QStringLiteral("Excel文件 (*.xls);;XML文件 (*.xml);;文本文件 (*.txt);;网页文件 (*.html)"), suffix);
    if (choice.path.isEmpty()) return;
    // Whatever dialog asked: a name typed without an extension is written as the type chosen.
    const QString path = WithSuffix(choice.path, ChosenSuffix(choice.filter, suffix));
    // The format is decided by the final path's extension; an extension that matches no format
    // stops here with a warning and nothing is written.
    const auto format = ExportFormatOf(path);
    if (!format) {
        Msg().messageBox(QStringLiteral("不支持的导出格式"), QStringLiteral("温馨提示"), MsgIcon::Warning);
        return;
    }
    try {
        // Write failures arrive as AppError and are shown; other exceptions pass on.
        ExportGrid(*grid, path, *format);
    } catch (const AppError& e) {
        showError(e);
    }
}

void DesignReportTemplate(const QString& templateName, DataSet* data, QWidget* parent) {
    try {
        const ReportTemplate report = loadTemplate(templateName, parent);
        const DataGrid* grid = gridOf(data, parent);
        // Footers go to the designer only when this data set's grid is the report window's main
        // grid cxgrd1; any other grid, or no grid, gets none.
        auto* window = parent ? qobject_cast<ReportWindow*>(parent->window()) : nullptr;
        // The design is saved as the user's own copy, which is read before the shipped one from then on.
        ReportDesignWindow designer(report, ReportTemplateFile(templateName).userCopy, data,
                                    grid ? grid->columns() : QList<GridColumn>(),
                                    window && grid == window->cxgrd1 ? window->description().footers : QList<GridFooter>(),
                                    parent);
        ShowModal(designer);
    } catch (const AppError& e) {
        showError(e);
    }
}

void PrintReportTemplate(const QString& templateName, DataSet* data, QWidget* parent) {
    const IniFile ini = ConfigIni();
    // Without config.ini nothing is printed or previewed, and no message appears.
    if (!ini.exists()) return;
    try {
        const ReportTemplate report = loadTemplate(templateName, parent);
        const QString html = report.render(data);
        // A missing [PRINTS] PRINTS key reads as true, so printing is the default.
        if (ini.readBool(QStringLiteral("PRINTS"), QStringLiteral("PRINTS"), true)) {
            PrintHtml(html, report.landscape(), parent);
        } else {
            ReportPreviewWindow preview(html, report.landscape(), report.title(), parent);
            ShowModal(preview);
        }
    } catch (const AppError& e) {
        showError(e);
    }
}

QMenu* PrintMenu(QWidget* button, const QString& title, const QString& templateName, DataSet* data) {
    QWidget* owner = button->window();
    // The key ties a menu to its title and template, so two print buttons in one window get two
    // menus; title "采购单" with template "buy" gives "采购单|buy".
    const QString key = title + QLatin1Char('|') + templateName;
    // Only direct children named pm1 are checked, and a menu found here is returned as it is, its
    // actions still bound to the data set of the call that made it.
    for (QMenu* existing : owner->findChildren<QMenu*>(QStringLiteral("pm1"), Qt::FindDirectChildrenOnly))
        if (existing->property("printMenuKey").toString() == key) return existing;
    // Owned by the window, so the menu lasts as long as the window does rather than closing with
    // the popup.
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("pm1"));
    menu->setProperty("printMenuKey", key);
    QAction* design = menu->addAction(QLatin1Char('<') + title + QStringLiteral(">设计"));
    design->setObjectName(QStringLiteral("N1"));
    menu->addSeparator()->setObjectName(QStringLiteral("N2"));
    QAction* print = menu->addAction(QLatin1Char('<') + title + QStringLiteral(">打印"));
    print->setObjectName(QStringLiteral("N3"));
    // The window is the context object, so the connections end with it; the data pointer captured
    // here must stay valid that long.
    QObject::connect(design, &QAction::triggered, owner,
                     [templateName, data, owner] { DesignReportTemplate(templateName, data, owner); });
    QObject::connect(print, &QAction::triggered, owner,
                     [templateName, data, owner] { PrintReportTemplate(templateName, data, owner); });
    return menu;
}

void PopupPrintMenu(QWidget* button, const QString& title, const QString& templateName, DataSet* data) {
    if (!button) return;
    PrintMenu(button, title, templateName, data)->popup(QCursor::pos());
}

void StartCalculator() {
    const IniFile ini = ConfigIni();
    QString command = ini.exists() ? ini.readString(QStringLiteral("CONFIG"), QStringLiteral("JISUANQI")) : QString();
    // A blank or whitespace-only setting falls back to gnome-calculator.
    if (command.trimmed().isEmpty()) command = QStringLiteral("gnome-calculator");
    // Quotes group words: "my calc" -x gives the program my calc with the argument -x.
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty()) return;
    const QString program = args.takeFirst();
    // A calculator that cannot start is not reported.
    TheDesktop().startProgram(program, args);
}
