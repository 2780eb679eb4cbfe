#pragma once

#include <QString>
#include <QStringList>

#include "rules/trees.h"

class QTreeWidget;
class QTreeWidgetItem;

// Loads the tree: top nodes in query order, each node's children added as its first child in turn (so they
// show in the reverse of query order), one query per level. The tree is then kept current: a change another
// window makes to the same tree table reloads it (ReloadTreesOf).
void LoadTree(QTreeWidget* tree, const TreeKind& kind);
void treefind(const TreeKind& kind, const QString& parentName, QTreeWidgetItem* parent);

// What a saved edit of a tree table did: the node it added or changed, by its name now (to be brought into
// view), and for a rename its name before.
struct TreeChange {
    QString node = {};
    QString oldName = {};
};

// A tree table changed: every loaded tree of that table but `except` (which reloads itself) is loaded again,
// keeping its selected node and the nodes it had expanded. A renamed node keeps its place under its new name,
// and the changed node is shown with its parents opened.
void ReloadTreesOf(const TreeKind& kind, const QTreeWidget* except, const TreeChange& change = {});

// Opens every node above the named one and scrolls to it: a node just added under a closed parent would
// otherwise be there but unseen.
void RevealNode(QTreeWidget* tree, const QString& name);

// The clicked node's name and its descendants' names, depth first in the order the tree shows them.
QStringList ReadChilTree(const QTreeWidgetItem* node);
