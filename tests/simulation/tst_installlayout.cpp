/*
 * Tests InstallLayout, which takes the folder that holds the executable and from it works out
 * whether the program runs from the build tree or from an installed tree, and where the Python
 * side, the examples and the user guide lie. It also tests addPythonSideToSearchPath, which puts
 * the Python folder on the interpreter's sys.path. Two local helpers support this:
 * makeInstalledTree builds an installed tree inside a temporary folder, and onSearchPath asks the
 * interpreter whether a folder is already on sys.path. The data-driven test resolves "@" to a
 * fresh temporary folder for each row.
 */
#include <Python.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "simulation/installlayout.h"
#include "simulation/guithreadpython.h"

// Where the program finds its Python side, its examples and its guide: in the build tree, or
// under share/tarvello beside the bin folder it is installed in.
class TstInstallLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void foldersOfTheLayout_data();
    void foldersOfTheLayout();
    void pythonSideGoesOnTheSearchPath();
    void aMissingPythonSideIsNotAdded();
};

namespace {

// An installed tree: bin/ and share/tarvello/python with the tools module.
QString makeInstalledTree(const QString &root)
{
    // Makes bin and share/.../python below root and writes a one-line tools module there, then
    // returns the bin folder, which is what InstallLayout is given.
    QDir().mkpath(root + "/bin");
    QDir().mkpath(root + "/share/tarvello/python");
    QFile tools(root + "/share/tarvello/python/sgui-tools.py");
    if (tools.open(QIODevice::WriteOnly))
        tools.write("# tools\n");
    return root + "/bin";
}

bool onSearchPath(const QString &folder)
{
    // The interpreter is only touched while this guard is alive, and it lives to the end of the
    // function.
    GuiThreadPython python;
    PyObject *path = PySys_GetObject("path"); // borrowed
    const QByteArray bytes = folder.toUtf8();
    // This is a new reference, released below; if creating it fails, entry is null and the result
    // is false.
    PyObject *entry = PyUnicode_FromStringAndSize(bytes.constData(), bytes.size());
    // PySequence_Contains returns -1 on error, so only an exact 1 counts as found.
    const bool found = path && entry && PySequence_Contains(path, entry) == 1;
    Py_XDECREF(entry);
    return found;
}

} // namespace

void TstInstallLayout::foldersOfTheLayout_data()
{
    QTest::addColumn<QString>("executableFolder"); // "@" stands for a fresh folder
    QTest::addColumn<bool>("installed");           // an installed tree is made at "@"
    QTest::addColumn<bool>("buildTree");
    QTest::addColumn<QString>("python");
    QTest::addColumn<QString>("examples"); // in the build tree: those of the source tree
    QTest::addColumn<QString>("guide");
    // The build folder path is fixed at compile time; rows run from it or from below it must be
    // seen as the build tree, with the build folder itself as the Python folder.
    const QString build = QStringLiteral(TARVELLO_BUILD_DIR);
    QTest::addRow("the program in the build folder") << build << false << true << build << "" << "";
    QTest::addRow("a test program below it") << build + "/tests" << false << true << build << "" << "";
    QTest::addRow("installed") << "@/usr/bin" << true << false << "@/usr/share/tarvello/python"
                               << "@/usr/share/tarvello/examples" << "@/usr/share/tarvello/help/userguide.html";
    // An installed tree that lies inside the build folder must still count as installed, even
    // though its path starts with the build folder.
    QTest::addRow("installed into the build folder")
        << build + "/tests/installed-tree/usr/bin" << true << false
        << build + "/tests/installed-tree/usr/share/tarvello/python"
        << build + "/tests/installed-tree/usr/share/tarvello/examples"
        << build + "/tests/installed-tree/usr/share/tarvello/help/userguide.html";
    // Without any tree on disk, the layout still gives the installed paths and does not report a
    // build tree.
    QTest::addRow("nothing there") << "@/opt/bin" << false << false << "@/opt/share/tarvello/python"
                                   << "@/opt/share/tarvello/examples" << "@/opt/share/tarvello/help/userguide.html";
}

void TstInstallLayout::foldersOfTheLayout()
{
    QFETCH(QString, executableFolder);
    QFETCH(bool, installed);
    QFETCH(bool, buildTree);
    QFETCH(QString, python);
    QFETCH(QString, examples);
    QFETCH(QString, guide);
    QTemporaryDir fresh;
    QVERIFY(fresh.isValid());
    // Replaces every "@" with the temporary folder, so rows can name paths below it.
    const auto resolve = [&](QString path) { return path.replace("@", fresh.path()); };
    executableFolder = resolve(executableFolder);
    // The tree goes one level above the executable folder, so "@/usr/bin" yields a tree rooted at
    // "@/usr".
    if (installed)
        makeInstalledTree(QDir::cleanPath(executableFolder + "/.."));

    const InstallLayout layout(executableFolder);
    QCOMPARE(layout.isBuildTree(), buildTree);
    QCOMPARE(layout.pythonFolder(), resolve(python));
    // In the build tree the examples and guide are the source tree's files, whose exact path is
    // not in the data, so only their existence and their endings are checked.
    if (buildTree) {
        // The source tree's own files, which exist.
        QVERIFY(QFile::exists(layout.examplesFolder() + "/grid.net"));
        QVERIFY(QFile::exists(layout.userGuide()));
        QVERIFY(layout.examplesFolder().endsWith("/examples"));
        QVERIFY(layout.userGuide().endsWith("/resources/help/userguide.html"));
    } else {
        QCOMPARE(layout.examplesFolder(), resolve(examples));
        QCOMPARE(layout.userGuide(), resolve(guide));
    }
    // This row writes into the build folder and not into the temporary one, so its tree is removed
    // here by hand.
    if (executableFolder.startsWith(QStringLiteral(TARVELLO_BUILD_DIR "/tests/installed-tree")))
        QDir(QStringLiteral(TARVELLO_BUILD_DIR "/tests/installed-tree")).removeRecursively();
}

void TstInstallLayout::pythonSideGoesOnTheSearchPath()
{
    QTemporaryDir fresh;
    const QString bin = makeInstalledTree(fresh.path() + "/usr");
    const InstallLayout layout(bin);
    // The folder is not on sys.path before the first call, and it is there after it.
    QVERIFY(!onSearchPath(layout.pythonFolder()));
    QVERIFY(layout.addPythonSideToSearchPath());
    QVERIFY(onSearchPath(layout.pythonFolder()));
    // Once is enough: a second call finds it there.
    QVERIFY(layout.addPythonSideToSearchPath());
    // The count is read under the guard, and it must stay at 1 after two calls, so the second call
    // adds no duplicate.
    GuiThreadPython python;
    PyObject *path = PySys_GetObject("path");
    const QByteArray bytes = layout.pythonFolder().toUtf8();
    PyObject *entry = PyUnicode_FromStringAndSize(bytes.constData(), bytes.size());
    QCOMPARE(PySequence_Count(path, entry), Py_ssize_t(1));
    Py_DECREF(entry);
}

void TstInstallLayout::aMissingPythonSideIsNotAdded()
{
    QTemporaryDir fresh;
    QDir().mkpath(fresh.path() + "/usr/bin");
    const InstallLayout layout(fresh.path() + "/usr/bin");
    // The warning must be emitted; QTest fails the test if an expected message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The Python side of a run is missing"));
    QVERIFY(!layout.addPythonSideToSearchPath());
    QVERIFY(!onSearchPath(layout.pythonFolder()));
}

QTEST_MAIN(TstInstallLayout)
#include "tst_installlayout.moc"
