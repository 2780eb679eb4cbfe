/*
 * Loads category trees from a table level by level and keeps a static list of loaded trees with
 * their kind. Because of that list, a change saved in one window reloads every other tree of the
 * same table. Each tree is held by a QPointer, so destroyed trees drop out the next time the list
 * is rewritten. A reload records the expanded nodes and the current node by name, rebuilds the
 * tree with its signals blocked, and applies both again by name.
 */
#include "ui/treeview.h"

#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "data/f_dm.h"

namespace {

// Every tree LoadTree filled, with the table it shows, while its window lives.
struct LoadedTree {
    QPointer<QTreeWidget> tree;
    TreeKind kind;
};
QList<LoadedTree>& loadedTrees() {
    static QList<LoadedTree> trees;
    return trees;
}

void remember(QTreeWidget* tree, const TreeKind& kind) {
    QList<LoadedTree>& trees = loadedTrees();
    // Drops trees already destroyed and any older entry for this tree, so each live tree appears
    // once with its latest kind.
    trees.removeIf([tree](const LoadedTree& t) { return !t.tree || t.tree == tree; });
    trees.append({tree, kind});
}

void expandedNames(const QTreeWidgetItem* node, QSet<QString>& names) {
    for (int i = 0; i < node->childCount(); ++i) {
        const QTreeWidgetItem* child = node->child(i);
        if (child->isExpanded()) names.insert(child->text(0));
        expandedNames(child, names);
    }
}

void restore(QTreeWidgetItem* node, const QSet<QString>& expanded, const QString& current,
             QTreeWidget* tree) {
    for (int i = 0; i < node->childCount(); ++i) {
        QTreeWidgetItem* child = node->child(i);
        if (expanded.contains(child->text(0))) child->setExpanded(true);
        // Matching is by name. Every node with an expanded name opens, and when several nodes
        // share the current name, the last one reached depth first ends up current.
        if (!current.isEmpty() && child->text(0) == current) tree->setCurrentItem(child);
        restore(child, expanded, current, tree);
    }
}

} // namespace

void treefind(const TreeKind& kind, const QString& parentName, QTreeWidgetItem* parent) {
    DataSet children(&t_dm->con1);
    children.reopen(QStringLiteral("select * from ") + kind.table +
                        QStringLiteral(" where parentname=:parentname"),
                    {{QStringLiteral("parentname"), parentName}});
    // This query runs once for each node, so loading a tree costs one query per node.
    for (children.first(); !children.eof(); children.next()) {
        const QString name = children.field(kind.column).asString();
        auto* node = new QTreeWidgetItem(QStringList{name});
        parent->insertChild(0, node);
        // A node named as its own ancestor would recurse for ever; the editors refuse it, old files may not.
        bool cycle = false;
        // The walk starts at the new node's parent. A name repeated in its own ancestor chain,
        // compared ignoring case, is still shown but gets no children.
        for (QTreeWidgetItem* up = parent; up; up = up->parent())
            if (up->text(0).compare(name, Qt::CaseInsensitive) == 0) cycle = true;
        if (!cycle) treefind(kind, name, node);
    }
}

void LoadTree(QTreeWidget* tree, const TreeKind& kind) {
    remember(tree, kind);
    tree->clear();
    DataSet* top = t_dm->query(kind.sharedQuery);
    // Top nodes are the rows with isbase=1, read through the kind's shared query and kept in the
    // query's order.
    top->reopen(QStringLiteral("select * from ") + kind.table + QStringLiteral(" where isbase=1"));
    for (top->first(); !top->eof(); top->next()) {
        const QString name = top->field(kind.column).asString();
        auto* node = new QTreeWidgetItem(tree, QStringList{name});
        treefind(kind, name, node);
    }
}

void ReloadTreesOf(const TreeKind& kind, const QTreeWidget* except, const TreeChange& change) {
    const auto renamed = [&](const QString& name) {
        return !change.oldName.isEmpty() && name == change.oldName ? change.node : name;
    };
    // This loop works on a copy because LoadTree calls remember, which rewrites the list during
    // the loop.
    const QList<LoadedTree> trees = loadedTrees();
    for (const LoadedTree& t : trees) {
        QTreeWidget* tree = t.tree;
        // Trees are matched by table name only, so a different kind over the same table is
        // reloaded too.
        if (!tree || tree == except || t.kind.table != kind.table) continue;
        QSet<QString> expanded;
        expandedNames(tree->invisibleRootItem(), expanded);
        // For example, renaming A to B while A is expanded puts B in the set, so the renamed node
        // opens again.
        if (!change.oldName.isEmpty() && expanded.remove(change.oldName)) expanded.insert(change.node);
        const QString current = tree->currentItem() ? renamed(tree->currentItem()->text(0)) : QString();
        // A reload is no click: the window's list keeps what it shows.
        const QSignalBlocker quiet(tree);
        LoadTree(tree, t.kind);
        restore(tree->invisibleRootItem(), expanded, current, tree);
        RevealNode(tree, change.node);
    }
}

void RevealNode(QTreeWidget* tree, const QString& name) {
    if (name.isEmpty()) return;
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    // Every node of that name gets its ancestors opened, but only the first one found is scrolled
    // to.
    for (QTreeWidgetItem* node : found)
        for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
            up->setExpanded(true);
    if (!found.isEmpty()) tree->scrollToItem(found.first());
}

static void collect(const QTreeWidgetItem* node, QStringList& names) {
    for (int i = 0; i < node->childCount(); ++i) {
        names << node->child(i)->text(0);
        collect(node->child(i), names);
    }
}

// A null node gives an empty list. For example, A with children B (which holds D) and C gives A,
// B, D, C.
QStringList ReadChilTree(const QTreeWidgetItem* node) {
    if (!node) return {};
    QStringList names{node->text(0)};
    collect(node, names);
    return names;
}
