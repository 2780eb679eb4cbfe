/*
 * Checks that ExportGrid writes a grid's visible columns and rows as an xlsx workbook, XML
 * spreadsheet, padded text or HTML table, with the format chosen by ExportFormatOf from the file
 * extension. ExportTest fills a DataSet whose rows come out of id order, whose names hold markup
 * characters and whose last column is hidden. Each test then reads the written file back: the
 * workbook through the unzip tool and regular expressions, XML through QXmlStreamReader, text and
 * HTML as UTF-8 strings.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "platform/export.h"
#include "platform/grid.h"
#include "support/harness.h"

namespace {

// Rows with the characters each format must keep apart from its markup, and a hidden column.
class ExportTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        data = std::make_unique<DataSet>(&db());
        // Ids arrive as 2, 1, 3, so sorting can be seen; one name holds <, >, & and quotes; 12.345
        // shows rounding under the "0.00" format; every secret value starts with "x".
        data->reopen("select 2 as goodsid, '香蕉' as goods, 3.5 as amount, 'x1' as secret "
                     "union all select 1, '苹果 <b>&\"大\"', 12.345, 'x2' "
                     "union all select 3, 'pear', -1.0, 'x3'");
        grid = std::make_unique<DataGrid>("cxgrd1");
        grid->setDataSet(data.get());
        // The false in the last column hides "secret", which no export may contain.
        grid->setColumns({{"goodsid", "代号", 60, {}}, {"goods", "商品名称", 120, {}},
                          {"amount", "金额", 80, "0.00"}, {"secret", "内部", 80, {}, false}});
    }

    QString path(const QString& name) const { return dir() + "/" + name; }

    // A failed open is recorded as a test failure and yields an empty string.
    static QString readText(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        return QString::fromUtf8(f.readAll());
    }

    // The cells of the first sheet of a workbook by reference ("B2"), read from its zipped XML parts.
    static QMap<QString, QString> workbookCells(const QString& file) {
        // unzip -p prints one member of the archive to standard output; a missing member gives
        // empty text, so the unzip program must be on PATH.
        auto unzip = [&](const QString& part) {
            QProcess p;
            p.start("unzip", {"-p", file, part});
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        QStringList shared;
        // Non-greedy matching takes the first <t> of each <si>, and the match order gives the
        // shared-string index.
        static const QRegularExpression si("<si>.*?<t[^>]*>(.*?)</t>.*?</si>", QRegularExpression::DotMatchesEverythingOption);
        for (auto it = si.globalMatch(unzip("xl/sharedStrings.xml")); it.hasNext();) shared << unescape(it.next().captured(1));
        QMap<QString, QString> cells;
        // Only cells with a <v> value match, with an optional <f> formula skipped; the second
        // capture keeps the attributes for the type test.
        static const QRegularExpression cell("<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<f>[^<]*</f>)?<v>([^<]*)</v></c>");
        for (auto it = cell.globalMatch(unzip("xl/worksheets/sheet1.xml")); it.hasNext();) {
            const auto m = it.next();
            // t="s" marks the value as a shared-string index: <c r="B2" t="s"><v>0</v></c> becomes
            // shared[0], and any other cell keeps its raw value.
            cells[m.captured(1)] = m.captured(2).contains("t=\"s\"") ? shared.value(m.captured(3).toInt()) : m.captured(3);
        }
        return cells;
    }

    // Turns XML entities such as &amp; and &quot; back into characters by letting QTextDocument
    // parse them as HTML.
    static QString unescape(QString s) {
        QTextDocument d;
        d.setHtml(s);
        return d.toPlainText();
    }

    std::unique_ptr<DataSet> data;
    std::unique_ptr<DataGrid> grid;
};

// The extension is matched case-insensitively; .htm, .csv and .xlsx have no format, and a dot in a
// folder name does not count.
TEST_F(ExportTest, FormatByUpperCasedExtension) {
    EXPECT_EQ(ExportFormatOf("/a/b.xls"), ExportFormat::Excel);
    EXPECT_EQ(ExportFormatOf("/a/B.XLS"), ExportFormat::Excel);
    EXPECT_EQ(ExportFormatOf("c.Xml"), ExportFormat::Xml);
    EXPECT_EQ(ExportFormatOf("c.txt"), ExportFormat::Text);
    EXPECT_EQ(ExportFormatOf("c.HTML"), ExportFormat::Html);
    for (const char* other : {"c.htm", "c.csv", "c.xlsx", "noext", "/dir.xls/file"})
        EXPECT_FALSE(ExportFormatOf(other).has_value()) << other;
}

TEST_F(ExportTest, WorkbookHoldsEveryRowAndVisibleColumn) {
    // After sorting, row 2 holds id 1, which shows the export follows the grid's view order rather
    // than the query's.
    grid->view()->sortByColumn(0, Qt::AscendingOrder); // exported in the order the grid shows
    ExportGrid(*grid, path("报表.xls"), ExportFormat::Excel);
    const auto cells = workbookCells(path("报表.xls"));
    EXPECT_EQ(cells.value("A1"), "代号");
    EXPECT_EQ(cells.value("B1"), "商品名称");
    EXPECT_EQ(cells.value("C1"), "金额");
    EXPECT_FALSE(cells.contains("D1"));
    EXPECT_EQ(cells.value("A2"), "1");
    EXPECT_EQ(cells.value("B2"), "苹果 <b>&\"大\"");
    // The workbook keeps the full 12.345, while the text formats show it rounded to 12.35.
    EXPECT_EQ(cells.value("C2"), "12.345"); // the number itself, shown with the column's format
    EXPECT_EQ(cells.value("B3"), "香蕉");
    EXPECT_EQ(cells.value("C4"), "-1");
    EXPECT_FALSE(cells.contains("A5"));
    // Since every secret value starts with "x", this catches a hidden column leaking into any
    // cell.
    for (const QString& v : cells) EXPECT_FALSE(v.startsWith("x")) << v.toStdString();
}

// No sort here, so rows keep the query order 2, 1, 3, and numbers are written as formatted text
// such as "3.50".
TEST_F(ExportTest, XmlSpreadsheetHoldsTheCellsAsShown) {
    ExportGrid(*grid, path("a.xml"), ExportFormat::Xml);
    QFile f(path("a.xml"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QList<QStringList> rows;
    while (!xml.atEnd()) {
        xml.readNext();
        // Each Row starts a new list and each Data text is added to the latest one.
        if (xml.isStartElement() && xml.name() == QLatin1String("Row")) rows.append(QStringList());
        if (xml.isStartElement() && xml.name() == QLatin1String("Data")) rows.last() << xml.readElementText();
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"代号", "商品名称", "金额"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "香蕉", "3.50"}));
    EXPECT_EQ(rows[2], (QStringList{"1", "苹果 <b>&\"大\"", "12.35"}));
    EXPECT_EQ(rows[3], (QStringList{"3", "pear", "-1.00"}));
}

// The expected spacing matches padding each column to its widest cell plus one space, with a
// Chinese character as two columns: "代号" spans 4, so "2" is followed by four spaces.
TEST_F(ExportTest, TextLinesUpColumnsWithoutSeparators) {
    ExportGrid(*grid, path("a.txt"), ExportFormat::Text);
    const QStringList lines = readText(path("a.txt")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("代号 商品名称"));
    EXPECT_TRUE(lines[1].startsWith("2    香蕉"));
    EXPECT_TRUE(lines[2].endsWith("12.35"));
    EXPECT_TRUE(lines[3].startsWith("3    pear"));
    for (const QString& l : lines) EXPECT_FALSE(l.contains("x1") || l.contains('\t'));
}

TEST_F(ExportTest, HtmlTableEscapesTheData) {
    ExportGrid(*grid, path("a.html"), ExportFormat::Html);
    const QString html = readText(path("a.html"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("<th>商品名称</th>"));
    EXPECT_TRUE(html.contains("苹果 &lt;b&gt;&amp;&quot;大&quot;"));
    EXPECT_FALSE(html.contains("<b>"));
    // One header row plus three data rows.
    EXPECT_EQ(html.count("<tr>"), 4);
    EXPECT_TRUE(html.contains(">12.35</td>"));
    EXPECT_FALSE(html.contains("x2"));
}

// The folder does not exist, so opening the file fails and every format must throw AppError.
TEST_F(ExportTest, UnwritableFileIsAnError) {
    for (ExportFormat f : {ExportFormat::Excel, ExportFormat::Xml, ExportFormat::Text, ExportFormat::Html})
        EXPECT_THROW(ExportGrid(*grid, path("no/such/dir/a.x"), f), AppError);
}

// A column with the "check" format must be exported as the number 1 or 0 rather than as text.
TEST_F(ExportTest, AYesNoColumnIsOneOrZeroInEveryFormat) {
    DataSet flags(&db());
    flags.reopen("select '甲' as name, 1 as ty union all select '乙', 0");
    DataGrid flagGrid("cxgrd2");
    flagGrid.setDataSet(&flags);
    flagGrid.setColumns({{"name", "名称", 80, {}}, {"ty", "停用", 40, "check"}});

    ExportGrid(flagGrid, path("f.xls"), ExportFormat::Excel);
    const auto cells = workbookCells(path("f.xls"));
    EXPECT_EQ(cells.value("B2"), "1");
    EXPECT_EQ(cells.value("B3"), "0");

    ExportGrid(flagGrid, path("f.xml"), ExportFormat::Xml);
    QFile xmlFile(path("f.xml"));
    ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&xmlFile);
    QStringList xmlCells;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Data")) continue;
        // Type is read in the spreadsheet namespace, so cells are expected as String or Number.
        const QString type =
            xml.attributes()
                .value(QLatin1String("urn:schemas-microsoft-com:office:spreadsheet"), QLatin1String("Type"))
                .toString();
        xmlCells << type + ":" + xml.readElementText();
    }
    EXPECT_EQ(xmlCells,
              (QStringList{"String:名称", "String:停用", "String:甲", "Number:1", "String:乙", "Number:0"}));

    ExportGrid(flagGrid, path("f.txt"), ExportFormat::Text);
    EXPECT_EQ(readText(path("f.txt")).split('\n', Qt::SkipEmptyParts),
              (QStringList{"名称 停用", "甲   1", "乙   0"}));

    ExportGrid(flagGrid, path("f.html"), ExportFormat::Html);
    const QString html = readText(path("f.html"));
    // The 0 or 1 is right-aligned like the other numbers.
    EXPECT_TRUE(html.contains("<td>甲</td><td align=\"right\">1</td>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<td>乙</td><td align=\"right\">0</td>")) << html.toStdString();
}

} // namespace
