#pragma once

#include <QString>

// Where a simulation script's module is found and the name it is imported under: the
// script's folder (empty for a bare file name) and the file name up to its first ".py"
// (the whole file name when it has none), so that model.python.py is the module model.
class ScriptModuleName
{
public:
    explicit ScriptModuleName(const QString &scriptFile);

    QString directory;
    QString name;
};
