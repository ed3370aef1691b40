#pragma once

#include <QPointF>
#include <QString>
#include <QSizeF>

#include <utility>
#include <vector>

// Places the components of a network with Graphviz (neato, sfdp for large graphs): boxes of
// the sizes given, joined by the edges given, apart from each other, their names included,
// so that joined boxes lie near each other and connections cross few boxes. A cluster's hosts
// come around their backbone, separate parts of the network beside each other. Very large
// networks are packed with osage instead: each box with what hangs from it, in rows.
struct NetworkContent;

class GraphLayout
{
public:
    // Lays out the components of a network read or made outside the scene, joined by its
    // connections (whose points are dropped), each given room for its picture and name.
    static void arrange(NetworkContent *content);
    // The room a component takes on the drawing, its name included.
    static QSizeF roomFor(const QString &name);

    // The top-left corner of each box, in whole scene units, the drawing starting at (40, 40);
    // empty for no box.
    static std::vector<QPointF> arrange(const std::vector<QSizeF> &boxes, const std::vector<std::pair<int, int>> &edges);
};
