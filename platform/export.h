#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class DataGrid;

// The four file kinds a grid can be written to.
enum class ExportFormat { Excel, Xml, Text, Html };

// The format a file name asks for by its upper-cased extension (".XLS", ".XML", ".TXT", ".HTML"); none for
// any other, ".htm" and ".csv" included.
std::optional<ExportFormat> ExportFormatOf(const QString& path);

// What the grid shows: the visible columns in their on-screen order and every row in the grid's order, each
// cell as displayed; value keeps the number behind a formatted numeric cell for the workbook.
struct ExportCell {
    QString text;
    QVariant value;
};
struct ExportTable {
    QString title;
    QStringList captions;
    QStringList formats;
    QList<QList<ExportCell>> rows;
};
ExportTable ExportTableOf(const DataGrid& grid);

// Writes the grid to the file. Excel is a real workbook (xlsx) whatever the file is called; XML is an XML
// spreadsheet; text is fixed-width columns without separators; HTML is one table. All UTF-8.
// Throws AppError when the file cannot be written.
void ExportGrid(const DataGrid& grid, const QString& path, ExportFormat format);
void WriteExport(const ExportTable& table, const QString& path, ExportFormat format);
