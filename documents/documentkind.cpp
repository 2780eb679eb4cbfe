#include "documents/documentkind.h"

HeaderBox* DocumentKind::box(HeaderRole role) {
    for (QList<HeaderBox>& row : header)
        for (HeaderBox& b : row)
            if (b.role == role) return &b;
    return nullptr;
}

const HeaderBox* DocumentKind::box(HeaderRole role) const {
    return const_cast<DocumentKind*>(this)->box(role);
}

HeaderBox PlainBox(HeaderRole role, const QString& control, const QString& caption, const QString& next) {
    HeaderBox b;
    b.role = role;
    b.control = control;
    b.caption = caption;
    b.next = next;
    return b;
}

HeaderBox PickerBox(HeaderRole role, const QString& control, const QString& caption, const QString& next,
                    const DocumentOpening& picker, const QString& button, const QString& hint) {
    HeaderBox b = PlainBox(role, control, caption, next);
    b.picker = picker;
    b.button = button;
    b.hint = hint;
    return b;
}

QStringList SearchModes(bool fuzzy) {
    const QString how = fuzzy ? QStringLiteral("模糊查询") : QStringLiteral("精确查询");
    return {QStringLiteral("按[条码]精确查询"), QStringLiteral("按[拼音码]") + how,
            QStringLiteral("按[商品名称]") + how, QStringLiteral("按[自编码]精确查询"),
            QStringLiteral("按[商品代号]精确查询")};
}

QList<GridColumn> LineColumns(const QString& quantityCaption, const QString& priceCaption) {
    QList<GridColumn> columns{{QStringLiteral("goodsid"), QStringLiteral("代号"), 45, {}},
                              {QStringLiteral("goods"), QStringLiteral("商品名称"), 130, {}},
                              {QStringLiteral("spec"), QStringLiteral("规格"), 65, {}},
                              {QStringLiteral("unit"), QStringLiteral("单位"), 40, {}},
                              {QStringLiteral("company"), QStringLiteral("厂家/产地"), 90, {}},
                              {QStringLiteral("total"), quantityCaption, 60, QStringLiteral("0.00")}};
    if (!priceCaption.isEmpty())
        columns << GridColumn{QStringLiteral("price"), priceCaption, 60, QStringLiteral("0.00")}
                << GridColumn{QStringLiteral("amount"), QStringLiteral("金额"), 70, QStringLiteral("0.00")};
    columns << GridColumn{QStringLiteral("color"), QStringLiteral("颜色"), 50, {}};
    return columns;
}

QList<GridFooter> LineFooters(bool amounts) {
    QList<GridFooter> footers{{QStringLiteral("total")},
                              {QStringLiteral("goods"), GridFooter::Kind::Count, QStringLiteral("记录:0")}};
    if (amounts) footers << GridFooter{QStringLiteral("amount")};
    return footers;
}
