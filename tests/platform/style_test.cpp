#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <gtest/gtest.h>
#include <memory>

namespace {

QImage Painted(const QIcon& icon, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    QImage image(rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, rect.translated(2, 2), Qt::AlignCenter, mode, state);
    return image;
}

// The program's style reads the pictures of the standard icons itself, when they are painted: every size,
// state and look must be the picture Fusion gives.
TEST(ShopStyle, StandardIconsLookAsFusionDrawsThem) {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    using S = QStyle;
    const S::StandardPixmap shown[] = {
        S::SP_BrowserReload,       S::SP_DialogResetButton,     S::SP_FileDialogNewFolder,
        S::SP_DialogApplyButton,   S::SP_FileDialogDetailedView, S::SP_DialogCloseButton,
        S::SP_FileDialogListView,  S::SP_DirHomeIcon,           S::SP_DirIcon,
        S::SP_FileDialogInfoView,  S::SP_DialogHelpButton,      S::SP_FileDialogContentsView,
        S::SP_DialogSaveButton,    S::SP_TrashIcon,             S::SP_ArrowUp,
        S::SP_ArrowDown,           S::SP_ArrowLeft,             S::SP_ArrowRight,
        S::SP_ToolBarHorizontalExtensionButton, S::SP_ToolBarVerticalExtensionButton, S::SP_MessageBoxWarning,
    };
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    const QIcon::State states[] = {QIcon::Off, QIcon::On};
    const QSize sizes[] = {{8, 8}, {16, 16}, {20, 20}, {24, 24}, {32, 32}, {40, 20}, {48, 48}, {128, 128}, {200, 200}};
    for (const S::StandardPixmap which : shown) {
        const QIcon ours = QApplication::style()->standardIcon(which);
        const QIcon qts = fusion->standardIcon(which);
        for (const QIcon::Mode mode : modes) {
            for (const QIcon::State state : states) {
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

} // namespace
