#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/messages.h"
#include "platform/modal.h"
#include "support/harness.h"

namespace {

// Qt's own file dialog, as the export and backup windows show it: kinds and dates in Chinese.
TEST(QtDialogsTest, TheFileDialogShowsKindsAndDatesInChinese) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("备份"));
    QFile file(dir.filePath("报表.xls"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(
        file.setFileTime(QDateTime(QDate(2024, 12, 14), QTime(9, 5)), QFileDevice::FileModificationTime));
    file.close();

    QFileDialog dialog(nullptr, "导出为", dir.path(), "Excel文件 (*.xls)");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex root = model->index(dir.path());
    QElapsedTimer clock;
    clock.start();
    while (model->rowCount(root) < 2 && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    const QModelIndex folder = model->index(dir.filePath("备份"));
    const QModelIndex sheet = model->index(dir.filePath("报表.xls"));
    ASSERT_TRUE(folder.isValid() && sheet.isValid());
    EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), "文件夹");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString(), "修改日期");
    EXPECT_EQ(sheet.siblingAtColumn(3).data().toString(), "2024/12/14 09:05");
}

// The save dialog as the export shows it: the user picks 网页文件 and types a name. One without an extension
// takes the type picked; a file it would replace is asked about, and No goes back to the dialog.
TEST(QtDialogsTest, TheSaveDialogGivesABareNameTheTypePicked) {
    QTemporaryDir dir;
    QFile existing(dir.filePath("v1.2.html"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    ScriptedModals modals;
    SetModalScript(&modals);
    SetMessageService(nullptr);
    QString typed;
    QStringList questions;
    modals.on("QFileDialog", [&](QDialog& d) {
        if (!questions.isEmpty()) return; // back in the dialog after No: cancelled
        auto* types = d.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(types);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        d.findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        d.accept();
    });
    modals.on("QMessageBox", [&](QDialog& d) {
        auto& box = static_cast<QMessageBox&>(d);
        questions << box.text();
        box.button(QMessageBox::No)->click();
    });
    const QString filter = "Excel文件 (*.xls);;XML文件 (*.xml);;文本文件 (*.txt);;网页文件 (*.html)";
    const struct {
        const char* typed;
        const char* saved;
    } cases[] = {{"goods2", "goods2.html"}, {"v1.3", "v1.3.html"}, {"a.XLS", "a.XLS"}, {"v1.2", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typed = c.typed;
        const SaveChoice choice = Msg().saveFileName("导出为", dir.path(), filter, "XLS");
        EXPECT_EQ(choice.path, QString(c.saved).isEmpty() ? QString() : dir.filePath(c.saved));
        if (!choice.path.isEmpty()) {
            EXPECT_EQ(choice.filter, "网页文件 (*.html)");
        }
    }
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains("v1.2.html"));
    SetModalScript(nullptr);
}

TEST(QtDialogsTest, AMessageBoxIsWideEnoughForItsTitle) {
    QMessageBox box(QMessageBox::NoIcon, "泓睿易柜通", "确定", QMessageBox::Ok);
    FitTitle(box);
    box.show();
    QApplication::processEvents();
    const int title = QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
    // Room for the title beside the window manager's icon and three buttons.
    EXPECT_GE(box.width(), title + 120);
}

} // namespace
