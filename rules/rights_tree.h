#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One group of the rights tree and its rights, in tree order. Right names are stored in t_user_qx.qxmc and
// compared character for character, brackets included.
struct RightsGroup {
    QString name;
    QStringList rights;
};

// The root node of the rights tree, "全部权限".
QString RightsRootName();

// The eight groups under the root, 81 rights in all, in the order the rights window shows and saves them.
const QList<RightsGroup>& RightsTree();
