#include <QAction>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "platform/reporttemplate.h"
#include "support/harness.h"
#include "ui/reportbuttons.h"

namespace {

using ReportButtonsTest = AppTest;

// A list window without the period bar: its own grid, its own "打印" button and the shared print menu.
TEST_F(ReportButtonsTest, ListWindowPrintMenuDesignsAndPrintsItsTemplate) {
    DataSet goods(&db());
    goods.reopen("select 1 as goodsid, '苹果' as goods union all select 2, '香蕉'");
    QDialog list;
    auto* layout = new QVBoxLayout(&list);
    auto* grid = new DataGrid("cxgrd1", {}, &list);
    grid->setDataSet(&goods);
    grid->setColumns({{"goodsid", "代号", 60, {}}, {"goods", "商品名称", 120, {}}});
    auto* btn2 = new QPushButton("打印", &list);
    layout->addWidget(grid);
    layout->addWidget(btn2);
    list.show();

    QMenu* menu = PrintMenu(btn2, "商品信息表", "商品信息", &goods);
    EXPECT_EQ(menu->objectName(), "pm1");
    EXPECT_EQ(PrintMenu(btn2, "商品信息表", "商品信息", &goods), menu); // one per window
    auto* n1 = menu->findChild<QAction*>("N1");
    auto* n3 = menu->findChild<QAction*>("N3");
    ASSERT_TRUE(n1 && n3);
    EXPECT_EQ(n1->text(), "<商品信息表>设计");
    EXPECT_EQ(n3->text(), "<商品信息表>打印");

    modals.on<ReportDesignWindow>([](ReportDesignWindow& d) {
        Click(&d, "btnDefault");
        Click(&d, "btnSave");
    });
    n1->trigger();
    ReportTemplate saved;
    ASSERT_TRUE(saved.load(dir() + "/prints/商品信息.frf")); // the home folder's own copy
    EXPECT_EQ(ReportTemplateFile("商品信息").path, dir() + "/prints/商品信息.frf");
    EXPECT_TRUE(saved.source().contains("<th>商品名称</th>")); // the grid's captions

    writeConfig("[PRINTS]\nPRINTS=0\n");
    QString shown;
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) { shown = p.html(); });
    n3->trigger();
    EXPECT_TRUE(shown.contains("香蕉"));
    EXPECT_TRUE(shown.contains("商品信息")); // the title, here the template's name
    EXPECT_TRUE(msgs.entries.isEmpty());
}

// A shipped template is read where the program is installed; a design of it is saved in the home folder and
// read before the shipped one from then on, which stays as shipped.
TEST_F(ReportButtonsTest, ADesignOfAShippedTemplateIsTheUsersOwnCopy) {
    const ShippedFile shipped = ReportTemplateFile("购进入库");
    ASSERT_TRUE(shipped.exists);
    EXPECT_FALSE(shipped.path.startsWith(dir()));
    EXPECT_EQ(shipped.userCopy, dir() + "/prints/购进入库.frf");
    QFile file(shipped.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();

    DataSet lines(&db());
    lines.reopen("select 1 as goodsid, '苹果' as goods");
    QDialog window;
    QString designed;
    modals.on<ReportDesignWindow>([&](ReportDesignWindow& d) {
        designed = d.edtSource->toPlainText();
        d.edtSource->setPlainText("<report title=\"我的入库单\">[goods]</report>");
        Click(&d, "btnSave");
    });
    DesignReportTemplate("购进入库", &lines, &window);
    EXPECT_TRUE(designed.contains("采购入库单")); // the design starts from the shipped layout
    EXPECT_EQ(ReportTemplateFile("购进入库").path, shipped.userCopy);
    file.seek(0);
    EXPECT_EQ(file.readAll(), original);

    writeConfig("[PRINTS]\nPRINTS=0\n");
    QString shown;
    modals.on<ReportPreviewWindow>([&](ReportPreviewWindow& p) { shown = p.html(); });
    PrintReportTemplate("购进入库", &lines, &window);
    EXPECT_TRUE(shown.contains("苹果") && !shown.contains("采购入库单"));
    EXPECT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
}

} // namespace
