#pragma once

// The 22 x 22 icons of the actions that look at the drawing: zooming, finding, exporting it
// and the run's timeline.

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// Every such icon with its file name; `ratio` 2 paints the HiDPI twins.
std::vector<std::pair<QString, QImage>> paintViewIcons(qreal ratio);
