/*
 * Factory helpers that create named widgets for the forms and place them in layouts, plus two key
 * tests. Each widget gets its object name at creation, so windows can later find it by name. The
 * parent passed in owns what is made.
 */
#include "ui/formrows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace formrows {

QLineEdit* Box(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLabel* Label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLabel* TitleLabel(const QString& name, const QString& text, QWidget* parent) {
    QLabel* l = Label(name, text, parent);
    QFont font = l->font();
    font.setPixelSize(21);
    font.setBold(true);
    font.setUnderline(true);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Left auto-default, a push button in a dialog becomes the default on focus, and Enter would
    // click it.
    b->setAutoDefault(false);
    return b;
}

QPushButton* QuietButton(const QString& name, const QString& caption, QWidget* parent) {
    QPushButton* b = Button(name, caption, parent);
    // The button takes clicks only, and Tab skips it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QWidget* Panel(const QString& name, QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

void SetPixelFont(QWidget* w, int pixels, bool bold) {
    QFont f = w->font();
    f.setPixelSize(pixels);
    f.setBold(bold);
    w->setFont(f);
}

QComboBox* Combo(const char* name, QWidget* parent, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    // With NoInsert, pressing Enter does not add the typed text to the list.
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QPushButton* PickButton(const char* name, QWidget* parent, const QString& hint) {
    QPushButton* b = Button(QLatin1String(name), QStringLiteral("..."), parent);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Read-only and unfocusable, so the box shows values while Tab and Enter skip it. Greyed paints
// its background in the palette's button colour.
void ShowOnly(QLineEdit* box, bool greyed) {
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    if (greyed) box->setStyleSheet(QStringLiteral("background-color: palette(button);"));
}

// The row takes the box's old parent and the box moves into it, so the caller must place the
// returned row where the box would have gone. The box stretches while extras keep their size. A
// required field gets a red asterisk named after the box plus "Mark".
QWidget* FieldRow(QWidget* box, std::initializer_list<QWidget*> extras, bool required) {
    auto* row = new QWidget(box->parentWidget());
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    box->setParent(row);
    h->addWidget(box, 1);
    for (QWidget* extra : extras) {
        extra->setParent(row);
        h->addWidget(extra);
    }
    if (required) {
        auto* mark = new QLabel(QStringLiteral("*"), row);
        mark->setObjectName(box->objectName() + QStringLiteral("Mark"));
        mark->setToolTip(QStringLiteral("必填项"));
        mark->setStyleSheet(QStringLiteral("color: red;"));
        h->addWidget(mark);
        h->addSpacing(10);
    }
    return row;
}

// col counts caption-box pairs: col 1 puts the caption in grid column 2 and the box in column 3.
QLabel* Place(QGridLayout* grid, int row, int col, const QString& label, QWidget* box) {
    auto* caption = new QLabel(label, grid->parentWidget());
    grid->addWidget(caption, row, col * 2);
    grid->addWidget(box, row, col * 2 + 1);
    return caption;
}

// Both buttons belong to window and sit right-aligned behind a stretch.
SaveExit AddSaveExit(QBoxLayout* root, QWidget* window, const char* saveName, const char* exitName) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SaveExit strip{new QPushButton(QStringLiteral("保存"), window),
                   new QPushButton(QStringLiteral("退出(Esc)"), window)};
    strip.save->setObjectName(QLatin1String(saveName));
    strip.exit->setObjectName(QLatin1String(exitName));
    for (QPushButton* b : {strip.save, strip.exit}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    return strip;
}

QPushButton* AddButton(QBoxLayout* layout, const char* name, const QString& caption, QWidget* parent) {
    QPushButton* b = Button(QLatin1String(name), caption, parent);
    layout->addWidget(b);
    return b;
}

// Links each widget to the next; a list of zero or one widget sets nothing.
void ChainTabOrder(const QList<QWidget*>& order) {
    QWidget* previous = nullptr;
    for (QWidget* w : order) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Return comes from the main keyboard and Enter from the keypad.
bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Space up to just below Escape covers the character keys. Backspace lies above Escape and does
// not count.
bool TypesText(int key) {
    return key == Qt::Key_Delete || (key >= Qt::Key_Space && key < Qt::Key_Escape);
}

} // namespace formrows
