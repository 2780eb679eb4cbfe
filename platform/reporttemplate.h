#pragma once

#include <QDialog>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

#include "platform/grid.h"

class DataSet;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QPrintPreviewWidget;

// Report templates: our own readable file format in place of a report designer's binary layouts.
//
// A template is HTML (the part of it Qt's rich text renders) with bands and placeholders:
//   <report title="采购排行" orientation="landscape">   optional; orientation is portrait unless landscape
//   <band name="detail">…</band>   repeated for every row of the data set, in the data set's order
//   <band name="…">…</band>        any other band (title, header, footer) and all text outside bands: once
//   </report>
// Placeholders:
//   [field] [field:0.00] [fsrq:yyyy-MM-dd]   a field of the row (in the detail band) or of the first row
//   [SUM(field)] [SUM(field):0.00]           the sum over all rows; [COUNT], [COUNT:记录:0] the number of rows
//   [ROW]                                    the row's number in the detail band
//   [TITLE] …                                a variable the caller sets
// A bracketed text that names none of these stays as written, so "按[代号]" prints as it is. Values are
// escaped, so data never becomes markup.
class ReportTemplate {
public:
    // False when the file is missing: the template stays empty. Throws AppError when it cannot be read.
    bool load(const QString& path);
    // Creates the folder when needed; throws AppError when the file cannot be written.
    void save(const QString& path) const;

    const QString& source() const { return m_source; }
    void setSource(const QString& source) { m_source = source; }
    void setVariable(const QString& name, const QString& value) { m_variables[name] = value; }
    const QMap<QString, QString>& variables() const { return m_variables; }

    bool landscape() const;
    // The report's title attribute, else the variable TITLE.
    QString title() const;

    // The prepared report as HTML.
    QString render(const DataSet* data) const;

    // A starting layout: title, the period when the variables hold one, and a table of the columns with their
    // footers. Captions and formats as the grid shows them.
    QString defaultSource(const QList<GridColumn>& columns, const QList<GridFooter>& footers) const;

private:
    QString m_source;
    QMap<QString, QString> m_variables;
};

// Printing a prepared report. The print dialog chooses printer, copies, collation and page range; tests
// replace it. False when the user cancels.
using PrintDialogHook = std::function<bool(QPrinter& printer, QWidget* parent)>;
void SetPrintDialogHook(PrintDialogHook hook); // nullptr restores the print dialog
bool PrintHtml(const QString& html, bool landscape, QWidget* parent);
// Throws AppError when the file cannot be written.
void PrintHtmlToPdf(const QString& html, bool landscape, const QString& path);

// The preview of a prepared report: zoom, open and save a prepared report (PDF or HTML), print, find, help
// and exit.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    ReportPreviewWindow(const QString& html, bool landscape, const QString& title, QWidget* parent = nullptr);
    ~ReportPreviewWindow() override;

    QString html() const { return m_html; }

    QPushButton* btnZoomIn;
    QPushButton* btnZoomOut;
    QPushButton* btnOpen;
    QPushButton* btnSave;
    QPushButton* btnPrint;
    QLineEdit* edtFind;
    QPushButton* btnFind;
    QPushButton* btnHelp;
    QPushButton* btnClose;
    // The pages as they will print.
    QPrintPreviewWidget* pvwReport;

public slots:
    void btnOpenClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnFindClick();

private:
    void showHtml(const QString& html);

    QString m_html;
    bool m_landscape;
    std::unique_ptr<QPrinter> m_printer;
    int m_findFrom = 0; // where the next find starts in the report's text
};

// The design window: the template's text with the fields and totals to insert, a starting layout, a
// preview, and saving to the template file.
class ReportDesignWindow : public QDialog {
    Q_OBJECT
public:
    ReportDesignWindow(const ReportTemplate& report, const QString& path, const DataSet* data,
                       const QList<GridColumn>& columns, const QList<GridFooter>& footers, QWidget* parent = nullptr);

    bool modified() const;

    QPlainTextEdit* edtSource;
    QListWidget* lstFields;
    QPushButton* btnDefault;
    QPushButton* btnPreview;
    QPushButton* btnSave;
    QPushButton* btnClose;

    void done(int result) override;

public slots:
    bool btnSaveClick();
    void btnDefaultClick();
    void btnPreviewClick();

private:
    ReportTemplate m_report;
    QString m_path;
    const DataSet* m_data;
    QList<GridColumn> m_columns;
    QList<GridFooter> m_footers;
    QString m_saved;
};
