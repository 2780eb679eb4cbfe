#include "ui/treeview.h"

#include <QTreeWidget>

#include "data/f_dm.h"

void treefind(const TreeKind& kind, const QString& parentName, QTreeWidgetItem* parent) {
    DataSet children(&t_dm->con1);
    children.reopen(QStringLiteral("select * from ") + kind.table +
                        QStringLiteral(" where parentname=:parentname"),
                    {{QStringLiteral("parentname"), parentName}});
    for (children.first(); !children.eof(); children.next()) {
        const QString name = children.field(kind.column).asString();
        auto* node = new QTreeWidgetItem(QStringList{name});
        parent->insertChild(0, node);
        // A node named as its own ancestor would recurse for ever; the editors refuse it, old files may not.
        bool cycle = false;
        for (QTreeWidgetItem* up = parent; up; up = up->parent())
            if (up->text(0).compare(name, Qt::CaseInsensitive) == 0) cycle = true;
        if (!cycle) treefind(kind, name, node);
    }
}

void LoadTree(QTreeWidget* tree, const TreeKind& kind) {
    tree->clear();
    DataSet* top = t_dm->query(kind.sharedQuery);
    top->reopen(QStringLiteral("select * from ") + kind.table + QStringLiteral(" where isbase=1"));
    for (top->first(); !top->eof(); top->next()) {
        const QString name = top->field(kind.column).asString();
        auto* node = new QTreeWidgetItem(tree, QStringList{name});
        treefind(kind, name, node);
    }
}

static void collect(const QTreeWidgetItem* node, QStringList& names) {
    for (int i = 0; i < node->childCount(); ++i) {
        names << node->child(i)->text(0);
        collect(node->child(i), names);
    }
}

QStringList ReadChilTree(const QTreeWidgetItem* node) {
    if (!node) return {};
    QStringList names{node->text(0)};
    collect(node, names);
    return names;
}
