#pragma once

// The application's icon, drawn for any size: the window icon and the desktop's icons.

#include <QImage>

// A small network (three nodes around a link) on a blue tile, size x size pixels.
QImage paintApplicationIcon(int size);
