#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "support/tempdiroverride.h"

class Netsmith;

// A main window with the example grid network in its scene, ready to run templates through
// its run sequence with the real SimGrid. Platform files go to a fresh temporary folder; the
// current directory is the build folder, where the Python side of a run lives. The network
// counts as saved, so a run goes straight to the platform file.
class RunWindow
{
public:
    RunWindow();
    ~RunWindow();

    Netsmith &window() { return *mainWindow; }
    bool isValid() const;

    // The display flags of the runs (global preferences; templates carry none of their own).
    static void setFlags(bool output, bool errors, bool progressOutput, bool progressNetwork, bool color);

    static QString examplesDir();
    // Writes a file under the test's own folder; returns its absolute path.
    QString writeFile(const QString &name, const QString &content) const;
    // Registers a template and returns its entry id.
    static QString addTemplate(const QString &script);

    // The output panel, one entry per line.
    QStringList outputLines() const;
    // True when some paragraph of the output panel reads text and is shown in bold.
    bool hasBoldLine(const QString &text) const;
    // The clock SimGrid reaches on its own for a template on the example network.
    static double referenceClock(const QString &script, const QString &deployment, const QStringList &functions);

private:
    TempDirOverride temporary;
    QTemporaryDir folder;
    Netsmith *mainWindow = nullptr;
    bool loaded = false;
};
