/*
 * Tests the own-password window Tt_mm and the about box Tt_gyxt through the AppTest harness, which
 * drives named controls with SetText, Click and PressKey and collects every message box in msgs.
 * Each password case reads the stored value before and after the click. A refusal must leave that
 * value untouched and put focus on the box to retype. A success must store something
 * VerifyPassword accepts for the trimmed new text but which differs from that text.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "app/f_gyxt.h"
#include "app/f_mm.h"
#include "rules/password.h"
#include "support/harness.h"

namespace {

using PasswordTest = AppTest;

// Reads pass for userid 1 straight from t_user_info, so the checks see what was written rather
// than what the window shows.
QString storedPassword(AppTest*, Connection& db) {
    return db.scalar("select pass from t_user_info where userid=1").toString();
}

// All cases share one window and one database, so order matters. The third case stores the trimmed
// "abc", which shows that blanks around the old and new text are ignored. The fourth repeats it
// and is refused because the old password is now "abc". The fifth then accepts an empty new pair.
TEST_F(PasswordTest, ChangesTheOwnPasswordOnlyWithTheOldOneAndTwoEqualNewOnes) {
    const struct {
        const char* old;
        const char* fresh;
        const char* again;
        const char* message;
        const char* focus;
    } cases[] = {
        {"124", "abc", "abc", "原密码输入错误，请重新输入！", "cxtxtdt1"},
        {"123", "abc", "abd", "两次密码输入不一致，请重新输入！", "cxtxtdt2"},
        {" 123 ", " abc ", "abc", "密码更新成功，下次登录即时生效", nullptr},
        // The old password no longer matches.
        {" 123 ", " abc ", "abc", "原密码输入错误，请重新输入！", "cxtxtdt1"},
        {"abc", "", "", "密码更新成功，下次登录即时生效", nullptr},
    };
    Tt_mm w;
    w.show();
    for (const auto& c : cases) {
        // Cleared each round so the expected list holds only the box raised by this click.
        msgs.clear();
        const QString before = storedPassword(this, db());
        SetText(&w, "cxtxtdt1", c.old);
        SetText(&w, "cxtxtdt2", c.fresh);
        SetText(&w, "cxtxtdt3", c.again);
        Click(&w, "btn1");
        EXPECT_EQ(msgs.texts(), QStringList{c.message}) << c.old << "/" << c.fresh;
        EXPECT_TRUE(w.isVisible());
        // Neither a refusal nor a success empties the boxes.
        EXPECT_EQ(TextOf(&w, "cxtxtdt2"), c.fresh) << "the boxes keep what was typed";
        // A focus name marks a refused case; a null one marks a stored change.
        if (c.focus) {
            EXPECT_EQ(w.focusWidget(), FindControl(&w, c.focus));
            EXPECT_EQ(storedPassword(this, db()), before);
        } else {
            const QString after = storedPassword(this, db());
            EXPECT_NE(after, before);
            EXPECT_TRUE(VerifyPassword(QString(c.fresh).trimmed(), after));
            // Equality would mean the password was saved as plain text.
            EXPECT_NE(after, QString(c.fresh).trimmed()) << "never stored as typed";
        }
    }
}

// A second connection holds a write transaction, and db() gets a zero busy timeout so the write
// fails at once instead of waiting. The user must see the busy text rather than an SQL error, and
// the old password must stay.
TEST_F(PasswordTest, ABusyDatabaseGetsTheBusyMessageWithoutSqlAndKeepsThePassword) {
    Connection other;
    other.open(dbPath());
    Transaction holding(other); // another writer holds the database
    db().setBusyTimeout(0);
    const QString before = storedPassword(this, db());
    Tt_mm w;
    w.show();
    SetText(&w, "cxtxtdt1", "123");
    SetText(&w, "cxtxtdt2", "abc");
    SetText(&w, "cxtxtdt3", "abc");
    Click(&w, "btn1");
    EXPECT_EQ(msgs.texts(), QStringList{"数据库正忙，请稍后重试"});
    EXPECT_EQ(storedPassword(this, db()), before);
}

// Return walks cxtxtdt1 → cxtxtdt2 → cxtxtdt3 → btn1 without starting the change, so no box
// appears. Escape from a box hides the window.
TEST_F(PasswordTest, EnterMovesThroughTheBoxesAndEscCloses) {
    Tt_mm w;
    w.show();
    PressKey(&w, "cxtxtdt1", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.cxtxtdt2));
    PressKey(&w, "cxtxtdt2", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.cxtxtdt3));
    PressKey(&w, "cxtxtdt3", Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.btn1));
    EXPECT_TRUE(msgs.entries.isEmpty());
    PressKey(&w, "cxtxtdt1", Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The title, the name label and the default focus on RzBitBtn1 are checked first. Hovering over
// cxlbl1 turns its style blue and leaving turns it black.
TEST_F(PasswordTest, TheAboutBoxShowsTheVersionAndLinksToTheWebPage) {
    Tt_gyxt w;
    w.show();
    EXPECT_EQ(w.windowTitle(), "关于《泓睿易柜通电脑收银系统》Ver1.8.0");
    EXPECT_EQ(TextOf(&w, "cxlbl1"), "软件名称:泓睿易柜通电脑收银系统");
    EXPECT_EQ(w.focusWidget(), static_cast<QWidget*>(w.RzBitBtn1));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.cxlbl1, &enter);
    EXPECT_TRUE(w.cxlbl1->styleSheet().contains("blue"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.cxlbl1, &leave);
    EXPECT_TRUE(w.cxlbl1->styleSheet().contains("black"));
    w.cxlbl6Click();
    w.cxlbl1Click();
    EXPECT_EQ(desktop.urls.size(), 2);
    EXPECT_EQ(desktop.urls[0], TextOf(&w, "cxlbl6"));
    EXPECT_TRUE(w.isVisible());
    Click(&w, "RzBitBtn1");
    EXPECT_FALSE(w.isVisible());
    // Shown again to check that Escape closes it as well as the button.
    w.show();
    PressKey(&w, "RzBitBtn1", Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

} // namespace
