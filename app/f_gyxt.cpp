/*
 * An about dialog: the constructor lays out fixed-size labels, and FormShow fills the title,
 * software name, home page and support line on every show. Two labels behave as links through the
 * event filter, turning blue under the mouse and opening the vendor home page on release; 确定
 * closes the dialog.
 */
#include "app/f_gyxt.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/desktop.h"
#include "platform/modal.h"
#include "rules/settings.h"
#include "ui/formrows.h"
#include "ui/openers.h"
#include "ui/versioncheck.h"

namespace {

// Builds a named label and sets its font's pixel size, so each caller picks its own size over the
// dialog's 13 px.
QLabel* label(QWidget* parent, const char* name, int pixels, const QString& text = {}) {
    QLabel* l = formrows::Label(QLatin1String(name), text, parent);
    QFont f = l->font();
    f.setPixelSize(pixels);
    l->setFont(f);
    return l;
}

} // namespace

Tt_gyxt::Tt_gyxt(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_gyxt"));
    // With CustomizeWindowHint only the title and system menu hints are asked for, so no minimize
    // or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setFixedSize(582, 316);
    // The type selector colours the dialog's own background without reaching its child widgets.
    setStyleSheet(QStringLiteral("Tt_gyxt { background: #FFFBF0; }"));
    QFont f(QStringLiteral("楷体_GB2312"));
    f.setPixelSize(13);
    setFont(f);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 18, 24, 14);
    outer->setSpacing(8);

    // The title label starts empty at 21 px, then turns bold and italic; its text comes from
    // FormShow.
    cxlbl1 = label(this, "cxlbl1", 21);
    QFont title = cxlbl1->font();
    title.setBold(true);
    title.setItalic(true);
    cxlbl1->setFont(title);
    outer->addWidget(cxlbl1);

    lbl2 = label(this, "lbl2", 13, QStringLiteral("出品:泓睿软件"));
    outer->addWidget(lbl2);

    auto* site = new QHBoxLayout;
    cxlbl5 = label(this, "cxlbl5", 13, QStringLiteral("官方网站:"));
    cxlbl6 = label(this, "cxlbl6", 13);
    site->addWidget(cxlbl5);
    site->addWidget(cxlbl6);
    site->addStretch(1);
    outer->addLayout(site);

    cxlbl3 = label(this, "cxlbl3", 13);
    outer->addWidget(cxlbl3);
    auto* support = new QHBoxLayout;
    cxlbl4 = label(this, "cxlbl4", 13);
    lbl1 = label(this, "lbl1", 13, QStringLiteral("(工作日 9:00-17:00)"));
    support->addWidget(cxlbl4);
    support->addWidget(lbl1);
    support->addStretch(1);
    outer->addLayout(support);

    bvl1 = new QFrame(this);
    bvl1->setObjectName(QStringLiteral("bvl1"));
    bvl1->setFrameShape(QFrame::HLine);
    bvl1->setFrameShadow(QFrame::Sunken);
    outer->addWidget(bvl1);

    lbl3 = label(this, "lbl3", 12,
                 QStringLiteral("警告：本软件受著作权法保护。\n"
                                "未经授权，任何单位和个人不得复制、传播本软件的全部或部分，\n"
                                "否则将依法追究其法律责任。"));
    outer->addWidget(lbl3);
    outer->addStretch(1);

    auto* buttons = new QHBoxLayout;
    RzBitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    buttons->addStretch(1);
    buttons->addWidget(RzBitBtn1);
    outer->addLayout(buttons);

    // Only cxlbl1 and cxlbl6 get the pointer cursor and the filter, which eventFilter relies on.
    for (QLabel* l : {cxlbl1, cxlbl6}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    connect(RzBitBtn1, &QPushButton::clicked, this, &Tt_gyxt::RzBitBtn1Click);
}

void Tt_gyxt::showEvent(QShowEvent* event) {
    Tt_base_1::showEvent(event);
    // No once-only guard: every show resets the texts and puts focus back on 确定.
    FormShow();
}

void Tt_gyxt::FormShow() {
    // The version is the first three characters of version_no joined by dots; QString::mid past
    // the end gives empty parts.
    setWindowTitle(QStringLiteral("关于《泓睿易柜通电脑收银系统》Ver") + version_no.mid(0, 1) +
                   QLatin1Char('.') + version_no.mid(1, 1) + QLatin1Char('.') + version_no.mid(2, 1));
    cxlbl1->setText(QStringLiteral("软件名称:泓睿易柜通电脑收银系统"));
    cxlbl6->setText(VendorHomePage());
    lbl2->show();
    cxlbl6->show();
    cxlbl3->setText(QStringLiteral("联系电话:请见官方网站"));
    cxlbl4->setText(SupportLine());
    RzBitBtn1->setFocus();
}

void Tt_gyxt::RzBitBtn1Click() {
    close();
}

void Tt_gyxt::cxlbl1Click() {
    TheDesktop().openUrl(VendorHomePage());
}

void Tt_gyxt::cxlbl6Click() {
    TheDesktop().openUrl(VendorHomePage());
}

bool Tt_gyxt::eventFilter(QObject* watched, QEvent* event) {
    auto* l = qobject_cast<QLabel*>(watched);
    // Events of other watched objects, and other event types, fall through to the base filter.
    if (l && (l == cxlbl1 || l == cxlbl6)) {
        switch (event->type()) {
        case QEvent::Enter:
            l->setStyleSheet(QStringLiteral("color: blue;"));
            break;
        case QEvent::Leave:
            l->setStyleSheet(QStringLiteral("color: black;"));
            break;
        case QEvent::MouseButtonRelease:
            if (l == cxlbl1)
                cxlbl1Click();
            else
                cxlbl6Click();
            // The release is consumed after the link opens, so the label handles it no further.
            return true;
        default:
            break;
        }
    }
    return Tt_base_1::eventFilter(watched, event);
}

REGISTER_WINDOW(Tt_gyxt)
