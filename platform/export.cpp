/*
 * Turns a grid into a plain table of what it shows and writes that table as a workbook, an XML
 * spreadsheet, aligned text or an HTML table. ExportTableOf reads captions, column formats and
 * display texts in on-screen column order, keeping the numeric value behind numeric cells and 1 or
 * 0 for check marks. WriteExport then picks a writer by format. The workbook goes through
 * libxlsxwriter straight to the path, while the other three write into a QSaveFile that replaces
 * the file only on commit. Every failure surfaces as AppError.
 */
#include "platform/export.h"

#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>

#include "platform/errors.h"
#include "platform/grid.h"

std::optional<ExportFormat> ExportFormatOf(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // The dot must come after the last slash, so "a.b/report" has no extension, while
    // "x/report.txt" gives Text.
    if (dot < 0 || dot < slash) return std::nullopt;
    const QString ext = path.mid(dot).toUpper();
    if (ext == QLatin1String(".XLS")) return ExportFormat::Excel;
    if (ext == QLatin1String(".XML")) return ExportFormat::Xml;
    if (ext == QLatin1String(".TXT")) return ExportFormat::Text;
    if (ext == QLatin1String(".HTML")) return ExportFormat::Html;
    return std::nullopt;
}

ExportTable ExportTableOf(const DataGrid& grid) {
    ExportTable table;
    table.title = grid.window() ? grid.window()->windowTitle() : QString();
    const QTableView* view = grid.view();
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = view->horizontalHeader();
    const auto& columns = grid.columns();
    QList<int> shown;
    // Walking visual positions and mapping each one to its logical column exports the columns as
    // the user has arranged them, and hidden ones are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (view->isColumnHidden(logical)) continue;
        shown << logical;
        table.captions << model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        // A column beyond the grid's column list gets an empty format.
        table.formats << (logical < columns.size() ? columns[logical].format : QString());
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        QList<ExportCell> row;
        for (int c : shown) {
            const QModelIndex idx = model->index(r, c);
            ExportCell cell{idx.data(Qt::DisplayRole).toString(), {}};
            const QVariant check = idx.data(Qt::CheckStateRole);
            if (check.isValid()) {
                // A yes/no column shows a check mark: every format writes it as 1 or 0.
                const int on = check.toInt() == Qt::Unchecked ? 0 : 1;
                cell = {QString::number(on), on};
            } else {
                const QVariant raw = idx.data(Qt::EditRole);
                // Only numeric edit data becomes the cell's value; anything else is exported as
                // text only.
                if (raw.typeId() == QMetaType::Double || raw.typeId() == QMetaType::LongLong ||
                    raw.typeId() == QMetaType::Int)
                    cell.value = raw;
            }
            row << cell;
        }
        table.rows << row;
    }
    return table;
}

namespace {

[[noreturn]] void cannotWrite(const QString& path) { throw AppError(QStringLiteral("无法写入文件: ") + path); }

// Our grid formats in Excel's terms: digits stay, literal text is quoted ("0.00%" would otherwise scale).
QByteArray excelFormat(const QString& format) {
    // Example: "0.00%" becomes 0.00"%" and "#,##0.00 kg" becomes #,##0.00" kg"; each run of other
    // characters is quoted as a whole.
    QString out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) out += QLatin1Char('"') + literal + QLatin1Char('"');
        literal.clear();
    };
    for (const QChar c : format) {
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',')) {
            flush();
            out += c;
        } else {
            literal += c;
        }
    }
    flush();
    return out.toUtf8();
}

void writeExcel(const ExportTable& table, const QString& path) {
    const QByteArray file = path.toUtf8();
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) cannotWrite(path);
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    // Holds one entry per column, nullptr where the column has no format, so index c matches the
    // table's column c.
    QList<lxw_format*> numberFormats;
    QList<QByteArray> keep;
    for (const QString& f : table.formats) {
        lxw_format* fmt = nullptr;
        if (!f.isEmpty()) {
            keep << excelFormat(f);
            fmt = workbook_add_format(book);
            format_set_num_format(fmt, keep.last().constData());
        }
        numberFormats << fmt;
    }
    for (int c = 0; c < table.captions.size(); ++c) {
        // Captions fill row 0 in bold, each column 14 wide; data rows start at row 1.
        worksheet_write_string(sheet, 0, lxw_col_t(c), table.captions[c].toUtf8().constData(), bold);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const auto& row = table.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const ExportCell& cell = row[c];
            const lxw_row_t xr = lxw_row_t(r + 1);
            // A cell with a value is written as a number in its column's format. Empty text with
            // no value leaves the cell blank.
            if (cell.value.isValid()) {
                worksheet_write_number(sheet, xr, lxw_col_t(c), cell.value.toDouble(), numberFormats.value(c));
            } else if (!cell.text.isEmpty()) {
                worksheet_write_string(sheet, xr, lxw_col_t(c), cell.text.toUtf8().constData(), nullptr);
            }
        }
    }
    // libxlsxwriter writes the file when the workbook is closed, so this is where a path that
    // cannot be written is reported.
    if (workbook_close(book) != LXW_NO_ERROR) cannotWrite(path);
}

void writeXml(const ExportTable& table, QIODevice& out) {
    // An XML spreadsheet, which office programs open as a sheet.
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ss = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    xml.writeDefaultNamespace(ss);
    xml.writeNamespace(ss, QStringLiteral("ss"));
    xml.writeStartElement(ss, QStringLiteral("Workbook"));
    xml.writeStartElement(ss, QStringLiteral("Worksheet"));
    xml.writeAttribute(ss, QStringLiteral("Name"), QStringLiteral("Sheet1"));
    xml.writeStartElement(ss, QStringLiteral("Table"));
    auto cell = [&](const QString& type, const QString& text) {
        xml.writeStartElement(ss, QStringLiteral("Cell"));
        xml.writeStartElement(ss, QStringLiteral("Data"));
        xml.writeAttribute(ss, QStringLiteral("Type"), type);
        xml.writeCharacters(text);
        xml.writeEndElement();
        xml.writeEndElement();
    };
    xml.writeStartElement(ss, QStringLiteral("Row"));
    for (const QString& caption : table.captions) cell(QStringLiteral("String"), caption);
    xml.writeEndElement();
    for (const auto& row : table.rows) {
        xml.writeStartElement(ss, QStringLiteral("Row"));
        for (const ExportCell& c : row) {
            // Numbers as shown, so the file holds what the grid showed.
            bool number = false;
            // A value whose displayed text does not parse, such as "1,234.00" with a thousands
            // comma, is stored as String, so the sheet shows exactly the grid's text.
            c.text.toDouble(&number);
            cell(c.value.isValid() && number ? QStringLiteral("Number") : QStringLiteral("String"), c.text);
        }
        xml.writeEndElement();
    }
    // Closes Table, Worksheet and Workbook, in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
}

// Columns of a text file line up for a fixed-width font, where a Chinese character takes two places.
int displayWidth(const QString& text) {
    int width = 0;
    // Each UTF-16 code unit at or above U+2E80 counts as two columns, every other as one.
    for (const QChar c : text) width += c.unicode() >= 0x2E80 ? 2 : 1;
    return width;
}

void writeText(const ExportTable& table, QIODevice& out) {
    const int n = int(table.captions.size());
    QList<int> widths(n, 0);
    for (int c = 0; c < n; ++c) widths[c] = displayWidth(table.captions[c]);
    for (const auto& row : table.rows)
        for (int c = 0; c < n && c < row.size(); ++c) widths[c] = qMax(widths[c], displayWidth(row[c].text));
    auto line = [&](const QStringList& cells) {
        QString text;
        for (int c = 0; c < n; ++c) {
            const QString cellText = cells.value(c);
            text += cellText;
            // Every column but the last is padded to its width plus one space: with width 6, "ab"
            // is followed by 5 spaces.
            if (c + 1 < n) text += QString(widths[c] - displayWidth(cellText) + 1, QLatin1Char(' '));
        }
        out.write(text.toUtf8() + "\n");
    };
    line(table.captions);
    for (const auto& row : table.rows) {
        QStringList cells;
        for (const ExportCell& c : row) cells << c.text;
        line(cells);
    }
}

void writeHtml(const ExportTable& table, QIODevice& out) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   table.title.toHtmlEscaped() +
                   QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>");
    for (const QString& caption : table.captions) html += QStringLiteral("<th>") + caption.toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const auto& row : table.rows) {
        html += QStringLiteral("<tr>");
        // Numeric cells are right-aligned; every text is HTML-escaped, the title included.
        for (const ExportCell& c : row)
            html += (c.value.isValid() ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) +
                    c.text.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    out.write(html.toUtf8());
}

} // namespace

void WriteExport(const ExportTable& table, const QString& path, ExportFormat format) {
    if (format == ExportFormat::Excel) {
        writeExcel(table, path);
        return;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) cannotWrite(path);
    switch (format) {
    case ExportFormat::Xml:
        writeXml(table, file);
        break;
    case ExportFormat::Text:
        writeText(table, file);
        break;
    case ExportFormat::Html:
        writeHtml(table, file);
        break;
    case ExportFormat::Excel:
        break;
    }
    // Commit fails when any earlier write failed, so write errors reach the caller as AppError
    // here and the old file stays.
    if (!file.commit()) cannotWrite(path);
}

void ExportGrid(const DataGrid& grid, const QString& path, ExportFormat format) {
    WriteExport(ExportTableOf(grid), path, format);
}
