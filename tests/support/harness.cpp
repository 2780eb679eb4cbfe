/*
 * Supplies recording replacements for message boxes, file choices, modal windows and desktop
 * calls, plus helpers that find widgets by object name and drive them as a user would, plus the
 * AppTest fixture. SetUp gives each test its own temporary program folder, a fixed clock, the
 * recording services and a copy of a template database built once, then upgrades it, connects and
 * logs in as user 1; TearDown undoes these. Helpers report problems through ADD_FAILURE and carry
 * on with null, empty or false. Questions and file choices each consume the next answer the test
 * queued.
 */
#include "support/harness.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "platform/clock.h"
#include "platform/datebox.h"
#include "platform/paths.h"
#include "pos/yybj.h"
#include "rules/delivered.h"
#include "rules/session.h"
#include "ui/formwait.h"
#include "ui/modes.h"

QStringList RecordingMessages::texts() const {
    QStringList t;
    for (const auto& e : entries) t << e.text;
    return t;
}

void RecordingMessages::showMessage(const QString& text) { entries.append({QStringLiteral("message"), text, {}, {}}); }

void RecordingMessages::messageBox(const QString& text, const QString& caption, MsgIcon icon) {
    entries.append({QStringLiteral("box"), text, caption, icon});
}

// Every question is logged with the Question icon even when unscripted; answers are taken first
// in, first out, and an empty queue fails the test and answers false.
bool RecordingMessages::answer(const QString& kind, const QString& text, const QString& caption) {
    entries.append({kind, text, caption, MsgIcon::Question});
    if (answers.isEmpty()) {
        ADD_FAILURE() << "unscripted question: " << text.toStdString();
        return false;
    }
    return answers.takeFirst();
}

bool RecordingMessages::askYesNo(const QString& text, const QString& caption) {
    return answer(QStringLiteral("yesno"), text, caption);
}

bool RecordingMessages::askOkCancel(const QString& text, const QString& caption) {
    return answer(QStringLiteral("okcancel"), text, caption);
}

// Follows the same queue rule as answer: an unscripted choice fails the test and yields an empty
// path.
QString RecordingMessages::fileAnswer(const QString& kind, const QString& caption) {
    entries.append({kind, {}, caption, MsgIcon::None});
    if (fileAnswers.isEmpty()) {
        ADD_FAILURE() << "unscripted file choice: " << caption.toStdString();
        return {};
    }
    return fileAnswers.takeFirst();
}

SaveChoice RecordingMessages::saveFileName(const QString& caption, const QString&, const QString& filter,
                                           const QString&) {
    const QString path = fileAnswer(QStringLiteral("save"), caption);
    // Without a scripted filter, the first entry of the ';;'-separated list is chosen, so "Text
    // (*.txt);;All (*)" gives "Text (*.txt)"; filterAnswers is consumed separately from
    // fileAnswers.
    const QString chosen =
        filterAnswers.isEmpty() ? filter.split(QStringLiteral(";;")).first() : filterAnswers.takeFirst();
    return {path, chosen};
}

QString RecordingMessages::openFileName(const QString& caption, const QString&, const QString&) {
    return fileAnswer(QStringLiteral("open"), caption);
}

QString RecordingMessages::existingDirectory(const QString& caption, const QString&) {
    return fileAnswer(QStringLiteral("folder"), caption);
}

void ExpectBox(const RecordingMessages::Entry& entry, const QString& text, const QString& caption, MsgIcon icon) {
    EXPECT_EQ(entry.kind, QStringLiteral("box"));
    EXPECT_EQ(entry.text, text);
    EXPECT_EQ(entry.caption, caption);
    EXPECT_EQ(entry.icon, icon);
}

bool ScriptedModals::run(QDialog& window) {
    // Handlers are looked up by the dialog's class name, so one handler serves every dialog of
    // that class, and every window is logged in opened, scripted or not.
    const QString name = QString::fromLatin1(window.metaObject()->className());
    opened << name;
    auto it = m_handlers.find(name);
    if (it == m_handlers.end()) {
        ADD_FAILURE() << "unscripted window: " << name.toStdString();
        return false;
    }
    (*it)(window);
    return true;
}

bool RecordingDesktop::openDocument(const QString& path) {
    documents << path;
    return true;
}

bool RecordingDesktop::openUrl(const QString& url) {
    urls << url;
    return true;
}

bool RecordingDesktop::startProgram(const QString& program, const QStringList& args) {
    // Arguments are joined after the program name with single spaces, so an argument that contains
    // a space cannot be told apart from two.
    programs << (args.isEmpty() ? program : program + QLatin1Char(' ') + args.join(QLatin1Char(' ')));
    return true;
}

QWidget* FindControl(QWidget* root, const QString& name) {
    if (!root) {
        ADD_FAILURE() << "no window to find " << name.toStdString() << " in";
        return nullptr;
    }
    // The root itself matches, so the window's own name can be passed.
    if (root->objectName() == name) return root;
    QWidget* w = root->findChild<QWidget*>(name);
    if (!w) ADD_FAILURE() << "control not found: " << name.toStdString();
    return w;
}

void SetText(QWidget* root, const QString& name, const QString& text) {
    QWidget* w = FindControl(root, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
        // setText does not emit textEdited, which only typing raises; emitting it runs the
        // handlers a user's typing would.
        emit e->textEdited(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(text);
        // An existing item is selected by its text, and only an editable combo accepts text it
        // lacks.
        if (i >= 0) c->setCurrentIndex(i);
        else if (c->isEditable()) c->setEditText(text);
        else ADD_FAILURE() << "no item " << text.toStdString() << " in " << name.toStdString();
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
        ds->setValue(text.toDouble());
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        s->setValue(text.toInt());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        p->setPlainText(text);
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->setPlainText(text);
    } else if (w) {
        ADD_FAILURE() << "cannot type into " << name.toStdString();
    }
}

QString TextOf(QWidget* root, const QString& name) {
    QWidget* w = FindControl(root, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) return ds->text();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return s->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    // Any other widget that was found reports its window title, and a missing one gives an empty
    // string.
    if (w) return w->windowTitle();
    return {};
}

void Click(QWidget* root, const QString& name) {
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(root, name))) {
        // A disabled button is still clicked, but QAbstractButton::click does nothing on it, so
        // only the recorded failure shows.
        if (!b->isEnabled()) ADD_FAILURE() << "button " << name.toStdString() << " is disabled";
        b->click();
    }
}

void SetChecked(QWidget* root, const QString& name, bool checked) {
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(root, name))) {
        // Clicking, rather than calling setChecked, runs the toggle handlers, and it is skipped
        // when the state already matches.
        if (b->isChecked() != checked) b->click();
    }
}

void PressKey(QWidget* root, const QString& name, int key, Qt::KeyboardModifiers mods) {
    QWidget* w = FindControl(root, name);
    if (!w) return;
    QWidget* window = w->window();
    // The window is shown and made active so that the focus set next takes hold and the key event
    // reaches w.
    if (!window->isVisible()) window->show();
    QApplication::setActiveWindow(window);
    w->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w, Qt::Key(key), mods);
}

DataGrid* Grid(QWidget* root, const QString& name) { return Control<DataGrid>(root, name); }

void DoubleClickRow(DataGrid* grid, int row, int column) {
    QTableView* view = grid->view();
    const QPoint at = view->visualRect(view->model()->index(row, column)).center();
    // The single click first makes the cell current, then the double click follows at the same
    // point, as a user's would.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void ClickTreeNode(QTreeWidget* tree, const QString& name) {
    const auto found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // Exactly one node must match across all levels, and none or several fail the test without
    // clicking.
    if (found.size() != 1) {
        ADD_FAILURE() << found.size() << " tree nodes named " << name.toStdString();
        return;
    }
    tree->setCurrentItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
}

QString Cell(QWidget* root, const QString& grid, int row, const QString& field) {
    DataGrid* g = Grid(root, grid);
    return g ? g->cellText(row, field) : QString();
}

QString Footer(QWidget* root, const QString& grid, const QString& column) {
    DataGrid* g = Grid(root, grid);
    return g ? g->footerText(column) : QString();
}

// The delivered database is written once per test program and copied for each test: writing it hashes the
// administrator's password, which is slow by design.
static QString templateDatabase() {
    // Function-local statics last for the whole test program, so the first call builds the
    // template and every later test reuses it.
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("template.db"));
        CreateDeliveredDatabase(path);
    }
    return path;
}

void AppTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    // The program folder, fixed clock and recording services are set before any database work, so
    // messages raised while upgrading land in msgs and are checked below.
    setProgramDir(m_dir->path());
    SetTestNow(QDateTime(QDate(2024, 3, 31), QTime(10, 0, 0)));
    SetMessageService(&msgs);
    SetModalScript(&modals);
    SetDesktop(&desktop);
    ResetModes();
    ASSERT_TRUE(QFile::copy(templateDatabase(), dbPath()));
    // Owner read and write only, so the copy is writable whatever permissions the template
    // carried.
    QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    t_dm = new Tt_dm();
    // The upgrade runs on this test's copy, never on the template.
    UpgradeDatabase(dbPath(), ShowWait);
    ASSERT_TRUE(t_dm->con1.connected());
    // Any message raised while opening or upgrading fails the test and prints the last one.
    ASSERT_TRUE(msgs.entries.isEmpty()) << msgs.last().toStdString();
    // Session state is cleared before logging in as user 1, so nothing carries over from an
    // earlier test.
    Login().reset();
    Login().logIn(1, QStringLiteral("系统管理员"), dbPath());
}

void AppTest::TearDown() {
    // An announcement still speaking would play on this test's sound player after it is gone.
    EXPECT_TRUE(TYyBJ::WaitUntilQuiet(10000));
    // Teardown runs in reverse of SetUp: database, services, clock, session, then HOME and the
    // folder.
    delete t_dm;
    t_dm = nullptr;
    SetMessageService(nullptr);
    SetModalScript(nullptr);
    SetDesktop(nullptr);
    SetTestNow(QDateTime());
    Login().reset();
    // HOME is restored only when useTestHome changed it.
    if (m_home) qputenv("HOME", *m_home);
    m_home.reset();
    m_dir.reset();
}

void AppTest::useTestHome() {
    // The real HOME is saved on the first call only, so calling twice still restores the original.
    if (!m_home) m_home = qgetenv("HOME");
    QDir().mkdir(dir() + QStringLiteral("/home"));
    qputenv("HOME", (dir() + QStringLiteral("/home")).toUtf8());
}

Connection& AppTest::db() { return t_dm->con1; }

QString AppTest::dbPath() const { return m_dir->filePath(QStringLiteral("data.db")); }

QVariant AppTest::scalar(const QString& sql, const SqlParams& params) { return db().scalar(sql, params); }

int AppTest::count(const QString& table, const QString& where, const SqlParams& params) {
    QString sql = QStringLiteral("select count(*) from ") + table;
    // The where text is appended as written, while its values go through params.
    if (!where.isEmpty()) sql += QStringLiteral(" where ") + where;
    return db().scalar(sql, params).toInt();
}

void AppTest::writeConfig(const QString& text) {
    QFile f(m_dir->filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

void AppTest::logInAs(int userid) {
    const QString name =
        db().scalar(QStringLiteral("select name from t_user_info where userid=:a"), {{QStringLiteral("a"), userid}})
            .toString();
    Login().logIn(userid, name, dbPath());
}

int AppTest::addUser(const QString& name, const QStringList& rights) {
    // The next id is the highest plus one, or 1 on an empty table; userbh is 100 plus the id, so
    // id 3 gives "103".
    const int id = db().scalar(QStringLiteral("select coalesce(max(userid),0)+1 from t_user_info")).toInt();
    db().execute(QStringLiteral("insert into t_user_info (userid,userbh,name) values (:a,:b,:c)"),
                 {{QStringLiteral("a"), id}, {QStringLiteral("b"), QString::number(100 + id)}, {QStringLiteral("c"), name}});
    for (const QString& r : rights)
        db().execute(QStringLiteral("insert into t_user_qx (userid,qxmc) values (:a,:b)"),
                     {{QStringLiteral("a"), id}, {QStringLiteral("b"), r}});
    return id;
}

// Gives the test a parent holding dtp1 and dtp2 date boxes, set to the start of the first day and
// to 23:59:59 of the last, so both days are covered whole.
PeriodOpener::PeriodOpener(const QDate& from, const QDate& to) {
    (new DateBox(QStringLiteral("dtp1"), QStringLiteral("开始"), this, DateBox::WithTime))->setDateTime(QDateTime(from, QTime(0, 0)));
    (new DateBox(QStringLiteral("dtp2"), QStringLiteral("结束"), this, DateBox::WithTime))
        ->setDateTime(QDateTime(to, QTime(23, 59, 59)));
}
