/*
 * Tests the settings dialog Tt_jcsz, which shows the one t_jbsz row and keys of config.ini across
 * tab pages and saves through RzBitBtn1. The tests pin down the save rules: only the current
 * page's columns are written, the row is appended when absent, file keys are written before the
 * row and taken back if the row is refused, and a refused value saves nothing. devices supplies
 * the printer list and the printer dialog's answer, and display records each customer-display
 * opening as a port number and baud pair. The colour boxes write their keys at once and repaint a
 * TFrmLogin parent.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/f_jcsz.h"
#include "data/f_dm.h"
#include "rules/settings.h"
#include "support/fakedevices.h"
#include "support/harness.h"
#include "ui/openers.h"

namespace {

// Stands in for the counter window, which the dialog recolours when opened from it.
class TFrmLogin : public QWidget {
    Q_OBJECT
public:
    // Names starting with r or R become push buttons and the rest labels, so the colour test can
    // check both the button and the window palette roles.
    TFrmLogin() {
        auto* l = new QVBoxLayout(this);
        for (const char* name : {"pnl2", "pnl6", "lbl4", "cxlbl5", "cxlbl19", "rzbtbtn13", "RzBitBtn6"}) {
            QWidget* w = QByteArray(name).startsWith("r") || QByteArray(name).startsWith("R")
                             ? static_cast<QWidget*>(new QPushButton(name))
                             : static_cast<QWidget*>(new QLabel(name));
            w->setObjectName(name);
            l->addWidget(w);
        }
    }
    QColor background(const char* name) const {
        // Only called with names made above; findChild returns null for any other.
        return findChild<QWidget*>(name)->palette().color(QPalette::Window);
    }
};

class JcszTest : public AppTest {
protected:
    QString configText() const {
        QFile f(dir() + "/config.ini");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<none>");
    }
    // The scalar reads the first row of t_jbsz, which the tests keep to a single row.
    QVariant column(const QString& name) { return scalar("select " + name + " from t_jbsz"); }
    void page(Tt_jcsz& w, int index) { w.rzpgcntrl1->setCurrentIndex(index); }

};

TEST_F(JcszTest, ShowsTheStoredRowAndTheSettingsFile) {
    db().execute(
        "insert into t_jbsz (DAYINJI,BINGKOU,USBKOU,USBKOUJIEKOU,QIYONGGUXIAN,GUXIANJIEKOU,BOTELV,"
        "QIANXIANGJIEKOU,QIANXIANGJIEKOUTWO,YUNYINNAN,YUNYINNV,YUNYINWEISHU,ZHENGDAN,ZHENGDANJIFEN,"
        "ZHENGDANBEISHU,DANPINBEISHU,TIAOMAQIANG,GUANGBIAO,TAITOUONE,ZOUZHI,ZHERANG,DANWEIMINGCHEN,"
        "KAIHUMINGCHENG) "
        "values ('旧打印机',0,1,'USB003',1,'COM2','9600','USB002',1,1,0,'2',1,12.5,2,3,1,1,'欢迎光临','4',1,"
        "'好又多超市','张三')");
    writeConfig("[PRINTS]\nPRINTS=0\n[DATAKORU]\nKAIJITIXING=0\n");
    devices.printers = {"POS58", "A4"};
    Tt_jcsz w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "");
    EXPECT_EQ(w.RzComboBox1->count(), 2);
    // 旧打印机 is not an installed printer, yet it is still shown as stored.
    EXPECT_EQ(TextOf(&w, "RzComboBox1"), "旧打印机");
    EXPECT_FALSE(w.cxRadioButton7->isChecked());
    EXPECT_TRUE(w.cxRadioButton8->isChecked());
    EXPECT_EQ(TextOf(&w, "cxComboBox4"), "USB003");
    EXPECT_TRUE(w.cxchckbx1->isChecked());
    EXPECT_EQ(TextOf(&w, "cxComboBox1"), "COM2");
    EXPECT_EQ(TextOf(&w, "cxComboBox5"), "9600");
    EXPECT_EQ(TextOf(&w, "cxComboBox2"), "USB002");
    EXPECT_FALSE(w.rb1->isChecked());
    EXPECT_TRUE(w.rb2->isChecked());
    EXPECT_TRUE(w.cxRadioButton1->isChecked());
    EXPECT_FALSE(w.cxRadioButton2->isChecked());
    EXPECT_EQ(TextOf(&w, "cxclcdt1"), "2");
    EXPECT_TRUE(w.cxRadioButton3->isChecked());
    EXPECT_EQ(TextOf(&w, "cxclcdt2"), "12.5");
    EXPECT_EQ(TextOf(&w, "cxclcdt3"), "2");
    EXPECT_EQ(TextOf(&w, "cxclcdt4"), "3");
    EXPECT_TRUE(w.cxchckbx3->isChecked());
    EXPECT_TRUE(w.cxchckbx2->isChecked());
    EXPECT_EQ(TextOf(&w, "edt1"), "欢迎光临");
    EXPECT_EQ(TextOf(&w, "cbb3"), "4");
    EXPECT_TRUE(w.chk13->isChecked());
    EXPECT_EQ(TextOf(&w, "edt3"), "好又多超市");
    // cxtxtdt1 shows the same DANWEIMINGCHEN as edt3.
    EXPECT_EQ(TextOf(&w, "cxtxtdt1"), "好又多超市");
    EXPECT_EQ(TextOf(&w, "cxtxtdt8"), "张三");
    EXPECT_FALSE(w.cxchckbx4->isChecked());
    EXPECT_FALSE(w.cxchckbx5->isChecked());
    EXPECT_FALSE(w.lbl26->isVisible());
    // No colour is selected until one is chosen.
    EXPECT_EQ(w.cxColorComboBox1->currentIndex(), -1);
    EXPECT_EQ(configText(), "[PRINTS]\nPRINTS=0\n[DATAKORU]\nKAIJITIXING=0\n"); // showing writes nothing

    page(w, 0);
    Click(&w, "RzBitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"收银设置保存成功！"});
    EXPECT_EQ(column("DAYINJI").toString(), "旧打印机"); // not installed, saved back as it was
    EXPECT_EQ(column("ZHENGDANJIFEN").toDouble(), 12.5);
    EXPECT_EQ(column("QIANXIANGJIEKOUTWO").toInt(), 1);
    EXPECT_EQ(column("TAITOUONE").toString(), "欢迎光临");
    EXPECT_EQ(count("t_jbsz"), 1);
    // The row already existed and enables the display on COM2 at 9600, so this save opens it as
    // (2, 9600).
    EXPECT_EQ(display.inits, (QList<QPair<int, int>>{{2, 9600}}));
}

TEST_F(JcszTest, NumbersNeverWrittenKeepTheirDesignValues) {
    // A row holding only the last log-in time, with every number column null.
    db().execute(
        "insert into t_jbsz (ZUIHOUDENGLU) values ('2024-03-30 09:00:00')"); // as the log-in leaves it
    Tt_jcsz w;
    w.show();
    for (const char* box : {"cxclcdt1", "cxclcdt2", "cxclcdt3", "cxclcdt4"})
        EXPECT_EQ(TextOf(&w, box), "1") << box;
    Click(&w, "RzBitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"收银设置保存成功！"});
    EXPECT_EQ(column("ZHENGDANJIFEN").toDouble(), 1);
    EXPECT_EQ(column("YUNYINWEISHU").toString(), "1");
}

TEST_F(JcszTest, OnlyTheActivePagesColumnsAreSaved) {
    Tt_jcsz w;
    w.show();
    // Showing alone creates no settings file.
    EXPECT_FALSE(QFile::exists(dir() + "/config.ini"));
    page(w, 1);
    SetText(&w, "edt1", "  谢谢惠顾  ");
    SetText(&w, "cbb3", "3");
    page(w, 2);
    // Page 2's text is trimmed when saved.
    SetText(&w, "cxtxtdt1", " 好又多超市 ");
    SetText(&w, "cxtxtdt4", "0571-1234");
    SetChecked(&w, "cxchckbx5", false);
    // Saved from page 2, so page 1's header and paper-feed edits are not written.
    Click(&w, "RzBitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"收银设置保存成功！"});
    EXPECT_EQ(count("t_jbsz"), 1);
    EXPECT_EQ(column("DANWEIMINGCHEN").toString(), "好又多超市");
    EXPECT_EQ(column("DIANHUA").toString(), "0571-1234");
    EXPECT_TRUE(column("TAITOUONE").isNull());
    EXPECT_TRUE(column("ZOUZHI").isNull());
    EXPECT_TRUE(column("DAYINJI").isNull());

    const IniFile ini = ConfigIni();
    // The page-2 save still writes these file keys, each from the dialog's current state, and this
    // starts the file.
    EXPECT_EQ(ini.readString("PRINTS", "PRINTS"), "1");
    EXPECT_EQ(ini.readString("DATAKORU", "KAIJITIXING"), "0");
    EXPECT_EQ(ini.readString("DATAKORU", "QIYONGGUXIAN"), "0");
    EXPECT_EQ(ini.readString("DATAKORU", "GUXIANJIEKOU"), "COM1");
    EXPECT_EQ(ini.readString("DATAKORU", "BOTELV"), "2400");
    EXPECT_EQ(ini.readString("SALE", "YUNYINNAN"), "0");
    EXPECT_EQ(ini.readString("SALE", "YUNYINNV"), "1");
    EXPECT_EQ(ini.readString("SALE", "YUNYINWEISHU"), "1");

    page(w, 1);
    Click(&w, "RzBitBtn1");
    // Page 1's edits were kept by the dialog and are written now, trimmed.
    EXPECT_EQ(column("TAITOUONE").toString(), "谢谢惠顾");
    EXPECT_EQ(column("ZOUZHI").toString(), "3");

    page(w, 3);
    SetChecked(&w, "cxchckbx5", true);
    SetText(&w, "edt5", "changed");
    Click(&w, "RzBitBtn1");
    EXPECT_EQ(ConfigIni().readString("DATAKORU", "KAIJITIXING"), "1");
    EXPECT_EQ(column("YEWEIONE").toString(), "");
    // DANWEIMINGCHEN survives saves from other pages.
    EXPECT_EQ(column("DANWEIMINGCHEN").toString(), "好又多超市");
    // No save in this test opens the display.
    EXPECT_TRUE(display.inits.isEmpty());
}

TEST_F(JcszTest, TheDisplayOpensOnSaveOnlyForAnExistingRowAndKnownSettings) {
    Tt_jcsz w;
    w.show();
    page(w, 0);
    // Enables the display on COM3 at 9600.
    SetChecked(&w, "cxchckbx1", true);
    SetText(&w, "cxComboBox1", "COM3");
    SetText(&w, "cxComboBox5", "9600");
    Click(&w, "RzBitBtn1");
    EXPECT_EQ(count("t_jbsz"), 1);
    EXPECT_TRUE(display.inits.isEmpty()); // the row was only appended by this save
    Click(&w, "RzBitBtn1");
    // On the second save the row exists, so the display opens as (3, 9600).
    EXPECT_EQ(display.inits, (QList<QPair<int, int>>{{3, 9600}}));
    // None of these three pairs opens the display, though each of them is saved.
    for (const auto& [port, baud] : {std::pair{"COM7", "9600"}, {"", "9600"}, {"COM3", "4800"}}) {
        SetText(&w, "cxComboBox1", port);
        SetText(&w, "cxComboBox5", baud);
        Click(&w, "RzBitBtn1");
    }
    EXPECT_EQ(display.inits.size(), 1);
    // Five saves in all, and each is reported as a success.
    EXPECT_EQ(msgs.texts(), QStringList(5, "收银设置保存成功！"));
    EXPECT_EQ(column("GUXIANJIEKOU").toString(), "COM3");
    // The last pair is stored as given.
    EXPECT_EQ(column("BOTELV").toString(), "4800");
}

TEST_F(JcszTest, ARefusedSaveLeavesRowAndFileAsTheyWere) {
    db().execute("insert into t_jbsz (ZHENGDANJIFEN,TAITOUONE,DANWEIMINGCHEN) values (10,'旧抬头','旧单位')");
    writeConfig("[PRINTS]\nPRINTS=1\n");
    const QString before = configText();
    Tt_jcsz w;
    w.show();
    SetChecked(&w, "cxchckbx4", false);
    // Each case puts one refused value into a box with its page current: text, zero, a negative or
    // an empty box, and cbb3 values abc and 12.
    const struct {
        int page;
        const char* box;
        const char* text;
    } cases[] = {{0, "cxclcdt2", "abc"}, {0, "cxclcdt2", "0"},  {0, "cxclcdt2", "-5"},
                 {0, "cxclcdt4", ""},    {0, "cxclcdt1", "x"},
                 {3, "cxclcdt1", "-1"},  {1, "cbb3", "abc"},  {1, "cbb3", "12"}};
    for (const auto& c : cases) {
        msgs.clear();
        // A fresh dialog for each case, so an earlier refusal leaves no state behind.
        Tt_jcsz w;
        w.show();
        SetChecked(&w, "cxchckbx4", false);
        // edt1's new header must not reach the row when the save is refused.
        SetText(&w, "edt1", "新抬头");
        page(w, c.page);
        SetText(&w, c.box, c.text);
        Click(&w, "RzBitBtn1");
        EXPECT_EQ(msgs.texts(), QStringList{"收银设置保存失败"}) << c.box << " " << c.text;
        EXPECT_EQ(configText(), before);
        EXPECT_EQ(column("ZHENGDANJIFEN").toDouble(), 10);
        EXPECT_EQ(column("TAITOUONE").toString(), "旧抬头");
    }

    // A database that refuses the row: the file keys already written are taken back.
    db().execute(
        "create trigger jbsz_locked before update on t_jbsz begin select raise(abort, 'locked'); end");
    msgs.clear();
    // The dialog built before the cases saves from page 2.
    page(w, 2);
    SetText(&w, "cxtxtdt1", "新单位");
    Click(&w, "RzBitBtn1");
    EXPECT_EQ(msgs.texts(), QStringList{"收银设置保存失败"});
    EXPECT_EQ(configText(), before);
    // The aborted update leaves the old unit name in place.
    EXPECT_EQ(column("DANWEIMINGCHEN").toString(), "旧单位");
    db().execute("drop trigger jbsz_locked");
    msgs.clear();
    Click(&w, "RzBitBtn1"); // the dialog stays usable
    EXPECT_EQ(msgs.texts(), QStringList{"收银设置保存成功！"});
    EXPECT_EQ(column("DANWEIMINGCHEN").toString(), "新单位");
}

TEST_F(JcszTest, AnUnwritableSettingsFileStopsTheSaveBeforeTheRow) {
    ASSERT_TRUE(QDir(dir()).mkdir("config.ini")); // cannot be written as a file, not even by root
    Tt_jcsz w;
    w.show();
    page(w, 2);
    SetText(&w, "cxtxtdt1", "新单位");
    Click(&w, "RzBitBtn1");
    ASSERT_EQ(msgs.entries.size(), 1);
    EXPECT_EQ(msgs.entries[0].icon, MsgIcon::Error);
    EXPECT_TRUE(msgs.last().contains("config.ini"));
    // The file failure comes first, so no row is appended.
    EXPECT_EQ(count("t_jbsz"), 0);
}

TEST_F(JcszTest, PrinterChoiceAndPrinterTest) {
    devices.printers = {"POS58", "A4"};
    Tt_jcsz w;
    w.show();
    // With no stored printer, the first installed one is chosen.
    EXPECT_EQ(TextOf(&w, "RzComboBox1"), "POS58");
    SetText(&w, "RzComboBox1", "A4");
    EXPECT_FALSE(QFile::exists(dir() + "/config.ini")); // the copy is written only into an existing file
    writeConfig("[DATA]\nDATAONE=x\n");
    SetText(&w, "RzComboBox1", "POS58");
    // Once a file exists, choosing a printer writes DAYINJI into it at once, without RzBitBtn1.
    EXPECT_EQ(ConfigIni().readString("DATAKORU", "DAYINJI"), "POS58");

    Click(&w, "RzBitBtn2"); // cancelled
    EXPECT_FALSE(w.lbl26->isVisible());
    devices.dialogAnswer = {"A4", "usb://HP/LaserJet"};
    Click(&w, "RzBitBtn2");
    // lbl26 appears only after the dialog answers, and it shows the chosen printer and its port.
    EXPECT_TRUE(w.lbl26->isVisible());
    EXPECT_EQ(TextOf(&w, "lbl26"), "A4端口:usb://HP/LaserJet");
    EXPECT_EQ(devices.dialogs, 2);
    // Neither the choice nor the test touches the row.
    EXPECT_EQ(count("t_jbsz"), 0);
}

TEST_F(JcszTest, ColoursAreStoredAndPaintAnOpenCounter) {
    TFrmLogin counter;
    Tt_jcsz w(&counter);
    w.show();
    SetText(&w, "cxColorComboBox1", "天蓝色"); // A6CAF0
    const IniFile ini = ConfigIni();
    // The chosen colour's red, green and blue, 0xA6 = 166, 0xCA = 202 and 0xF0 = 240, go to YANSE
    // as decimal strings at once.
    EXPECT_EQ(ini.readString("YANSE", "HONGSE"), "166");
    EXPECT_EQ(ini.readString("YANSE", "LVSE"), "202");
    EXPECT_EQ(ini.readString("YANSE", "LANGSE"), "240");
    EXPECT_EQ(counter.background("pnl2"), QColor(0xA6CAF0));
    EXPECT_EQ(counter.background("cxlbl19"), QColor(0xA6CAF0));
    EXPECT_NE(counter.background("cxlbl5"), QColor(0xA6CAF0)); // not one of the painted labels
    // Buttons take the colour in the Button role; panels and labels take it in Window.
    EXPECT_EQ(counter.findChild<QWidget*>("rzbtbtn13")->palette().color(QPalette::Button), QColor(0xA6CAF0));

    SetText(&w, "cxColorComboBox2", "红色");
    EXPECT_EQ(ini.readString("ZTYANSE", "HONGSE"), "255");
    EXPECT_EQ(ini.readString("ZTYANSE", "LVSE"), "0");
    // The font colour goes to ZTYANSE and paints labels in WindowText and buttons in ButtonText.
    EXPECT_EQ(counter.findChild<QWidget*>("lbl4")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(counter.findChild<QWidget*>("RzBitBtn6")->palette().color(QPalette::ButtonText),
              QColor(Qt::red));
    // These choices wrote no row.
    EXPECT_EQ(count("t_jbsz"), 0);
}

TEST_F(JcszTest, OpensByNameAndClosesOnEscOrExit) {
    // The dialog is registered under its class name, so OpenWindow can open it.
    EXPECT_TRUE(HasWindow("Tt_jcsz"));
    modals.on<Tt_jcsz>([](Tt_jcsz& w) {
        EXPECT_TRUE(w.isVisible());
        // rzbtbtn1 closes the dialog.
        Click(&w, "rzbtbtn1");
        EXPECT_FALSE(w.isVisible());
    });
    OpenWindow("Tt_jcsz", nullptr);
    EXPECT_EQ(modals.opened, QStringList{"Tt_jcsz"});

    Tt_jcsz w;
    w.show();
    // Esc closes it even with focus in a text box.
    PressKey(&w, "cxtxtdt1", Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace

#include "jcsz_test.moc"
