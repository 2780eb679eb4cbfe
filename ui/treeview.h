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

// A tree table changed: every loaded tree of that table but `except` (which reloads itself) is loaded again,
// keeping its selected node and the nodes it had expanded. A renamed node keeps its place under its new name.
void ReloadTreesOf(const TreeKind& kind, const QTreeWidget* except, const QString& oldName = {},
                   const QString& newName = {});

// The clicked node's name and its descendants' names, depth first in the order the tree shows them.
QStringList ReadChilTree(const QTreeWidgetItem* node);
