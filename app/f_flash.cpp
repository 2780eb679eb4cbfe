#include "app/f_flash.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QPixmap splashPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(12, 52, 120));
    g.setColorAt(1, QColor(70, 150, 220));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(48);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 50, size.width(), 80), Qt::AlignCenter, QStringLiteral("泓睿易柜通"));
    f.setPixelSize(20);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 130, size.width(), 40), Qt::AlignCenter, QStringLiteral("电脑收银系统"));
    f.setPixelSize(13);
    p.setFont(f);
    p.drawText(QRect(0, size.height() - 40, size.width() - 16, 30), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("正在启动,请稍候... Ver 1.8.0"));
    return pm;
}

} // namespace

Tt_flash::Tt_flash(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_flash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(492, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setScaledContents(true);
    img1->setPixmap(splashPicture(size()));
    layout->addWidget(img1);
}
