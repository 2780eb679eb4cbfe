#include "platform/style.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPaintDevice>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Qt's own pictures of a standard icon, read only when the icon is painted and only in the size it is painted
// in. Fusion reads and decodes every size of a standard icon as soon as it is asked for one, and its first
// picture makes Qt load every image plugin to ask whether it reads PNG; a window full of tool buttons paid
// both before it could show. The choice of picture, its scaling and the disabled and active looks are Qt's:
// the chosen picture goes through an icon of its own.
class BuiltInIconEngine : public QIconEngine {
public:
    struct Picture {
        QString file;
        QSize size;
        QIcon::State state;
    };

    explicit BuiltInIconEngine(QList<Picture> pictures) : m_pictures(std::move(pictures)) {
        m_icons.resize(m_pictures.size());
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State state) override {
        const int i = bestMatch(size, state);
        if (i < 0) return {};
        QSize actual = m_pictures[i].size;
        if (actual.width() > size.width() || actual.height() > size.height()) actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const int i = bestMatch(size, state);
        if (i < 0) return {};
        // The size asked for is in device pixels already.
        return icon(i).pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode != QIcon::Normal) return sizes;
        for (const Picture& p : m_pictures)
            if (p.state == state) sizes << p.size;
        return sizes;
    }

    QString key() const override { return QStringLiteral("BuiltInIconEngine"); }
    QIconEngine* clone() const override { return new BuiltInIconEngine(*this); }
    bool isNull() override { return m_pictures.isEmpty(); }

private:
    // As Qt picks among an icon's pictures: of the state asked for (else the other one), the smallest that
    // covers the size asked for, else the largest.
    int bestMatch(const QSize& size, QIcon::State state) const {
        bool any = false;
        for (const Picture& p : m_pictures)
            any = any || p.state == state;
        if (!any) state = state == QIcon::On ? QIcon::Off : QIcon::On;
        const qint64 wanted = qint64(size.width()) * size.height();
        int best = -1;
        qint64 bestArea = 0;
        for (int i = 0; i < m_pictures.size(); ++i) {
            if (m_pictures[i].state != state) continue;
            const qint64 area = qint64(m_pictures[i].size.width()) * m_pictures[i].size.height();
            const bool better = best < 0 || (qMin(area, bestArea) >= wanted ? area < bestArea : area > bestArea);
            if (better) {
                best = i;
                bestArea = area;
            }
        }
        return best;
    }

    QIcon& icon(int i) {
        if (m_icons[i].isNull()) {
            // Named as PNG, so that no image plugin is loaded to be asked.
            QImageReader reader(m_pictures[i].file, "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            // As Qt does, a picture read counts with its own size, which is not always the one its file is
            // named after.
            if (!image.isNull()) m_pictures[i].size = image.size();
            m_icons[i] = QIcon(QPixmap::fromImage(image));
        }
        return m_icons[i];
    }

    QList<Picture> m_pictures;
    QList<QIcon> m_icons;
};

// The standard icons the windows show, as Qt's common style gives them: the desktop icon theme's picture where
// it has one, else Qt's own pictures. Others come from the style itself.
QIcon BuiltInIcon(QStyle::StandardPixmap which) {
    using S = QStyle;
    const QList<QSize> usual = {{16, 16}, {32, 32}, {128, 128}};
    struct Source {
        S::StandardPixmap which;
        const char* themeName; // what a desktop icon theme may offer in its place, as the style asks for it
        const char* name;
        const char* openName; // the picture of the "on" state, if any
        QList<QSize> sizes;   // the file of each is named after its width
    };
    const Source sources[] = {
        {S::SP_BrowserReload, "view-refresh", "refresh", nullptr, {{24, 24}, {32, 32}}},
        {S::SP_DialogResetButton, "edit-clear", "standardbutton-clear", nullptr, usual},
        {S::SP_FileDialogNewFolder, "folder-new", "newdirectory", nullptr, usual},
        {S::SP_DialogApplyButton, "dialog-ok-apply", "standardbutton-apply", nullptr, usual},
        {S::SP_FileDialogDetailedView, "view-list-details", "viewdetailed", nullptr, usual},
        {S::SP_DialogCloseButton, "window-close", "standardbutton-close", nullptr, usual},
        {S::SP_FileDialogListView, "view-list-icons", "viewlist", nullptr, usual},
        {S::SP_DirHomeIcon, "user-home", "dirclosed", "diropen", usual},
        {S::SP_DirIcon, "folder", "dirclosed", "diropen", usual},
        {S::SP_FileDialogInfoView, nullptr, "fileinfo", nullptr, usual},
        {S::SP_DialogHelpButton, "help-contents", "standardbutton-help", nullptr, usual},
        {S::SP_FileDialogContentsView, nullptr, "filecontents", nullptr, usual},
        {S::SP_DialogSaveButton, "document-save", "standardbutton-save", nullptr, usual},
        {S::SP_TrashIcon, "user-trash", "trash", nullptr, usual},
        {S::SP_ArrowUp, "go-up", "up", nullptr, usual},
        {S::SP_ArrowDown, "go-down", "down", nullptr, usual},
        {S::SP_ArrowLeft, "go-previous", "left", nullptr, usual},
        {S::SP_ArrowRight, "go-next", "right", nullptr, usual},
        {S::SP_ToolBarHorizontalExtensionButton, nullptr, "toolbar-ext-h", nullptr, {{8, 5}, {16, 10}, {32, 20}}},
        {S::SP_ToolBarVerticalExtensionButton, nullptr, "toolbar-ext-v", nullptr, {{5, 8}, {10, 16}, {20, 32}}},
    };
    for (const Source& s : sources) {
        if (s.which != which) continue;
        if (s.themeName && QApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()) {
            if (QIcon themed = QIcon::fromTheme(QLatin1String(s.themeName)); !themed.isNull()) return themed;
        }
        QList<BuiltInIconEngine::Picture> pictures;
        for (const auto& [name, state] : {std::pair{s.name, QIcon::Off}, std::pair{s.openName, QIcon::On}}) {
            if (!name) continue;
            for (const QSize& size : s.sizes) {
                const QString file = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
                                         .arg(QLatin1String(name))
                                         .arg(size.width());
                // Another Qt may keep other pictures: then the style's own icon.
                if (!QFile::exists(file)) return {};
                pictures.append({file, size, state});
            }
        }
        return QIcon(new BuiltInIconEngine(pictures));
    }
    return {};
}

class ShopStyle : public QProxyStyle {
public:
    ShopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_LayoutTopMargin:
            // A group box's title already stands above its first row.
            return qobject_cast<const QGroupBox*>(widget) ? 2 : 6;
        case PM_LayoutBottomMargin:
            return qobject_cast<const QGroupBox*>(widget) ? 4 : 6;
        case PM_LayoutLeftMargin:
        case PM_LayoutRightMargin:
            return 6;
        case PM_LayoutHorizontalSpacing:
            return 6;
        case PM_LayoutVerticalSpacing:
            return 3;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_PushButton) {
            // Caption and a margin, not Fusion's 80 pixels at least.
            size.setWidth(qMax(contents.width() + 16, kButtonWidth));
            size.setHeight(qMax(contents.height() + 5, 22));
        } else if (type == CT_LineEdit && option) {
            size.setWidth(qMax(size.width(), option->fontMetrics.horizontalAdvance(QStringLiteral("000000")) + 8));
            size.setHeight(boxHeight(option));
        } else if ((type == CT_ComboBox || type == CT_SpinBox) && option) {
            size.setHeight(boxHeight(option));
        }
        return size;
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
        // Pictures that point one way are mirrored for right-to-left texts: those the style chooses.
        const bool leftToRight = option ? option->direction == Qt::LeftToRight : !QGuiApplication::isRightToLeft();
        if (leftToRight) {
            if (QIcon icon = BuiltInIcon(which); !icon.isNull()) return icon;
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        QRect r = QProxyStyle::subControlRect(control, option, sub, widget);
        if (control == CC_GroupBox && (sub == SC_GroupBoxLabel || sub == SC_GroupBoxCheckBox))
            r.translate(kTitleIndent, 0);
        return r;
    }

private:
    // A line of text in its frame, without Fusion's extra margin: the CJK font's lines are tall already.
    static int boxHeight(const QStyleOption* option) { return qMax(option->fontMetrics.height() + 4, 21); }

    static constexpr int kButtonWidth = 56;
    static constexpr int kTitleIndent = 6;
};

} // namespace

void InstallShopStyle() { QApplication::setStyle(new ShopStyle); }
