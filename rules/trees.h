#pragma once

#include <QString>
#include <QStringList>

#include "platform/database.h"

class DataSet;

// The four name-keyed trees: table, node-name column, and the shared query of the data module that reads it.
struct TreeKind {
    QString table;
    QString column;
    QString sharedQuery;
};
const TreeKind& DepartmentTree();    // t_bmfl, bmmc
const TreeKind& WarehouseTree();     // t_store_info, store
const TreeKind& PartnerClassTree();  // t_kh_class, khmc
const TreeKind& GoodsCategoryTree(); // t_goods_class, class

// "column in (:n0,:n1,…)" with one bound parameter per name, the filter every list applies for a node.
QString NodeFilter(const QString& column, const QStringList& names, SqlParams& params,
                   const QString& prefix = QStringLiteral("n"));

// The root every tree has.
inline const QString kTreeRoot = QStringLiteral("全部");

// A column of another table that names a node of the tree.
struct TreeReferrer {
    QString table;
    QString column;
};
// Every column that refers to a node of this tree by name (goods, partners, staff, contacts, stock,
// documents).
QList<TreeReferrer> TreeReferrers(const TreeKind& kind);

// The rules of one tree table; names compare as the database compares them (without regard to case).
class TreeTable {
public:
    TreeTable(const TreeKind& kind, Connection& con) : m_kind(kind), m_con(con) {}

    bool isEmpty();
    bool exists(const QString& name);
    QString remark(const QString& name); // bz, empty when there is no such node
    // True when node is ancestor itself or lies anywhere below it.
    bool isWithin(const QString& node, const QString& ancestor);

    void addRoot();
    // An empty parent makes a top node.
    void add(const QString& name, const QString& parent, const QString& remark);
    // Gives the node a name, parent (empty: a top node) and remark in one transaction; its children and every
    // referring row follow a new name. Refuses a parent inside the node's own subtree (AppError).
    void change(const QString& oldName, const QString& name, const QString& parent, const QString& remark);
    void remove(const QString& name);

private:
    TreeKind m_kind;
    Connection& m_con;
};
