#pragma once

#include <QString>

class QGraphicsScene;

// A network as text, one line per item in ascending id, every number in the notation of
// documents (numberText): two scenes hold the same network exactly when their descriptions are equal.
//   GridNode "N1" at (120, 40.5) power 1e+07
//   Link "L1" at (300, 40) latency 0.0005 bandwidth 1.25e+08
//   Connection "N1"@(120, 40.5) -> "L1"@(300, 40) via (200, 100) (250, 60.25)
QString describeNetwork(QGraphicsScene *scene);
