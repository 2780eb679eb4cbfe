/*
 * Turns HTML report templates into printed pages and provides the preview and design dialogs. A
 * template is HTML inside a report tag whose attributes give the title and orientation, split into
 * named bands. render fills bracketed placeholders from a DataSet and the template's variables,
 * repeating the detail band once per record. printDocument lays the result out on A4 through
 * layOutPages and paints the chosen pages; direct printing, PDF export and the preview widget all
 * use it. ReportDesignWindow edits the source, tracks unsaved changes against m_saved and previews
 * through ReportPreviewWindow.
 */
#include "platform/reporttemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QAbstractTextDocumentLayout>
#include <QPrintPreviewWidget>
#include <QPainter>
#include <QScreen>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/database.h"
#include "platform/desktop.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/modal.h"
#include "platform/paths.h"

namespace {

// Matches the opening report tag and captures its attribute text. The pattern is compiled once and
// shared.
const QRegularExpression& reportTag() {
    static const QRegularExpression re(QStringLiteral("<report\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression& reportEnd() {
    static const QRegularExpression re(QStringLiteral("</report\\s*>"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Gives the value of one double-quoted attribute, with the name matched case-insensitively at a
// word boundary. For example, title="Sales" gives Sales; an absent attribute gives the empty text.
QString attribute(const QString& attributes, const QString& name) {
    const QRegularExpression re(QStringLiteral("\\b") + name + QStringLiteral("\\s*=\\s*\"([^\"]*)\""),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(attributes);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString reportAttribute(const QString& source, const QString& name) {
    const auto m = reportTag().match(source);
    return m.hasMatch() ? attribute(m.captured(1), name) : QString();
}

// Data and variable values are shown as plain text even when they contain < or &, and their
// newlines become line breaks.
QString escaped(const QString& text) {
    QString e = text.toHtmlEscaped();
    e.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return e;
}

// A format containing a 0 or # is treated as numeric. Any other non-empty format is taken as a
// date-time pattern.
bool isNumberFormat(const QString& format) {
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

// With no format the number is plain fixed-point. For example, 12.5 with 2 decimals gives 12.50.
QString formatNumber(double value, const QString& format, int decimalsWhenPlain) {
    if (format.isEmpty()) return QString::number(value, 'f', decimalsWhenPlain);
    return FormatFloat(format, value);
}

// Null fields print as nothing. A date format applied to a value that is not a valid date-time
// falls back to the raw text.
QString formatField(const Field& f, const QString& format) {
    if (f.isNull()) return {};
    if (format.isEmpty()) return f.asString();
    if (isNumberFormat(format)) return FormatFloat(format, f.asFloat());
    const QDateTime dt = f.asDateTime();
    return dt.isValid() ? dt.toString(format) : f.asString();
}

// Holds everything a placeholder is resolved against. variables refers to the template's map, so a
// Context must not outlive it.
struct Context {
    const DataSet* data;
    int row; // the detail band's row; -1 outside it
    const QMap<QString, QString>& variables;
};

// The text a placeholder stands for; false when it names nothing, so the text stays as written.
bool resolve(const QString& name, const QString& format, const Context& ctx, QString& out) {
    // An inactive data set counts as none: COUNT gives 0 and field names stay unresolved.
    const DataSet* data = ctx.data && ctx.data->active() ? ctx.data : nullptr;
    if (name == QLatin1String("COUNT")) {
        out = formatNumber(data ? data->recordCount() : 0, format, 0);
        return true;
    }
    if (name == QLatin1String("ROW")) {
        // Outside the detail band, [ROW] stays literal. Inside it, row 0 prints as 1.
        if (ctx.row < 0) return false;
        out = formatNumber(ctx.row + 1, format, 0);
        return true;
    }
    // SUM adds the column over every record, not just the current row, and defaults to two
    // decimals. For example, values 1.5 and 2 give 3.50.
    static const QRegularExpression sum(QStringLiteral("^SUM\\((.+)\\)$"));
    if (const auto m = sum.match(name); m.hasMatch()) {
        const QString field = m.captured(1).trimmed();
        if (!data || !data->hasField(field)) return false;
        const int col = data->fieldIndex(field);
        double total = 0;
        for (int r = 0; r < data->recordCount(); ++r) total += data->fieldAt(r, col).asFloat();
        out = formatNumber(total, format.isEmpty() ? QStringLiteral("0.00") : format, 2);
        return true;
    }
    // Variables are checked before fields, so a variable hides a field of the same name.
    if (ctx.variables.contains(name)) {
        out = escaped(ctx.variables.value(name));
        return true;
    }
    if (data && data->hasField(name)) {
        // Outside the detail band, a field shows its first record's value, or the empty text when
        // there are no records.
        const int row = ctx.row >= 0 ? ctx.row : (data->recordCount() > 0 ? 0 : -1);
        out = row < 0 ? QString() : escaped(formatField(data->fieldAt(row, name), format));
        return true;
    }
    return false;
}

// Replaces each bracketed run that contains no nested brackets. The trimmed text before the first
// colon is the name and the rest is the format, so [Price:0.00] asks for Price formatted as 0.00.
// Unresolved placeholders are copied back unchanged.
QString substitute(const QString& text, const Context& ctx) {
    static const QRegularExpression placeholder(QStringLiteral("\\[([^\\[\\]]+)\\]"));
    QString out;
    qsizetype pos = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(pos, m.capturedStart() - pos);
        const QString inner = m.captured(1);
        const qsizetype colon = inner.indexOf(QLatin1Char(':'));
        const QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
        const QString format = colon < 0 ? QString() : inner.mid(colon + 1);
        QString value;
        out += resolve(name, format, ctx, value) ? value : m.captured(0);
        pos = m.capturedEnd();
    }
    out += text.mid(pos);
    return out;
}

// The dialog replacement set by SetPrintDialogHook. When it is empty, the real print dialog is
// shown.
PrintDialogHook& printDialogHook() {
    static PrintDialogHook hook;
    return hook;
}

void setUpPrinter(QPrinter& printer, bool landscape) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// The report laid out on the printer's pages at the screen's resolution, with 2 cm around the text; the
// height of one page is returned. Printing, the preview and its find all page through this one layout.
qreal layOutPages(QTextDocument& doc, const QString& html, const QPrinter& printer) {
    doc.setHtml(html);
    // Without a primary screen, 96 dpi is used.
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    // The 2 cm margin in pixels at screen resolution: 2 / 2.54 * 96 is about 75.6 at 96 dpi.
    frame.setMargin(2 / 2.54 * dpi);
    doc.rootFrame()->setFrameFormat(frame);
    // The printable area in inches is scaled to screen pixels, so one document page matches one
    // printer page.
    const QSizeF page = printer.pageRect(QPrinter::Inch).size() * dpi;
    doc.setPageSize(page);
    return page.height();
}

// The page of a text position, from 0.
int pageOf(const QTextDocument& doc, const QTextCursor& at, qreal pageHeight) {
    const QTextBlock block = at.block();
    // Adding the line's offset within its block places a match deep in a long paragraph on the
    // right page. The division truncates: y 2500 with a page height of 1123 gives page 2.
    const QTextLine line = block.layout()->lineForTextPosition(at.positionInBlock());
    const qreal y = doc.documentLayout()->blockBoundingRect(block).top() + (line.isValid() ? line.y() : 0);
    return int(y / pageHeight);
}

void printDocument(const QString& html, QPrinter& printer) {
    QTextDocument doc;
    const qreal height = layOutPages(doc, html, printer);
    const qreal dpi = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInchY() : 96;
    // The layout is in screen pixels, so the painter scales up to the printer's resolution. For
    // example, 1200 / 96 gives a scale of 12.5.
    const qreal scale = printer.resolution() / dpi;
    const QRectF page(QPointF(0, 0), QSizeF(doc.pageSize().width(), height));
    // The page range of the print dialog, every page when none is chosen.
    const int last = doc.pageCount() - 1;
    // Dialog pages count from 1, and 0 means no choice was made. So a range of 2 to 0 prints from
    // index 1 to the last page, and a too-large upper bound is cut to the last page.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage() - 1, last) : last;
    QPainter painter(&printer);
    for (int i = from; i <= to; ++i) {
        if (i > from) printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        // Each page shifts the document up by i page heights and clips to that page's rectangle,
        // so only its slice is painted.
        painter.translate(0, -i * height);
        doc.drawContents(&painter, page.translated(0, i * height));
        painter.restore();
    }
}

// Buttons are not auto-default, so Enter in the dialog does not press one of them.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Returns false only when the file does not exist, leaving the source empty. A file that exists
// but cannot be opened throws AppError. The content is read as UTF-8.
bool ReportTemplate::load(const QString& path) {
    m_source.clear();
    QFile file(path);
    if (!file.exists()) return false;
    if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("无法读取文件: ") + path);
    m_source = QString::fromUtf8(file.readAll());
    return true;
}

// Creates the parent folder first and writes through QSaveFile, so the old file is replaced only
// when the whole write commits. Any failure throws AppError.
void ReportTemplate::save(const QString& path) const {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_source.toUtf8()) < 0 || !file.commit())
        throw AppError(QStringLiteral("无法写入文件: ") + path);
}

// True only for orientation="landscape" in any letter case. A missing or different value means
// portrait.
bool ReportTemplate::landscape() const {
    return reportAttribute(m_source, QStringLiteral("orientation")).compare(QLatin1String("landscape"),
                                                                            Qt::CaseInsensitive) == 0;
}

// The report tag's title wins; without one, the TITLE variable is used.
QString ReportTemplate::title() const {
    const QString t = reportAttribute(m_source, QStringLiteral("title"));
    return t.isEmpty() ? m_variables.value(QStringLiteral("TITLE")) : t;
}

QString ReportTemplate::render(const DataSet* data) const {
    QString body = m_source;
    // The report tags are removed so that only their inner HTML is laid out.
    body.remove(reportTag());
    body.remove(reportEnd());
    // The lazy match makes each band end at the first closing band tag, so bands cannot nest.
    static const QRegularExpression band(QStringLiteral("<band\\b[^>]*\\bname\\s*=\\s*\"([^\"]*)\"[^>]*>(.*?)</band\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const Context once{data, -1, m_variables};
    // With no data or inactive data, rows is 0 and the detail band produces nothing.
    const int rows = data && data->active() ? data->recordCount() : 0;
    QString out;
    qsizetype pos = 0;
    for (auto it = band.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        out += substitute(body.mid(pos, m.capturedStart() - pos), once);
        const QString content = m.captured(2);
        // The band named detail, in any case, is repeated once per record with that record as the
        // row. Every other band, and the text between bands, resolves once with row -1.
        if (m.captured(1).compare(QLatin1String("detail"), Qt::CaseInsensitive) == 0) {
            for (int r = 0; r < rows; ++r) out += substitute(content, Context{data, r, m_variables});
        } else {
            out += substitute(content, once);
        }
        pos = m.capturedEnd();
    }
    out += substitute(body.mid(pos), once);
    return out;
}

// Builds a starting template from the visible columns only. More than 8 visible columns switch to
// landscape, so 9 columns give landscape. The table opens in the header band and closes in the
// footer band, with the detail rows in between.
QString ReportTemplate::defaultSource(const QList<GridColumn>& columns, const QList<GridFooter>& footers) const {
    QList<GridColumn> shown;
    for (const GridColumn& c : columns)
        if (c.visible) shown << c;
    const QString title = m_variables.value(QStringLiteral("TITLE"));
    QString s = QStringLiteral("<report title=\"") + title.toHtmlEscaped() + QStringLiteral("\" orientation=\"") +
                (shown.size() > 8 ? QStringLiteral("landscape") : QStringLiteral("portrait")) + QStringLiteral("\">\n");
    s += QStringLiteral("<band name=\"title\">\n<h2 align=\"center\">[TITLE]</h2>\n");
    // The date range line is added only when both START and END variables exist.
    if (m_variables.contains(QStringLiteral("START")) && m_variables.contains(QStringLiteral("END")))
        s += QStringLiteral("<p align=\"center\">[START] 至 [END]</p>\n");
    s += QStringLiteral("</band>\n<band name=\"header\">\n"
                        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">\n<thead><tr>");
    for (const GridColumn& c : shown) s += QStringLiteral("<th>") + c.caption.toHtmlEscaped() + QStringLiteral("</th>");
    s += QStringLiteral("</tr></thead>\n</band>\n<band name=\"detail\">\n<tr>");
    for (const GridColumn& c : shown) {
        // Columns with a format are right-aligned and carry the format into the placeholder, as in
        // [Price:0.00].
        s += c.format.isEmpty() ? QStringLiteral("<td>[") + c.field + QStringLiteral("]</td>")
                                : QStringLiteral("<td align=\"right\">[") + c.field + QLatin1Char(':') + c.format +
                                      QStringLiteral("]</td>");
    }
    s += QStringLiteral("</tr>\n</band>\n<band name=\"footer\">\n");
    if (!footers.isEmpty()) {
        s += QStringLiteral("<tr>");
        for (const GridColumn& c : shown) {
            QString cell;
            // If several footers name the same column, the last match wins. Columns without a
            // footer get an empty cell. SUM uses sourceField when it is set, otherwise the column.
            for (const GridFooter& f : footers) {
                if (f.column.compare(c.field, Qt::CaseInsensitive) != 0) continue;
                if (f.kind == GridFooter::Kind::Count)
                    cell = QStringLiteral("[COUNT:") + f.format + QLatin1Char(']');
                else if (f.kind == GridFooter::Kind::Sum)
                    cell = QStringLiteral("[SUM(") + (f.sourceField.isEmpty() ? f.column : f.sourceField) +
                           QStringLiteral("):") + f.format + QLatin1Char(']');
            }
            s += QStringLiteral("<td align=\"right\">") + cell + QStringLiteral("</td>");
        }
        s += QStringLiteral("</tr>\n");
    }
    s += QStringLiteral("</table>\n");
    if (m_variables.contains(QStringLiteral("TODAY"))) s += QStringLiteral("<p align=\"right\">[TODAY]</p>\n");
    s += QStringLiteral("</band>\n</report>\n");
    return s;
}

void SetPrintDialogHook(PrintDialogHook hook) { printDialogHook() = std::move(hook); }

// A set hook replaces the dialog, and its false return cancels. The real dialog cancels unless
// accepted. Returns whether anything was printed.
bool PrintHtml(const QString& html, bool landscape, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, landscape);
    if (printDialogHook()) {
        if (!printDialogHook()(printer, parent)) return false;
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印"));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                          QAbstractPrintDialog::PrintShowPageSize);
        if (ShowModal(dialog) != QDialog::Accepted) return false;
    }
    printDocument(html, printer);
    return true;
}

void PrintHtmlToPdf(const QString& html, bool landscape, const QString& path) {
    // Opening the path for writing first makes an unwritable path throw AppError before any layout
    // is done. This also creates or empties the file.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) throw AppError(QStringLiteral("无法写入文件: ") + path);
    probe.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    setUpPrinter(printer, landscape);
    printDocument(html, printer);
}

ReportPreviewWindow::ReportPreviewWindow(const QString& html, bool landscape, const QString& title, QWidget* parent)
    : QDialog(parent), m_landscape(landscape) {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("预览") : QStringLiteral("预览 - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 640);
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    btnZoomIn = makeButton(this, "btnZoomIn", QStringLiteral("放大"));
    btnZoomOut = makeButton(this, "btnZoomOut", QStringLiteral("缩小"));
    btnOpen = makeButton(this, "btnOpen", QStringLiteral("打开"));
    btnSave = makeButton(this, "btnSave", QStringLiteral("保存"));
    btnPrint = makeButton(this, "btnPrint", QStringLiteral("打印"));
    edtFind = new QLineEdit(this);
    edtFind->setObjectName(QStringLiteral("edtFind"));
    edtFind->setMaximumWidth(160);
    btnFind = makeButton(this, "btnFind", QStringLiteral("查找"));
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("帮助"));
    btnClose = makeButton(this, "btnClose", QStringLiteral("退出"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnZoomIn, btnZoomOut, btnOpen, btnSave, btnPrint, edtFind,
                                                      btnFind, btnHelp, btnClose})
        bar->addWidget(w);
    bar->addStretch(1);
    root->addLayout(bar);
    // The preview widget is given this printer by pointer; the window owns it.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    setUpPrinter(*m_printer, landscape);
    pvwReport = new QPrintPreviewWidget(m_printer.get(), this);
    pvwReport->setObjectName(QStringLiteral("pvwReport"));
    pvwReport->setViewMode(QPrintPreviewWidget::SinglePageView);
    pvwReport->fitToWidth();
    root->addWidget(pvwReport, 1);
    // Every repaint of the preview is painted from m_html, so showHtml must set m_html before it
    // asks for an update.
    connect(pvwReport, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { printDocument(m_html, *printer); });
    // Called after the paintRequested connection exists, so the update it requests draws the
    // report.
    showHtml(html);

    connect(btnZoomIn, &QPushButton::clicked, this, [this] { pvwReport->zoomIn(); });
    connect(btnZoomOut, &QPushButton::clicked, this, [this] { pvwReport->zoomOut(); });
    connect(btnOpen, &QPushButton::clicked, this, &ReportPreviewWindow::btnOpenClick);
    connect(btnSave, &QPushButton::clicked, this, &ReportPreviewWindow::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &ReportPreviewWindow::btnPrintClick);
    connect(btnFind, &QPushButton::clicked, this, &ReportPreviewWindow::btnFindClick);
    connect(edtFind, &QLineEdit::returnPressed, this, &ReportPreviewWindow::btnFindClick);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { TheDesktop().openDocument(FindShippedFile(QStringLiteral("help.html")).path); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

// Resets the find position so that new content is searched from its start.
void ReportPreviewWindow::showHtml(const QString& html) {
    m_html = html;
    m_findFrom = 0;
    pvwReport->updatePreview();
}

// Cancelling the file dialog leaves the shown report unchanged. The chosen file is read as UTF-8.
void ReportPreviewWindow::btnOpenClick() {
    const QString path =
        Msg().openFileName(QStringLiteral("打开报表"), {}, QStringLiteral("网页文件 (*.html *.htm)"));
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Msg().messageBox(QStringLiteral("无法读取文件: ") + path, QStringLiteral("错误！"), MsgIcon::Error);
        return;
    }
    showHtml(QString::fromUtf8(file.readAll()));
}

void ReportPreviewWindow::btnSaveClick() {
    const SaveChoice choice =
        Msg().saveFileName(QStringLiteral("保存报表"), {},
                           QStringLiteral("PDF文件 (*.pdf);;网页文件 (*.html)"), QStringLiteral("pdf"));
    const QString path = choice.path;
    if (path.isEmpty()) return;
    // The chosen file's extension, in any letter case, decides the export format.
    const QString ext = QFileInfo(path).suffix().toUpper();
    try {
        if (ext == QLatin1String("PDF")) {
            PrintHtmlToPdf(m_html, m_landscape, path);
        } else if (ext == QLatin1String("HTML") || ext == QLatin1String("HTM")) {
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(m_html.toUtf8()) < 0 || !file.commit())
                throw AppError(QStringLiteral("无法写入文件: ") + path);
        } else {
            Msg().messageBox(QStringLiteral("不支持的导出格式"), QStringLiteral("温馨提示"), MsgIcon::Warning);
        }
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
    }
}

void ReportPreviewWindow::btnPrintClick() { PrintHtml(m_html, m_landscape, this); }

// Lays the report out exactly as the preview does and searches from the end of the last match.
// When the end of the report is reached, the search starts again from the top.
void ReportPreviewWindow::btnFindClick() {
    const QString text = edtFind->text();
    if (text.isEmpty()) return;
    QTextDocument doc;
    const qreal height = layOutPages(doc, m_html, *m_printer);
    QTextCursor found = doc.find(text, m_findFrom);
    // From the top again once the end is reached.
    if (found.isNull()) found = doc.find(text, 0);
    if (found.isNull()) return;
    // A found cursor's position is the end of its match, so the next search continues past it.
    m_findFrom = found.position();
    // pageOf counts pages from 0, while the preview counts from 1.
    pvwReport->setCurrentPage(pageOf(doc, found, height) + 1);
}

// m_saved holds the text last saved or loaded; modified() compares the editor's text against it.
ReportDesignWindow::ReportDesignWindow(const ReportTemplate& report, const QString& path, const DataSet* data,
                                       const QList<GridColumn>& columns, const QList<GridFooter>& footers,
                                       QWidget* parent)
    : QDialog(parent), m_report(report), m_path(path), m_data(data), m_columns(columns), m_footers(footers),
      m_saved(report.source()) {
    setObjectName(QStringLiteral("ReportDesign"));
    setWindowTitle(QStringLiteral("报表设计 - ") + QFileInfo(path).fileName());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 640);
    auto* root = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout();
    edtSource = new QPlainTextEdit(this);
    edtSource->setObjectName(QStringLiteral("edtSource"));
    edtSource->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    edtSource->setFont(mono);
    edtSource->setPlainText(report.source());
    middle->addWidget(edtSource, 1);
    auto* side = new QVBoxLayout();
    auto* hint = new QLabel(QStringLiteral("双击插入:"), this);
    side->addWidget(hint);
    lstFields = new QListWidget(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lstFields->setFixedWidth(200);
    side->addWidget(lstFields, 1);
    middle->addLayout(side);
    root->addLayout(middle, 1);

    // The list offers each field, COUNT and ROW. It then offers SUM for columns whose first record
    // holds a double or 64-bit integer, and finally every template variable. Double-clicking an
    // entry inserts its text at the cursor.
    if (m_data && m_data->active()) {
        for (const QString& f : m_data->fieldNames()) lstFields->addItem(QLatin1Char('[') + f + QLatin1Char(']'));
        lstFields->addItem(QStringLiteral("[COUNT]"));
        lstFields->addItem(QStringLiteral("[ROW]"));
        for (int c = 0; c < m_data->fieldNames().size(); ++c) {
            // Column types are judged from the first record, so a data set with no records gets no
            // SUM entries.
            const QVariant v = m_data->recordCount() > 0 ? m_data->rawAt(0, c) : QVariant();
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
                lstFields->addItem(QStringLiteral("[SUM(") + m_data->fieldNames()[c] + QStringLiteral(")]"));
        }
    }
    for (auto it = m_report.variables().cbegin(); it != m_report.variables().cend(); ++it)
        lstFields->addItem(QLatin1Char('[') + it.key() + QLatin1Char(']'));
    connect(lstFields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        edtSource->insertPlainText(item->text());
        edtSource->setFocus();
    });

    auto* bar = new QHBoxLayout();
    btnDefault = makeButton(this, "btnDefault", QStringLiteral("默认布局"));
    btnPreview = makeButton(this, "btnPreview", QStringLiteral("预览"));
    btnSave = makeButton(this, "btnSave", QStringLiteral("保存"));
    btnClose = makeButton(this, "btnClose", QStringLiteral("退出"));
    bar->addWidget(btnDefault);
    bar->addWidget(btnPreview);
    bar->addStretch(1);
    bar->addWidget(btnSave);
    bar->addWidget(btnClose);
    root->addLayout(bar);
    connect(btnDefault, &QPushButton::clicked, this, &ReportDesignWindow::btnDefaultClick);
    connect(btnPreview, &QPushButton::clicked, this, &ReportDesignWindow::btnPreviewClick);
    // Connected through a lambda, which drops btnSaveClick's bool result.
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

bool ReportDesignWindow::modified() const { return edtSource->toPlainText() != m_saved; }

// When writing fails, the error is shown and false is returned. m_saved stays unchanged, so the
// editor still counts as modified.
bool ReportDesignWindow::btnSaveClick() {
    m_report.setSource(edtSource->toPlainText());
    try {
        m_report.save(m_path);
    } catch (const AppError& e) {
        Msg().messageBox(e.message(), QStringLiteral("错误！"), MsgIcon::Error);
        return false;
    }
    m_saved = m_report.source();
    return true;
}

// Asks before replacing a non-blank source. When there are no grid columns, every field of an
// active data set becomes a visible column named after itself.
void ReportDesignWindow::btnDefaultClick() {
    if (!edtSource->toPlainText().trimmed().isEmpty() &&
        !Msg().askYesNo(QStringLiteral("是否用默认布局替换当前模板？"), QStringLiteral("小提示")))
        return;
    QList<GridColumn> columns = m_columns;
    if (columns.isEmpty() && m_data && m_data->active())
        for (const QString& f : m_data->fieldNames()) columns.append(GridColumn{f, f, 80, {}, true});
    edtSource->setPlainText(m_report.defaultSource(columns, m_footers));
}

// Previews the editor's text on a copy of the template: the variables apply, but nothing is saved.
void ReportDesignWindow::btnPreviewClick() {
    ReportTemplate shown = m_report;
    shown.setSource(edtSource->toPlainText());
    ReportPreviewWindow preview(shown.render(m_data), shown.landscape(), shown.title(), this);
    ShowModal(preview);
}

// Every way of closing passes through here. Unsaved edits prompt a save, and a failed save keeps
// the dialog open. Declining marks the text as saved, so the question is not asked again.
void ReportDesignWindow::done(int result) {
    if (modified()) {
        if (Msg().askYesNo(QStringLiteral("报表模板已修改，是否保存？"), QStringLiteral("小提示"))) {
            if (!btnSaveClick()) return;
        } else {
            m_saved = edtSource->toPlainText();
        }
    }
    QDialog::done(result);
}
