#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/messages.h"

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
