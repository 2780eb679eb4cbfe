#include "platform/style.h"

#include <QApplication>
#include <QGroupBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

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
