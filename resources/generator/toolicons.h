#pragma once

// The 22 x 22 icons of the editing, running and help actions that have no picture of their
// own in the first set: duplicate, step, run speed, check network, run sweep, about,
// keyboard shortcuts, user guide and recent files.

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// Every such icon with its file name; `ratio` 2 paints the HiDPI twins.
std::vector<std::pair<QString, QImage>> paintToolIcons(qreal ratio);
