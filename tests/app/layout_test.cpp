/*
 * Checks that each registered window, the log-in dialog and the main window's pages fit their
 * design size and the 1366x768 screen, with no control cut short or placed outside its parent.
 * LayoutFaults walks the visible child widgets of a shown window. It skips those placed by a
 * scroll area or composite control, and for each kind of control compares the width its text needs
 * with the width it has. look wraps LayoutFaults, adds a design-size check and can save a
 * screenshot. Dialogs are checked from modal hooks while they are shown, after SetUp has stored a
 * very long name in every table whose names the windows display.
 */
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include "app/f_login.h"
#include "app/fmain.h"
#include "platform/fittext.h"
#include "support/harness.h"
#include "ui/modes.h"
#include "ui/openers.h"
#include "ui/tippanels.h"

namespace {

// The screen the program is designed for.
const QSize kScreen(1366, 768);

// Removes every '&' so a mnemonic marker is not measured: "&Save" is measured as "Save".
QString Plain(QString text) {
    text.remove(QLatin1Char('&'));
    return text;
}

// Returns the advance of the widest line in w's own font, so "ab\nabcd" yields the width of
// "abcd"; an empty text gives 0.
int TextWidth(const QWidget* w, const QString& text) {
    int width = 0;
    for (const QString& line : Plain(text).split(QLatin1Char('\n')))
        width = qMax(width, w->fontMetrics().horizontalAdvance(line));
    return width;
}

// Uses the objectName, or the class name when that is empty, and prefixes the nearest named
// ancestor below the window as "parent/child"; the window itself never serves as prefix.
QString Describe(const QWidget* w) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (!p->objectName().isEmpty()) return p->objectName() + QLatin1Char('/') + name;
    return name;
}

// Content the view scrolls, and the insides of composite controls, are not laid out by the window.
bool InsideScrolledOrComposite(const QWidget* w, const QWidget* window) {
    // Climbs to the window but not onto it; any scroll area, combo box, spin box or tab bar on the
    // way means that control, not the window's layout, places w.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p))
            return true;
    }
    return false;
}

// What the eye would catch: a control outside the window or its parent, a caption cut, a box too narrow to
// show a short code, a window larger than the screen.
QStringList LayoutFaults(QWidget* window) {
    QStringList faults;
    // The window itself must fit the 1366x768 design screen before its children are checked.
    if (window->width() > kScreen.width() || window->height() > kScreen.height())
        faults << QStringLiteral("window %1x%2 larger than the screen").arg(window->width()).arg(window->height());
    const QRect inWindow = window->rect();
    // findChildren is recursive, so every descendant is visited, including those of nested group
    // boxes and frames.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Hidden widgets, nested top-level windows and menus are skipped, since menus pop up
        // outside the window by design.
        if (!w->isVisibleTo(window) || w->isWindow() || qobject_cast<QMenu*>(w)) continue;
        if (InsideScrolledOrComposite(w, window)) continue;
        const QString what = Describe(w);
        // r is the widget's rectangle in window coordinates, so the containment test works at any
        // nesting depth.
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inWindow.contains(r)) {
            faults << what + QStringLiteral(" lies outside the window");
            // A widget already reported outside the window gets no further checks, so one
            // misplaced control is reported once.
            continue;
        }
        const QRect inParent = w->parentWidget()->rect();
        // A scroll area's child may legitimately be larger than the area, so that parent is
        // exempt.
        if (!inParent.contains(w->geometry()) && !qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            faults << what + QStringLiteral(" sticks out of its parent");
        const QStyle* style = w->style();
        // need stays -1 unless a branch sets it, and -1 > 0 is false, so kinds of widget not
        // handled below get no width check.
        int need = -1, have = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Word-wrapped, empty and rich-text labels are skipped entirely, because their needed
            // size cannot be read from plain line widths.
            if (label->wordWrap() || label->text().isEmpty() || Qt::mightBeRichText(label->text())) continue;
            const int lines = int(label->text().count(QLatin1Char('\n'))) + 1;
            // N lines need N font heights, with 2 px slack: two lines at 17 px need 34, so a 32 px
            // contents rect passes (34 > 34 is false) and a 31 px one fails.
            if (lines * label->fontMetrics().height() > label->contentsRect().height() + 2)
                faults << QStringLiteral("%1 cuts its %2 lines").arg(what).arg(lines);
            // An ElidedLabel gets only the height check above, never the width check.
            if (qobject_cast<ElidedLabel*>(w)) continue;
            need = TextWidth(w, label->text());
            // The margin is taken off both sides, so a 100 px contents rect with margin 3 leaves
            // 94 px for the text.
            have = label->contentsRect().width() - 2 * label->margin();
        } else if (auto* wrapping = qobject_cast<WrappingCheckBox*>(w)) {
            // This check box is judged by height: the height it needs at its current width against
            // the height it has.
            need = wrapping->heightForWidth(w->width());
            have = w->height();
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // Text plus the style's indicator width plus the gap between indicator and text; all
            // three come from the widget's own style and font.
            need = TextWidth(w, check->text()) + style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            have = w->width();
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            need = TextWidth(w, radio->text()) + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            have = w->width();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Buttons without text show only an icon, so there is nothing to cut.
            if (button->text().isEmpty()) continue;
            auto* tool = qobject_cast<QToolButton*>(w);
            // The icon counts toward the width only when it sits beside the text: always for a
            // plain button with an icon, and for a tool button only in text-beside-icon style.
            const bool beside = !button->icon().isNull() &&
                                (!tool || tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon);
            if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
            // Example: 60 px of text with a 16 px icon beside it needs 60 + 16 + 4 + 4 = 84 px.
            need = TextWidth(w, button->text()) + (beside ? button->iconSize().width() + 4 : 0) + 4;
            have = w->width();
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            // The option is built as the style would paint the box, so the label rect accounts for
            // a check box in a checkable group.
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            if (group->isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
            const QRect title = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
            // A title that touches the frame's left edge is reported even when its width fits.
            if (title.left() < 1) faults << what + QStringLiteral(" starts its title at the edge");
            need = title.left() + TextWidth(w, group->title());
            have = w->width();
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // Each visible tab needs 8 px more than its text. The branch ends with continue, so
            // the shared need/have check below never applies to tab bars.
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i) && tabs->tabRect(i).width() < TextWidth(w, tabs->tabText(i)) + 8)
                    faults << what + QStringLiteral(" cuts its tab \"") + tabs->tabText(i) + QLatin1Char('"');
            continue;
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // Only horizontal headers that have a model carry column captions to measure.
            if (header->orientation() != Qt::Horizontal || !header->model()) continue;
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i)) continue;
                const QString caption = header->model()->headerData(i, Qt::Horizontal).toString();
                // A visible column must be 6 px wider than its caption; hidden sections are
                // ignored.
                if (header->sectionSize(i) < header->fontMetrics().horizontalAdvance(caption) + 6)
                    faults << what + QStringLiteral(" cuts its column \"") + caption + QLatin1Char('"');
            }
            continue;
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) {
            // Room for a six-digit code, the shortest thing a box holds.
            need = w->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8;
            // Example: if "000000" measures 42 px, the box needs 50 px.
            have = w->width();
        }
        // One message per widget, naming the width it has and the width it needs.
        if (need > have)
            faults << QStringLiteral("%1 is %2 px wide for %3 px").arg(what).arg(have).arg(need);
    }
    return faults;
}

// A long name of each kind, as a shop may type one.
const QString kLong = QString(QStringLiteral("长名称")).repeated(70);

// Seeds every table whose names the checked windows show with one row carrying kLong, so cut or
// widened controls show up.
class LayoutTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // One bound value :n serves every placeholder, so the goods row's name and its class both
        // equal the seeded class row.
        const SqlParams name{{QStringLiteral("n"), kLong}};
        db().execute(QStringLiteral("insert into t_store_info (store,ParentName,IsBase) values (:n,'全部',0)"), name);
        db().execute(QStringLiteral("insert into t_goods_class (class,ParentName,IsBase) values (:n,'全部',0)"), name);
        db().execute(QStringLiteral("insert into t_goods_info (goodsid,goods,class,tm,dpjfqy,spjr,spjx,ty) "
                                    "values (1,:n,:n,'6901234567890',1,0,1,0)"),
                     name);
        db().execute(QStringLiteral("insert into t_stock (goodsid,total,price,amount) values (1,3,2,6)"));
        db().execute(QStringLiteral("insert into t_store (store,goodsid,total,price,amount) values (:n,1,3,2,6)"), name);
        db().execute(QStringLiteral("insert into t_company_info (companyid,companyinfo,khmc) values (1,:n,'供应商')"), name);
        db().execute(QStringLiteral("insert into t_member (memberid,card,member,hydj,csrq,jdrq,ty) "
                                    "values (1,'0001',:n,'普通','1990-12-15 00:00:00','2024-03-31 00:00:00',0)"),
                     name);
        db().execute(QStringLiteral("insert into t_member_dj (hydj,djzk,zkqy) values (:n,95,1)"), name);
    }

    // Shows the window as the user would get it and returns what is wrong with it; writes a picture of it to
    // the folder $YGT_SHOTS when that is set.
    QStringList look(QWidget& window, const QString& name, const QSize& designed) {
        // A window that closed before the check, or never showed, reports nothing.
        if (!window.isVisible()) return {};
        QStringList faults = LayoutFaults(&window);
        // An invalid QSize, as the main-window checks pass with {}, skips the design-size
        // comparison.
        if (designed.isValid() && window.size() != designed)
            faults << QStringLiteral("designed %1x%2, shown %3x%4")
                          .arg(designed.width()).arg(designed.height()).arg(window.width()).arg(window.height());
        // Screenshots are written only when the variable names a folder, which is created first if
        // missing.
        if (const QString folder = qEnvironmentVariable("YGT_SHOTS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
        return faults;
    }
};

TEST_F(LayoutTest, EveryWindowFitsItsDesignSizeWithNothingCut) {
    QHash<QString, QStringList> faults;
    QHash<QDialog*, QSize> designed;
    // Handlers are registered before any window opens. Each one captures its name by value and
    // looks up the design size by dialog pointer at the moment the dialog is shown modally.
    for (const QString& name : RegisteredWindows())
        modals.on(name, [&, name](QDialog& d) { faults[name] += look(d, name, designed.value(&d)); });
    for (const QString& name : RegisteredWindows()) {
        // Eight declined questions and eight empty file choices answer whatever a window asks
        // while it opens, so no window waits for input.
        msgs.answers = QList<bool>(8, false);
        msgs.fileAnswers = QStringList(8, QString());
        std::unique_ptr<QDialog> window = CreateWindow(name, nullptr);
        // The size is recorded before showing, so a window that resizes itself while shown is
        // reported against its designed size.
        designed[window.get()] = window->size();
        ShowModal(*window);
        // The entry is dropped before the window is destroyed, so a later dialog allocated at the
        // same address cannot match it.
        designed.remove(window.get());
    }
    {
        // The log-in dialog is not among the registered windows, so it is shown directly and
        // events are processed to let its layout settle.
        Tt_login login;
        const QSize size = login.size();
        login.show();
        QCoreApplication::processEvents();
        faults[QStringLiteral("Tt_login")] = look(login, QStringLiteral("Tt_login"), size);
    }
    // One expectation per window, each listing all of that window's faults on separate lines.
    for (auto it = faults.cbegin(); it != faults.cend(); ++it)
        EXPECT_TRUE(it.value().isEmpty()) << it.key().toStdString() << ":\n  "
                                          << it.value().join(QStringLiteral("\n  ")).toStdString();
}

// The main window on the screen it is designed for: its dashboard, each navigation page, the report centre
// and each tip panel in front.
TEST_F(LayoutTest, MainWindowFitsTheScreenOnEveryPage) {
    // Any log-in dialog shown modally while the main window starts is filled with user 001 and
    // password 123 and confirmed.
    modals.on<Tt_login>([](Tt_login& d) {
        SetText(&d, "cxtxtdt1", "001");
        SetText(&d, "cxtxtdt2", "123");
        Click(&d, "btn1");
    });
    Tt_main w;
    w.show();
    QCoreApplication::processEvents();
    QStringList faults = look(w, QStringLiteral("Tt_main"), {});
    // Each navigation button is clicked by object name, and the window is checked after its page
    // is shown.
    for (const char* page : {"btn10", "btn11", "btn12", "btn50", "btn24"}) {
        Click(&w, QLatin1String(page));
        QCoreApplication::processEvents();
        faults += look(w, QStringLiteral("Tt_main_") + QLatin1String(page), {});
    }
    // Each tip panel is shown alone, checked inside w.pnl3 and hidden again before the next one.
    for (const TipPanel& tip : TipPanels()) {
        ShowTipPanel(tip.name);
        faults += look(*w.pnl3, QStringLiteral("tip_") + tip.name, {});
        HideTipPanel(tip.name);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("\n")).toStdString();
}

// A name longer than any box, in the windows that show the name of what is chosen.
TEST_F(LayoutTest, ALongNameNeverWidensItsWindow) {
    // Adds a store whose name matches the ParentName of the seeded store, as a base row.
    db().execute(QStringLiteral("insert into t_store_info (store,ParentName,IsBase) values ('全部','',1)"));
    flwh_mode = 2;
    modals.on(QStringLiteral("Tt_flwh"), [&](QDialog& d) {
        const QSize before = d.size();
        auto* tree = Control<QTreeWidget>(&d, "tv1");
        // Inside the lambda, ASSERT_EQ returns from the lambda only, so a missing item skips the
        // remaining checks of this window without ending the test.
        const QList<QTreeWidgetItem*> found = tree->findItems(kLong, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        // Emitting the signal runs the window's click handler just as a user click would.
        emit tree->itemClicked(found.first(), 0);
        QCoreApplication::processEvents();
        // Choosing the long name must leave the window at its opened size.
        EXPECT_EQ(d.size(), before);
        EXPECT_TRUE(TextOf(&d, "lbl1").endsWith(kLong)); // the whole name behind the "…"
        EXPECT_EQ(look(d, QStringLiteral("Tt_flwh_long"), before), QStringList());
    });
    OpenWindow(QStringLiteral("Tt_flwh"), nullptr);

    goodsinfo_mode = 2;
    modals.on(QStringLiteral("Tt_goods_info"), [&](QDialog& d) {
        const QSize before = d.size();
        DataGrid* grid = Grid(&d, "cxgrd1");
        // The seeded goods row must be the only row in the grid.
        ASSERT_EQ(grid->rowCount(), 1);
        grid->setCurrentRow(0);
        // The grid's view emits the click for its current index, so the window handles the
        // selection as after a user click.
        emit grid->view()->clicked(grid->view()->currentIndex());
        QCoreApplication::processEvents();
        EXPECT_EQ(d.size(), before);
        EXPECT_TRUE(TextOf(&d, "lblStock").contains(kLong));
        EXPECT_EQ(look(d, QStringLiteral("Tt_goods_info_long"), before), QStringList());
    });
    OpenWindow(QStringLiteral("Tt_goods_info"), nullptr);
    // Confirms both handlers ran; a window that never opened would otherwise pass silently.
    EXPECT_EQ(modals.opened, (QStringList{"Tt_flwh", "Tt_goods_info"}));
}

} // namespace
