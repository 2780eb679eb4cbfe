/*
 * Exercises report templates end to end. Bands and [field] placeholders are rendered against a
 * two-row data set, and templates are loaded from and saved to .frf files. HTML is printed to PDF,
 * either directly or through a replaceable print dialog. The design and preview windows are driven
 * by clicks, with queued message and file answers. Printed output is checked by extracting its
 * text with pdftotext.
 */
#include <QFile>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTextBrowser>
#include <QPrintPreviewWidget>
#include <gtest/gtest.h>

#include "platform/reporttemplate.h"
#include "support/harness.h"

namespace {

class ReportTemplateTest : public AppTest {
protected:
    // The second goods name holds angle brackets to test escaping, and fsrq is a date-time string
    // for the date formats.
    void SetUp() override {
        AppTest::SetUp();
        data = std::make_unique<DataSet>(&db());
        data->reopen("select '甲公司' as companyinfo, '苹果' as goods, 2.0 as total, 12.5 as amount, "
                     "'2024-03-31 00:00:00' as fsrq "
                     "union all select '甲公司', '<香蕉>', 1.0, 3.25, '2024-03-30 00:00:00'");
    }
    // Clears the print-dialog hook so a hook set in one test does not carry into the next.
    void TearDown() override {
        SetPrintDialogHook(nullptr);
        AppTest::TearDown();
    }

    // With layout on, pdftotext keeps each table row on one printed line.
    static QString pdfText(const QString& file, bool layout = false) {
        QProcess p;
        QStringList args;
        if (layout) args << "-layout";
        p.start("pdftotext", args << file << "-");
        p.waitForFinished();
        // The font maps some characters to look-alike radicals (香 to ⾹); compatibility folding undoes that.
        return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    }

    std::unique_ptr<DataSet> data;
};

TEST_F(ReportTemplateTest, BandsRepeatRowsAndFillPlaceholders) {
    ReportTemplate t;
    t.setVariable("TITLE", "采购明细");
    t.setSource("<report title=\"明细\" orientation=\"landscape\">"
                "<band name=\"title\"><h1>[TITLE] [companyinfo] 按[代号] [nosuch] [ROW]</h1></band>"
                "<band name=\"detail\"><p>[ROW].[goods]|[total:0.00]|[fsrq:MM/dd]</p></band>"
                "<band name=\"footer\"><p>[COUNT:记录:0] [SUM(amount)] [SUM(amount):0.0] [SUM(nosuch)]</p></band>"
                "</report>");
    EXPECT_TRUE(t.landscape());
    EXPECT_EQ(t.title(), "明细");
    // The detail band repeats once per row, and [ROW] counts from 1 there. [total:0.00] turns 2.0
    // into 2.00, and [fsrq:MM/dd] turns the date into 03/31. [SUM(amount)] gives 12.5 + 3.25 =
    // 15.75, and with the 0.0 format it gives 15.8. Unknown names, and [ROW] outside the detail
    // band, stay as written.
    EXPECT_EQ(t.render(data.get()),
              "<h1>采购明细 甲公司 按[代号] [nosuch] [ROW]</h1>"
              "<p>1.苹果|2.00|03/31</p><p>2.&lt;香蕉&gt;|1.00|03/30</p>"
              "<p>记录:2 15.75 15.8 [SUM(nosuch)]</p>");

    // No rows: the detail band vanishes, totals are zero, fields outside it are empty.
    data->reopen("select 'x' as companyinfo, 'x' as goods, 1.0 as amount where 0");
    // With companyinfo empty, two spaces remain. The sums print as 0.00 by default and as 0.0 with
    // a format.
    EXPECT_EQ(t.render(data.get()), "<h1>采购明细  按[代号] [nosuch] [ROW]</h1><p>记录:0 0.00 0.0 [SUM(nosuch)]</p>");
    // A template with no source renders an empty string.
    EXPECT_EQ(ReportTemplate().render(data.get()), "");
}

TEST_F(ReportTemplateTest, LoadAndSaveTheFile) {
    ReportTemplate t;
    const QString file = dir() + "/prints/采购排行.frf";
    // Loading a missing file fails and leaves the source empty.
    EXPECT_FALSE(t.load(file));
    EXPECT_TRUE(t.source().isEmpty());
    t.setSource("<p>[goods]</p>");
    t.save(file); // creates prints/
    ReportTemplate back;
    EXPECT_TRUE(back.load(file));
    EXPECT_EQ(back.source(), "<p>[goods]</p>");
    // A source with no orientation attribute is portrait.
    EXPECT_FALSE(back.landscape());
    // This path runs through the file just saved as if it were a folder, so the save throws.
    EXPECT_THROW(t.save(dir() + "/prints/采购排行.frf/x.frf"), AppError);
}

TEST_F(ReportTemplateTest, PrintedToPdfHoldsTheRows) {
    ReportTemplate t;
    t.setVariable("TITLE", "采购明细");
    // Each column gives field, caption, width and format. The false on fsrq hides that column in
    // the output. The footers count goods with the 记录:0 format and sum amount.
    t.setSource(t.defaultSource({{"goods", "商品名称", 100, {}}, {"total", "数量", 60, "0.00"},
                                 {"amount", "金额", 60, "0.00"}, {"fsrq", "日期", 60, {}, false}},
                                {GridFooter("goods", GridFooter::Kind::Count, "记录:0"), GridFooter("amount")}));
    const QString pdf = dir() + "/out.pdf";
    PrintHtmlToPdf(t.render(data.get()), t.landscape(), pdf);
    const QString text = pdfText(pdf, true);
    EXPECT_TRUE(text.contains("采购明细"));
    EXPECT_TRUE(text.contains("商品名称"));
    EXPECT_TRUE(text.contains("苹果")) << text.toStdString();
    EXPECT_TRUE(text.contains("<香蕉>"));
    EXPECT_TRUE(text.contains("12.50"));
    EXPECT_TRUE(text.contains("记录:2"));
    EXPECT_TRUE(text.contains("15.75"));
    EXPECT_FALSE(text.contains("2024-03-30")); // the hidden column is left out

    // Through the print dialog: the printer it sets up is used; a cancel prints nothing.
    SetPrintDialogHook([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir() + "/dialog.pdf");
        return true;
    });
    // The hook takes the dialog's place. Returning true prints with the printer as the hook set it
    // up, here to dialog.pdf.
    EXPECT_TRUE(PrintHtml("<p>单号 42</p>", true, nullptr));
    EXPECT_TRUE(pdfText(dir() + "/dialog.pdf").contains("单号 42"));
    SetPrintDialogHook([](QPrinter&, QWidget*) { return false; });
    EXPECT_FALSE(PrintHtml("<p>x</p>", false, nullptr));
    EXPECT_THROW(PrintHtmlToPdf("<p>x</p>", false, dir() + "/no/such/dir/x.pdf"), AppError);
}

TEST_F(ReportTemplateTest, DesignWindowEditsAndSaves) {
    const QString file = dir() + "/prints/明细.frf";
    ReportTemplate t;
    t.setVariable("TITLE", "明细");
    {
        ReportDesignWindow d(t, file, data.get(), {}, {});
        d.show();
        EXPECT_TRUE(d.edtSource->toPlainText().isEmpty());
        // With no grid columns given, the default source is built from the data set's own fields.
        Click(&d, "btnDefault"); // from the data set's fields when no grid is given
        EXPECT_TRUE(d.edtSource->toPlainText().contains("[companyinfo]"));
        EXPECT_TRUE(d.modified());
        Click(&d, "btnSave");
        EXPECT_FALSE(d.modified());
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_TRUE(msgs.entries.isEmpty());

        // Unsaved changes are offered for saving on close; "no" keeps the file as it was.
        d.edtSource->setPlainText("<p>[goods]</p>");
        // Queues a "no" for the save question that closing with unsaved changes raises.
        msgs.answers << false;
        d.done(QDialog::Rejected);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(msgs.last(), "报表模板已修改，是否保存？");
    }
    ReportTemplate back;
    back.load(file);
    // The file still holds the default source saved earlier, not the edited text.
    EXPECT_TRUE(back.source().contains("<band name=\"detail\">"));
    EXPECT_TRUE(back.render(data.get()).contains("&lt;香蕉&gt;"));
}

TEST_F(ReportTemplateTest, PreviewShowsPagesSavesAndFinds) {
    QString lines;
    for (int i = 0; i < 200; ++i) lines += QStringLiteral("<p>苹果 %1</p>").arg(i);
    ReportPreviewWindow p("<p>苹果 12.50</p>" + lines + "<p>香蕉</p>", false, "明细");
    p.show();
    // Two hundred lines do not fit one A4 page; the preview shows them on the pages they print on.
    const int pages = p.pvwReport->pageCount();
    // More than two pages are needed.
    EXPECT_GT(pages, 2);
    EXPECT_EQ(p.pvwReport->currentPage(), 1);
    SetText(&p, "edtFind", "香蕉");
    Click(&p, "btnFind");
    // Find jumps to the page holding the text: 香蕉 is the last line, so it lands on the last page.
    EXPECT_EQ(p.pvwReport->currentPage(), pages);
    SetText(&p, "edtFind", "苹果 12.50");
    Click(&p, "btnFind");
    EXPECT_EQ(p.pvwReport->currentPage(), 1);
    // Three queued file names answer the three save clicks in order; the .doc one is refused with
    // a message.
    msgs.fileAnswers << dir() + "/a.pdf" << dir() + "/a.html" << dir() + "/a.doc";
    Click(&p, "btnSave");
    Click(&p, "btnSave");
    Click(&p, "btnSave");
    EXPECT_TRUE(pdfText(dir() + "/a.pdf").contains("苹果 12.50"));
    EXPECT_TRUE(QFile::exists(dir() + "/a.html"));
    EXPECT_EQ(msgs.last(), "不支持的导出格式");
    Click(&p, "btnHelp");
    // Help hands exactly one document to the harness's desktop.
    EXPECT_EQ(desktop.documents.size(), 1);
}

} // namespace
