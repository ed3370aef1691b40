/*
 * Decides once, in the constructor, whether the executable runs from the build tree or from an
 * installed tree; every path getter then picks build-folder, source-tree or installed locations
 * from that one flag. addPythonSideToSearchPath enters the interpreter through GuiThreadPython and
 * puts the Python folder at the front of sys.path.
 */
#include <Python.h>

#include "simulation/installlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "simulation/guithreadpython.h"

InstallLayout InstallLayout::ofApplication()
{
    return InstallLayout(QCoreApplication::applicationDirPath());
}

InstallLayout::InstallLayout(const QString &folder)
    : executableFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    // The program itself sits in the build folder, the test programs below it. An installed
    // tree wins, even one installed into a folder of the build tree.
    const bool installed = QFileInfo::exists(
        executableFolder + QStringLiteral("/" TARVELLO_DATA_FROM_BIN "/python/sgui-tools.py"));
    // Compared as canonical paths so links and .. parts do not hide a match; a folder that does
    // not exist gives an empty path and never counts as the build tree.
    const QString here = QFileInfo(executableFolder).canonicalFilePath();
    const QString build = QFileInfo(QStringLiteral(TARVELLO_BINARY_DIR)).canonicalFilePath();
    // The prefix test appends '/' so that a sibling folder such as build-x is not taken for one
    // below build.
    buildTree = !installed && !here.isEmpty() && !build.isEmpty()
        && (here == build || here.startsWith(build + QLatin1Char('/')));
}

QString InstallLayout::dataPath(const QString &installed, const QString &inSources) const
{
    if (buildTree)
        return QDir::cleanPath(QStringLiteral(TARVELLO_SOURCE_DIR "/") + inSources);
    return QDir::cleanPath(executableFolder + QStringLiteral("/" TARVELLO_DATA_FROM_BIN "/") + installed);
}

QString InstallLayout::pythonFolder() const
{
    // In the build tree the Python side sits in the build folder itself, so dataPath's source-tree
    // branch is bypassed.
    return buildTree ? QStringLiteral(TARVELLO_BINARY_DIR) : dataPath(QStringLiteral("python"), QString());
}

QString InstallLayout::examplesFolder() const
{
    return dataPath(QStringLiteral("examples"), QStringLiteral("examples"));
}

QString InstallLayout::userGuide() const
{
    return dataPath(QStringLiteral("help/userguide.html"), QStringLiteral("resources/help/userguide.html"));
}

bool InstallLayout::addPythonSideToSearchPath() const
{
    const QString folder = pythonFolder();
    if (!QFileInfo::exists(folder + QStringLiteral("/sgui-tools.py"))) {
        qWarning("The Python side of a run is missing: no sgui-tools.py in %s", qPrintable(folder));
        return false;
    }
    if (!Py_IsInitialized())
        return false;
    GuiThreadPython python;
    PyObject *path = PySys_GetObject("path"); // borrowed
    const QByteArray bytes = QDir::toNativeSeparators(folder).toUtf8();
    PyObject *entry = PyUnicode_DecodeFSDefaultAndSize(bytes.constData(), bytes.size());
    bool added = false;
    if (path && entry && PyList_Check(path)) {
        const int present = PySequence_Contains(path, entry);
        // PySequence_Contains gives 1, 0, or -1 on error; a folder already present counts as added
        // without a second insert, while -1 leaves added false.
        added = present == 1 || (present == 0 && PyList_Insert(path, 0, entry) == 0);
    }
    if (!added) {
        PyErr_Clear();
        qWarning("Cannot put %s on Python's module search path", qPrintable(folder));
    }
    // entry is a new reference or null and is dropped here; path is borrowed and is not released.
    Py_XDECREF(entry);
    return added;
}
