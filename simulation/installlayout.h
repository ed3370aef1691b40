#pragma once

#include <QString>

// Where the application's run-time files are, seen from the folder of its executable. In the
// build tree (the program in the build folder, test programs below it) the Python side is the
// copy in the build folder and the examples and the user guide are read from the source tree;
// once installed, the program sits in bin/ and finds everything under share/tarvello/.
class InstallLayout
{
public:
    // The layout of the running executable.
    static InstallLayout ofApplication();
    explicit InstallLayout(const QString &executableFolder);

    bool isBuildTree() const { return buildTree; }
    // The folder holding the tools module of a run (sgui-tools.py) and the gridsim package.
    QString pythonFolder() const;
    QString examplesFolder() const;
    QString userGuide() const;

    // Puts the Python side in front of the embedded interpreter's module search path; false
    // (with a warning on the debug output) when there is no interpreter or the folder lacks
    // the tools module.
    bool addPythonSideToSearchPath() const;

private:
    QString dataPath(const QString &installed, const QString &inSources) const;

    QString executableFolder;
    bool buildTree = false;
};
