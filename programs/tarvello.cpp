#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>

#include "simulation/installlayout.h"
#include "app/filedialogsize.h"
#include "app/messageboxwidth.h"
#include "app/netsmith.h"
#include "editor/newgridnode.h"
#include "editor/recoverycopy.h"
#include "model/windowtexts.h"
#include "platform/platformfolder.h"

namespace {

// Tarvello's own options beside the ones Qt takes. The test options drive a started program
// for the automated tests of the installed program and of crash recovery; --help hides them.
struct StartOptions
{
    QString document;
    QString testNode;
    bool testQuit = false;
};

StartOptions parseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        WindowTexts::tr("Design grid-computing networks and simulate applications on them with SimGrid."));
    parser.addHelpOption();
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                                     WindowTexts::tr("Displays version information."));
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("file"), WindowTexts::tr("A network document (.net) to open."),
                                 QStringLiteral("[file]"));
    QCommandLineOption testNode(QStringLiteral("test-place-node"), QString(), QStringLiteral("name"));
    testNode.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(testNode);
    QCommandLineOption testQuit(QStringLiteral("test-quit"));
    testQuit.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(testQuit);
    parser.process(app);

    StartOptions options;
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        parser.showHelp(1);
    // Relative to the folder the program was started in, which stops being current below.
    if (!files.isEmpty())
        options.document = QFileInfo(files.first()).absoluteFilePath();
    options.testNode = parser.value(testNode);
    options.testQuit = parser.isSet(testQuit);
    return options;
}

// The version, and where the program looks for its parts, as bug reports need them.
void printVersion()
{
    QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion()
                        << "\nQt " << qVersion() << "\nPython side: "
                        << QDir::toNativeSeparators(InstallLayout::ofApplication().pythonFolder()) << '\n';
}

// --help and --version print and end without a window, so they need no display.
bool onlyPrints(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help" || argument == "-?" || argument == "--help-all"
            || argument == "-v" || argument == "--version")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarvello"));
    QCoreApplication::setApplicationName(QStringLiteral("Tarvello"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVELLO_VERSION));
    if (onlyPrints(argc, argv)) {
        QCoreApplication core(argc, argv);
        parseCommandLine(core); // --help prints and ends the process here
        printVersion();
        return 0;
    }

    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("tarvello"));
    const StartOptions options = parseCommandLine(app);

    app.installEventFilter(new MessageBoxWidth(&app));
    app.installEventFilter(new FileDialogSize(&app));
    InstallLayout::ofApplication().addPythonSideToSearchPath();

    // A document named on the command line, or unsaved changes to recover, take the place of
    // the last network, which otherwise is reopened once the window is painted.
    const bool replacesLast = !options.document.isEmpty() || !RecoveryCopy::orphans().isEmpty();
    // What ended processes left in the private folder goes (their platform files, output
    // transcripts and run logs); this one's own go when it ends.
    PlatformFolder().removeLeftovers();
    Netsmith window(nullptr, replacesLast ? Netsmith::StartUp::NoReopen : Netsmith::StartUp::ReopenWhenShown);
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    window.show();
    // Once the window is up: the document asked for, then the changes a crash left behind.
    QTimer::singleShot(0, &window, [&window, &options] {
        if (!options.document.isEmpty())
            window.openFile(options.document);
        window.offerRecovery();
        if (!options.testNode.isEmpty()) {
            window.executeCommand(
                new NewGridNode(&window.document(), 200, 200, window.takeNextId(), options.testNode));
        }
        if (options.testQuit)
            window.close();
    });
    const int code = app.exec();
    PlatformFolder().removeOwnFiles();
    return code;
}
