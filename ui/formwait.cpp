/*
 * Keeps one frameless, always-on-top wait box for the whole run. The first ShowWait creates it
 * into g_wait, and WaitBoxInstance hands out that pointer. Each ShowWait call rewrites the label.
 * Empty text stops the bar and hides the box; any other text centres the box if it is hidden,
 * shows it and turns the bar busy.
 */
#include "ui/formwait.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

static TFrmWait* g_wait = nullptr;

TFrmWait::TFrmWait(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmWait"));
    setFixedSize(520, 44);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("bvl1"));
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setGeometry(rect());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    // A busy bar stands in for the animated search clip: it moves by itself while the work blocks.
    ani1 = new QProgressBar(this);
    ani1->setObjectName(QStringLiteral("ani1"));
    ani1->setFixedSize(33, 12);
    ani1->setTextVisible(false);
    // A 0..1 range is a still bar; ShowWait switches it to 0..0, Qt's busy indicator, while text
    // is shown.
    ani1->setRange(0, 1);
    layout->addWidget(ani1);
    lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setWordWrap(true);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(16);
    lbl1->setFont(f);
    lbl1->setStyleSheet(QStringLiteral("color: blue"));
    layout->addWidget(lbl1, 1);
}

TFrmWait* WaitBoxInstance() { return g_wait; }

void ShowWait(const QString& text) {
    if (!g_wait) g_wait = new TFrmWait();
    g_wait->lbl1->setText(text);
    if (text.isEmpty()) {
        g_wait->ani1->setRange(0, 1);
        g_wait->hide();
        return;
    }
    // Only a hidden box is moved, so new text on a visible box leaves it where it is.
    if (!g_wait->isVisible()) {
        QWidget* main = QApplication::activeWindow();
        const QRect area = main ? main->geometry() : QApplication::primaryScreen()->availableGeometry();
        g_wait->move(area.center() - g_wait->rect().center());
        g_wait->show();
    }
    g_wait->ani1->setRange(0, 0);
    g_wait->repaint();
}
