/*
 * A frameless splash window of fixed size whose whole face is the splash picture, stretched to the
 * label by scaled contents over a zero-margin layout.
 */
#include "app/f_flash.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/pictures.h"

Tt_flash::Tt_flash(QWidget* parent) : Tt_base_1(parent) {
    setObjectName(QStringLiteral("t_flash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(492, 260);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setScaledContents(true);
    img1->setPixmap(PictureOf(SplashPicture()));
    layout->addWidget(img1);
}
