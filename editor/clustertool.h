#pragma once

#include <QPointF>

class EditingContext;
class QWidget;

// Network > Add Cluster...: asks for the values of a SimGrid cluster and adds its hosts, their
// private links and the backbone, laid out compactly around a point, as one command. Names
// already in the network are refused before anything is added.
class ClusterTool
{
public:
    ClusterTool(EditingContext *context, QWidget *dialogParent) : context(context), dialogParent(dialogParent) {}

    // Asks, then adds the cluster centred on centre; false when the user cancelled.
    bool addCluster(const QPointF &centre);

private:
    EditingContext *context;
    QWidget *dialogParent;
};
