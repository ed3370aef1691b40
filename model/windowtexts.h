#pragma once

#include <QCoreApplication>

// The texts of the main window's commands, translated in the window's context wherever the
// command that shows them lives.
struct WindowTexts
{
    Q_DECLARE_TR_FUNCTIONS(Netsmith)
};
