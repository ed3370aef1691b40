#pragma once

#include <QString>

class DesignerComponent;
class QGraphicsScene;

// Builds a network in a scene from a short description: items separated by ';', each one of
//   "N A 1e+09"         a grid node named A with that power,
//   "L L1 1e+08 5e-05"  a link named L1 with that bandwidth and latency,
//   "C A L1"            a connection from A to L1 ("-" for a missing end).
// Items take ids in the order given and are spread out so that no two components overlap.
void buildNetwork(QGraphicsScene *scene, const QString &description);

// The first component of the scene with that name, null when there is none.
DesignerComponent *findComponent(QGraphicsScene *scene, const QString &name);
