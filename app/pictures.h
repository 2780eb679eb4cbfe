#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

// A picture the program draws for itself: a diagonal gradient with captions in the application's font.
struct DrawnPicture {
    struct Caption {
        QString text;
        int pixelSize;
        bool bold;
        QRect rect;
        Qt::Alignment alignment;
    };
    QString name; // the file the drawn pixels are kept under
    QSize size;
    QColor from;
    QColor to;
    QList<Caption> captions;
};

// Drawn once and kept as its pixels in the user's cache folder: drawing the large captions of the splash and
// the log-in banner, each size of the font a face and glyphs of its own, was a tenth of a start, and reading
// the pixels back costs next to nothing. Drawn again whenever the picture, the fonts installed or Qt change.
QPixmap PictureOf(const DrawnPicture& picture);

// The splash window's picture and the log-in dialog's banner.
DrawnPicture SplashPicture();
DrawnPicture LoginBanner();
