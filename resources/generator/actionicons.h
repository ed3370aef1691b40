#pragma once

// The 16 x 16 icons of the window's actions.

#include <QImage>
#include <QString>

#include <utility>
#include <vector>

// Every action icon with its file name; `ratio` 2 paints the HiDPI twins.
std::vector<std::pair<QString, QImage>> paintActionIcons(qreal ratio);
