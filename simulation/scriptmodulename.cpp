#include "simulation/scriptmodulename.h"

ScriptModuleName::ScriptModuleName(const QString &scriptFile)
{
    QString fileName = scriptFile;
    const int slash = int(scriptFile.lastIndexOf(QLatin1Char('/')));
    if (slash >= 0) {
        directory = scriptFile.left(slash);
        fileName = scriptFile.mid(slash + 1);
    }
    // Only the file name is cut, so that a ".py" in a folder name does not change the module.
    const int extension = int(fileName.indexOf(QLatin1String(".py")));
    name = extension >= 0 ? fileName.left(extension) : fileName;
}
