/*
 * Describes the four name-keyed trees and implements their node rules on one connection.
 * NodeFilter builds the filter a list applies for a set of nodes, and TreeReferrers names the
 * columns elsewhere that hold node names. TreeTable reads, adds, renames and deletes nodes, each
 * row holding a name, ParentName and IsBase. change checks the new parent with isWithin and
 * carries a rename to children and referring tables in one transaction.
 */
#include "rules/trees.h"

// Each kind is built once on first call, and every caller gets that same object.
const TreeKind& DepartmentTree() {
    static const TreeKind k{QStringLiteral("t_bmfl"), QStringLiteral("bmmc"), QStringLiteral("adobmfl")};
    return k;
}

const TreeKind& WarehouseTree() {
    static const TreeKind k{QStringLiteral("t_store_info"), QStringLiteral("store"),
                            QStringLiteral("storeinfo")};
    return k;
}

const TreeKind& PartnerClassTree() {
    static const TreeKind k{QStringLiteral("t_kh_class"), QStringLiteral("khmc"),
                            QStringLiteral("adokhclass")};
    return k;
}

const TreeKind& GoodsCategoryTree() {
    static const TreeKind k{QStringLiteral("t_goods_class"), QStringLiteral("class"),
                            QStringLiteral("goodsclass")};
    return k;
}

// Example: names {A, B} with prefix n append n0 = A and n1 = B to params and return "class in
// (:n0,:n1)". The parameters go into the caller's list, so two filters in one query need different
// prefixes; no names give 1=0, which matches no row.
QString NodeFilter(const QString& column, const QStringList& names, SqlParams& params,
                   const QString& prefix) {
    QStringList placeholders;
    for (int i = 0; i < names.size(); ++i) {
        const QString p = prefix + QString::number(i);
        placeholders << QLatin1Char(':') + p;
        params.append({p, names[i]});
    }
    if (placeholders.isEmpty()) return QStringLiteral("1=0");
    return column + QStringLiteral(" in (") + placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
}

QList<TreeReferrer> TreeReferrers(const TreeKind& kind) {
    // A kind is recognized by its table name; a kind whose table is none of the four has no
    // referrers.
    if (kind.table == GoodsCategoryTree().table)
        return {{QStringLiteral("t_goods_info"), QStringLiteral("class")}};
    if (kind.table == PartnerClassTree().table)
        return {{QStringLiteral("t_company_info"), QStringLiteral("khmc")}};
    if (kind.table == DepartmentTree().table)
        return {{QStringLiteral("t_user_info"), QStringLiteral("bm")},
                {QStringLiteral("t_company_fz"), QStringLiteral("bm")}};
    if (kind.table == WarehouseTree().table) {
        QList<TreeReferrer> r;
        for (const char* table :
             {"t_store", "t_bill_header", "t_bill_detail", "t_sale", "t_sale_gdqd", "t_buy_tj"})
            r.append({QString::fromLatin1(table), QStringLiteral("store")});
        return r;
    }
    return {};
}

bool TreeTable::isEmpty() {
    // isEmpty and exists both read an invalid scalar result as no row.
    return !m_con.scalar(QStringLiteral("select 1 from ") + m_kind.table + QStringLiteral(" limit 1"))
                .isValid();
}

bool TreeTable::exists(const QString& name) {
    return m_con
        .scalar(QStringLiteral("select 1 from ") + m_kind.table + QStringLiteral(" where ") + m_kind.column +
                    QStringLiteral("=:name"),
                {{QStringLiteral("name"), name}})
        .isValid();
}

QString TreeTable::remark(const QString& name) {
    return m_con
        .scalar(QStringLiteral("select bz from ") + m_kind.table + QStringLiteral(" where ") + m_kind.column +
                    QStringLiteral("=:name"),
                {{QStringLiteral("name"), name}})
        .toString();
}

// Walks up by ParentName. Example: with B under A under 全部, isWithin(B, 全部) compares B, then A,
// then 全部 and returns true; reaching a top node without a match returns false.
bool TreeTable::isWithin(const QString& node, const QString& ancestor) {
    const QString parentOf = QStringLiteral("select ParentName from ") + m_kind.table +
                             QStringLiteral(" where ") + m_kind.column + QStringLiteral("=:name");
    QStringList seen;
    QString current = node;
    while (!current.isEmpty()) {
        if (current.compare(ancestor, Qt::CaseInsensitive) == 0) return true;
        // Old files may hold a loop already; walking it once is enough.
        if (seen.contains(current, Qt::CaseInsensitive)) return false;
        seen << current;
        // A null ParentName converts to an empty string and ends the loop.
        current = m_con.scalar(parentOf, {{QStringLiteral("name"), current}}).toString();
    }
    return false;
}

void TreeTable::addRoot() {
    add(kTreeRoot, {}, {});
}

// No check is made for a duplicate name or an existing parent; an empty parent stores a null
// ParentName and IsBase 1, any other parent IsBase 0.
void TreeTable::add(const QString& name, const QString& parent, const QString& remark) {
    m_con.execute(QStringLiteral("insert into ") + m_kind.table + QStringLiteral(" (") + m_kind.column +
                      QStringLiteral(", ParentName, IsBase, bz) values (:name, :parent, :isbase, :bz)"),
                  {{QStringLiteral("name"), name},
                   {QStringLiteral("parent"), parent.isEmpty() ? QVariant() : QVariant(parent)},
                   {QStringLiteral("isbase"), parent.isEmpty() ? 1 : 0},
                   {QStringLiteral("bz"), remark}});
}

void TreeTable::change(const QString& oldName, const QString& name, const QString& parent,
                       const QString& remark) {
    // The check runs before the transaction and also refuses the node as its own parent, since
    // isWithin is true for the node itself.
    if (!parent.isEmpty() && isWithin(parent, oldName))
        throw AppError(QStringLiteral("不能修改自身为自身的子类！！"));
    Transaction tr(m_con);
    m_con.execute(QStringLiteral("update ") + m_kind.table +
                      QStringLiteral(" set IsBase=:isbase, ParentName=:parent, ") + m_kind.column +
                      QStringLiteral("=:name, bz=:bz where ") + m_kind.column + QStringLiteral("=:old"),
                  {{QStringLiteral("isbase"), parent.isEmpty() ? 1 : 0},
                   {QStringLiteral("parent"), parent.isEmpty() ? QVariant() : QVariant(parent)},
                   {QStringLiteral("name"), name},
                   {QStringLiteral("bz"), remark},
                   {QStringLiteral("old"), oldName}});
    // This comparison is case-sensitive, so a rename that changes only case still reaches the
    // children and referring rows.
    if (name != oldName) {
        const SqlParams names{{QStringLiteral("name"), name}, {QStringLiteral("old"), oldName}};
        m_con.execute(QStringLiteral("update ") + m_kind.table +
                          QStringLiteral(" set ParentName=:name where ParentName=:old"),
                      names);
        for (const TreeReferrer& r : TreeReferrers(m_kind)) {
            if (!m_con.isTable(r.table)) continue; // t_buy_tj exists only in upgraded files
            m_con.execute(QStringLiteral("update ") + r.table + QStringLiteral(" set ") + r.column +
                              QStringLiteral("=:name where ") + r.column + QStringLiteral("=:old"),
                          names);
        }
    }
    // Nothing is committed until the node, its children and every referring column have been
    // updated.
    tr.commit();
}

// Only the named row is deleted; children keep their ParentName and referring rows keep the name.
void TreeTable::remove(const QString& name) {
    m_con.execute(QStringLiteral("delete from ") + m_kind.table + QStringLiteral(" where ") + m_kind.column +
                      QStringLiteral("=:name"),
                  {{QStringLiteral("name"), name}});
}
