#pragma once

#include <QString>
#include <QStringList>

#include "rules/trees.h"

class QTreeWidget;
class QTreeWidgetItem;

// Loads the tree: top nodes in query order, each node's children added as its first child in turn (so they
// show in the reverse of query order), one query per level.
void LoadTree(QTreeWidget* tree, const TreeKind& kind);
void treefind(const TreeKind& kind, const QString& parentName, QTreeWidgetItem* parent);

// The clicked node's name and its descendants' names, depth first in the order the tree shows them.
QStringList ReadChilTree(const QTreeWidgetItem* node);
