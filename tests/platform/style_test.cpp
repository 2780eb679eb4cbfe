/*
 * Checks that the program's application style gives exactly the standard icons that Qt's Fusion
 * style gives, for the 21 pixmaps in kShown. Each pair is compared for every icon mode and state
 * at nine requested sizes. The comparison covers the available sizes, the actual size, the pixmap
 * and an image painted through QIcon::paint. The second test first installs a temporary desktop
 * icon theme. It then checks that the same equality still holds and that the theme's own picture
 * is the one used.
 */
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using S = QStyle;

const QList<S::StandardPixmap> kShown = {
    S::SP_BrowserReload,       S::SP_DialogResetButton,     S::SP_FileDialogNewFolder,
    S::SP_DialogApplyButton,   S::SP_FileDialogDetailedView, S::SP_DialogCloseButton,
    S::SP_FileDialogListView,  S::SP_DirHomeIcon,           S::SP_DirIcon,
    S::SP_FileDialogInfoView,  S::SP_DialogHelpButton,      S::SP_FileDialogContentsView,
    S::SP_DialogSaveButton,    S::SP_TrashIcon,             S::SP_ArrowUp,
    S::SP_ArrowDown,           S::SP_ArrowLeft,             S::SP_ArrowRight,
    S::SP_ToolBarHorizontalExtensionButton, S::SP_ToolBarVerticalExtensionButton, S::SP_MessageBoxWarning,
};

QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    // The canvas is 4 pixels larger and the icon is painted 2 pixels in from each edge, so drawing
    // that spills outside the requested rect is compared too.
    QImage image(rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect.translated(2, 2), Qt::AlignCenter, mode, state);
    return image;
}

// Every size, state and look of the program's standard icons is the picture Fusion gives.
void ExpectFusionsPictures() {
    // QStyleFactory::create returns a new style that the caller owns, so unique_ptr deletes it
    // when the function returns.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    const QIcon::State states[] = {QIcon::Off, QIcon::On};
    // The sizes run from 8 to 200 and include the non-square 40x20, so scaling and the choice
    // among available sizes are compared as well as exact matches.
    const QSize sizes[] = {{8, 8}, {16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 20}, {48, 48}, {128, 128}, {200, 200}};
    for (const S::StandardPixmap which : kShown) {
        const QIcon ours = QApplication::style()->standardIcon(which);
        const QIcon qts = fusion->standardIcon(which);
        for (const QIcon::Mode mode : modes) {
            for (const QIcon::State state : states) {
                // The nested traces name the pixmap, mode, state and then the size of any failing
                // comparison.
                SCOPED_TRACE(testing::Message() << "pixmap " << which << " mode " << mode << " state " << state);
                EXPECT_EQ(ours.availableSizes(mode, state), qts.availableSizes(mode, state));
                for (const QSize& size : sizes) {
                    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
                    EXPECT_EQ(ours.actualSize(size, mode, state), qts.actualSize(size, mode, state));
                    EXPECT_EQ(ours.pixmap(size, mode, state).toImage(), qts.pixmap(size, mode, state).toImage());
                    EXPECT_EQ(Painted(ours, QRect(QPoint(), size), mode, state),
                              Painted(qts, QRect(QPoint(), size), mode, state));
                }
            }
        }
    }
}

// The program's style reads Qt's pictures of the standard icons itself, when they are painted.
TEST(ShopStyle, StandardIconsLookAsFusionDrawsThem) {
    ExpectFusionsPictures();
}

// A desktop icon theme's own pictures take the place of Qt's where it has them, as in Fusion.
TEST(ShopStyle, ADesktopIconThemeStillGivesItsPictures) {
    QTemporaryDir dir;
    const QDir theme(dir.filePath(QStringLiteral("shop")));
    ASSERT_TRUE(QDir().mkpath(theme.filePath(QStringLiteral("22x22/actions"))));
    QFile index(theme.filePath(QStringLiteral("index.theme")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    // The index declares one fixed 22-pixel directory. Only the three names written below exist in
    // it, so every other icon still comes from Qt's own pictures.
    index.write("[Icon Theme]\nName=shop\nDirectories=22x22/actions\n\n[22x22/actions]\nSize=22\nType=Fixed\n");
    index.close();
    for (const char* name : {"view-refresh", "folder", "go-up"}) {
        QImage picture(22, 22, QImage::Format_ARGB32);
        picture.fill(QColor(200, 40, 40));
        ASSERT_TRUE(picture.save(theme.filePath(QStringLiteral("22x22/actions/%1.png").arg(QLatin1String(name)))));
    }
    // The current theme paths and name are saved and restored at the end, so later tests do not
    // see this theme, whose folder is deleted with dir.
    const QStringList paths = QIcon::themeSearchPaths();
    const QString name = QIcon::themeName();
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(QStringLiteral("shop"));
    // The equality with Fusion still holds, because both styles consult the same active theme.
    ExpectFusionsPictures();
    // The reload icon at 22 pixels is now the theme's solid 200,40,40 picture, sampled near its
    // middle.
    EXPECT_EQ(QApplication::style()->standardIcon(S::SP_BrowserReload).pixmap(22).toImage().pixelColor(10, 10),
              QColor(200, 40, 40));
    QIcon::setThemeName(name);
    QIcon::setThemeSearchPaths(paths);
}

} // namespace
