/*
 * Builds a main window with the example grid network loaded for run tests. It also lets tests set
 * display preferences, write scripts and templates, read the output panel, and get a reference
 * clock from a separate Python run. The constructor loads the network, and isValid reports whether
 * that load and both temporary folders worked.
 */
#include "support/runwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextBlock>
#include <QTextEdit>

#include "app/netsmith.h"
#include "model/itemset.h"
#include "model/networkdocument.h"
#include "settings/settingsstore.h"
#include "settings/templatestore.h"
#include "rundisplay/runcontroller.h"

RunWindow::RunWindow()
{
    QDir::setCurrent(QStringLiteral(TARVELLO_BUILD_DIR));
    mainWindow = new Netsmith;
    QFile file(examplesDir() + QStringLiteral("/grid.net"));
    NetworkContent content;
    // On a failed read or parse, loaded stays false, which isValid then reports.
    if (!file.open(QIODevice::ReadOnly) || !NetworkDocument::parse(&file, &content, nullptr))
        return;
    ItemSet items;
    // New items take their ids from the window's counter, as items placed by hand would.
    loaded = items.loadItems(mainWindow->scene(), [this] { return mainWindow->takeNextId(); }, content);
    // The network counts as saved under a name of its own, so a run does not write it.
    mainWindow->setFilePath(folder.filePath(QStringLiteral("grid.net")));
    mainWindow->markSaved();
}

RunWindow::~RunWindow()
{
    delete mainWindow;
}

bool RunWindow::isValid() const
{
    return loaded && temporary.isValid() && folder.isValid();
}

void RunWindow::setFlags(bool output, bool errors, bool progressOutput, bool progressNetwork, bool color)
{
    setShowSimulationOutput(output);
    setShowSimulationErrors(errors);
    setShowSimulationProgressOutputWindow(progressOutput);
    setShowSimulationProgressNetwork(progressNetwork);
    setChangeNodesColor(color);
    // Custom progress is always turned on and debug mode off, whatever the arguments.
    setCustomSimulationProgress(true);
    setDebugMode(false);
}

QString RunWindow::examplesDir()
{
    return QDir::cleanPath(QStringLiteral(TARVELLO_PYTHON_DIR "/../examples"));
}

QString RunWindow::writeFile(const QString &name, const QString &content) const
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // An empty path means the file could not be opened.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(content.toUtf8());
    return path;
}

QString RunWindow::addTemplate(const QString &script)
{
    // The template is named after the file's base name, so ".../ring.py" becomes "ring".
    return addTemplateEntry(QFileInfo(script).baseName(), script);
}

QStringList RunWindow::outputLines() const
{
    return mainWindow->ui().outputEdit->toPlainText().split(QLatin1Char('\n'));
}

bool RunWindow::hasBoldLine(const QString &text) const
{
    const QTextDocument *document = mainWindow->ui().outputEdit->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // Only the first fragment's format is checked, so a line that is bold only at its start
        // still counts.
        if (block.text() == text && block.begin().fragment().charFormat().fontWeight() == QFont::Bold)
            return true;
    }
    return false;
}

double RunWindow::referenceClock(const QString &script, const QString &deployment, const QStringList &functions)
{
    const QString root = QStringLiteral(TARVELLO_PYTHON_DIR "/..");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(TARVELLO_PYTHON_DIR));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{root + QStringLiteral("/tests/python/data/reference_run.py"), script,
                              root + QStringLiteral("/tests/python/data/grid_platform_v4.xml"), deployment}
                      + functions);
    // A run that takes more than 60 seconds gives -1.
    if (!process.waitForFinished(60000))
        return -1;
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).trimmed().split('\n');
    bool ok = false;
    // The clock is the last line of the trimmed standard output: "...\n12.5" gives 12.5, and a
    // line that is not a number gives -1.
    const double clock = lines.last().toDouble(&ok);
    return ok ? clock : -1;
}
