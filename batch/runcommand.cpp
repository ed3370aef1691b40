#include "batch/runcommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include "batch/networkfile.h"
#include "batch/singlerun.h"
#include "batch/sweepcommand.h"
#include "editor/editingcontext.h"
#include "platform/networkcheck.h"
#include "platform/simgridplatformexport.h"

namespace {

const char description[] =
    "Runs Tarvello's simulations without a window.\n"
    "\n"
    "  tarvello-run NETWORK.net TEMPLATE.py [DEPLOYMENT.xml] [options]\n"
    "      Checks the network, writes its platform and runs the template on it exactly as\n"
    "      the window's Simulation > Run does; prints what the output panel would show.\n"
    "      Exit code 0: the run succeeded; 1: the run failed; 2: bad arguments, or a\n"
    "      network that fails the check; 130: interrupted (Ctrl+C stops the run).\n"
    "  tarvello-run --sweep SWEEP.toml [--out DIR] [--jobs N | --slurm [--no-wait]]\n"
    "      Runs every combination of the sweep's parameters, each in its own folder of\n"
    "      DIR, then writes DIR/summary.csv. Run the same command again after an\n"
    "      interruption: finished runs are skipped. A sweep file:\n"
    "          network = \"grid.net\"\n"
    "          template = \"master_worker.py\"\n"
    "          deployment = \"master_worker_deployment.xml\"\n"
    "          [parameters]\n"
    "          \"Alpha.power\" = [1e9, 2e9, 4e9]\n"
    "          \"Backbone.latency\" = [\"100us\", \"1ms\"]\n"
    "          deployment = [\"one.xml\", \"other.xml\"]\n"
    "  tarvello-run NETWORK.net --export-platform PLATFORM.xml [--set ...]\n"
    "      Writes the network as a SimGrid 4.1 platform for programs of your own.";

QString absolute(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

RunCommand::RunCommand(QTextStream *out, QTextStream *err)
    : out(out)
    , err(err)
{
}

int RunCommand::usageError(const QString &message)
{
    *err << "tarvello-run: " << message << ' ' << tr("(see tarvello-run --help)") << '\n';
    err->flush();
    return SingleRun::Refused;
}

void RunCommand::interrupt()
{
    if (single)
        single->interrupt();
    else if (sweep)
        sweep->interrupt();
    else
        ++pendingInterrupts;
}

int RunCommand::exec(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QLatin1String(description));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption outOption(QStringLiteral("out"),
                                       tr("Folder for the outputs: output.txt, events.csv and graphs.csv of a "
                                          "run; the run folders and summary.csv of a sweep."),
                                       tr("DIR"));
    const QCommandLineOption setOption(QStringLiteral("set"),
                                       tr("Sets a component property for this run only: Alpha.power=2e9, "
                                          "Backbone.bandwidth=1GBps, Backbone.latency=10ms. May be repeated."),
                                       tr("NAME=VALUE"));
    const QCommandLineOption quietOption(QStringLiteral("quiet"), tr("Prints no output lines."));
    const QCommandLineOption eventsOption(QStringLiteral("events"),
                                          tr("Writes every event of the run (executions, transfers, actors, "
                                             "output, component messages and red levels) as CSV."),
                                          tr("CSV"));
    const QCommandLineOption graphsOption(QStringLiteral("graphs"),
                                          tr("Writes the points of the graphs the template built as CSV."),
                                          tr("CSV"));
    const QCommandLineOption sweepOption(QStringLiteral("sweep"), tr("Runs the sweep of a TOML sweep file."),
                                         tr("SWEEP.toml"));
    const QCommandLineOption jobsOption(QStringLiteral("jobs"),
                                        tr("Runs of a sweep at once on this machine (default: %1, the number "
                                           "of cores).")
                                            .arg(QThread::idealThreadCount()),
                                        tr("N"));
    const QCommandLineOption slurmOption(QStringLiteral("slurm"),
                                         tr("Submits the sweep's runs as one Slurm job array, the output folder "
                                            "being on a path all nodes share, and waits for it."));
    const QCommandLineOption noWaitOption(QStringLiteral("no-wait"),
                                          tr("With --slurm: submits and returns at once."));
    const QCommandLineOption summaryOption(QStringLiteral("summary"),
                                           tr("Writes the summary.csv of a sweep from what its folder holds, "
                                              "running nothing."));
    const QCommandLineOption exportOption(QStringLiteral("export-platform"),
                                          tr("Writes the network as a SimGrid 4.1 platform and runs nothing."),
                                          tr("FILE"));
    QCommandLineOption taskOption(QStringLiteral("run-task"), tr("Runs one run of the sweep in --out (workers)."),
                                  tr("N"));
    taskOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({outOption, setOption, quietOption, eventsOption, graphsOption, sweepOption, jobsOption,
                       slurmOption, noWaitOption, summaryOption, exportOption, taskOption});
    parser.addPositionalArgument(QStringLiteral("NETWORK.net"), tr("The network to run on."));
    parser.addPositionalArgument(QStringLiteral("TEMPLATE.py"), tr("The template script to run."));
    parser.addPositionalArgument(QStringLiteral("DEPLOYMENT.xml"), tr("The deployment file, if the template takes one."),
                                 QStringLiteral("[DEPLOYMENT.xml]"));

    if (!parser.parse(arguments))
        return usageError(parser.errorText() + QLatin1Char('.'));
    if (parser.isSet(help)) {
        *out << parser.helpText();
        return 0;
    }
    if (parser.isSet(version)) {
        *out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    const QString outDir = absolute(parser.value(outOption));
    const bool sweepMode = parser.isSet(sweepOption);
    for (const QCommandLineOption &option : {jobsOption, slurmOption, noWaitOption, summaryOption}) {
        if (!sweepMode && parser.isSet(option))
            return usageError(tr("--%1 goes with --sweep.").arg(option.names().constFirst()));
    }
    if (parser.isSet(noWaitOption) && !parser.isSet(slurmOption))
        return usageError(tr("--no-wait goes with --slurm."));

    // Paths are taken from where the command was given; then the current directory becomes
    // the executable's, where the Python side of a run lives.
    const auto enterProgramFolder = [] { QDir::setCurrent(QCoreApplication::applicationDirPath()); };

    if (parser.isSet(taskOption)) {
        bool ok = false;
        const int task = parser.value(taskOption).toInt(&ok);
        if (!ok || outDir.isEmpty())
            return usageError(tr("--run-task takes a run number and --out the sweep's folder."));
        enterProgramFolder();
        return SweepCommand::runTask(task, outDir, &single, out, err);
    }

    if (sweepMode) {
        if (!positional.isEmpty() || parser.isSet(setOption) || parser.isSet(eventsOption)
            || parser.isSet(graphsOption) || parser.isSet(exportOption))
            return usageError(tr("A sweep takes no network, template, --set, --events, --graphs or "
                                 "--export-platform: its file names them."));
        SweepCommand::Options options;
        options.sweepFile = absolute(parser.value(sweepOption));
        options.outDir = outDir;
        options.jobs = QThread::idealThreadCount();
        if (parser.isSet(jobsOption)) {
            bool ok = false;
            options.jobs = parser.value(jobsOption).toInt(&ok);
            if (!ok || options.jobs < 1)
                return usageError(tr("--jobs takes a whole number of 1 or more, not '%1'.").arg(parser.value(jobsOption)));
        }
        options.slurm = parser.isSet(slurmOption);
        options.noWait = parser.isSet(noWaitOption);
        options.summaryOnly = parser.isSet(summaryOption);
        enterProgramFolder();
        SweepCommand command(options, out, err);
        sweep = &command;
        if (pendingInterrupts)
            command.interrupt();
        const int code = command.exec();
        sweep = nullptr;
        return code;
    }

    if (parser.isSet(exportOption)) {
        if (positional.size() != 1)
            return usageError(tr("--export-platform takes the network alone."));
        return exportPlatform(absolute(positional.at(0)), parser.values(setOption),
                              absolute(parser.value(exportOption)));
    }

    if (positional.size() < 2 || positional.size() > 3)
        return usageError(positional.isEmpty() ? tr("Give a network and a template, or --sweep.")
                                               : tr("Give a network, a template and at most a deployment file."));
    SingleRun::Request request;
    request.network = absolute(positional.at(0));
    request.script = absolute(positional.at(1));
    request.deployment = absolute(positional.value(2));
    for (const QString &text : parser.values(setOption)) {
        PropertyOverride override;
        QString error;
        if (!PropertyOverride::parse(text, &override, &error))
            return usageError(error);
        request.overrides << override;
    }
    request.outDir = outDir;
    request.eventsPath = absolute(parser.value(eventsOption));
    request.graphsPath = absolute(parser.value(graphsOption));
    request.quiet = parser.isSet(quietOption);
    enterProgramFolder();
    SingleRun run(request, out, err);
    single = &run;
    for (; pendingInterrupts > 0; --pendingInterrupts)
        run.interrupt();
    const int code = run.exec();
    single = nullptr;
    return code;
}

int RunCommand::exportPlatform(const QString &network, const QStringList &sets, const QString &path)
{
    EditingContext context;
    QString error;
    const auto refuse = [this](const QString &message) {
        *err << "tarvello-run: " << message << '\n';
        return int(SingleRun::Refused);
    };
    if (!NetworkFile::read(network, &context, &error))
        return refuse(error);
    for (const QString &text : sets) {
        PropertyOverride override;
        if (!PropertyOverride::parse(text, &override, &error) || !override.apply(context.scene(), &error))
            return refuse(error);
    }
    const QList<NetworkCheck::Finding> findings = NetworkCheck(context.scene()).run();
    for (const NetworkCheck::Finding &finding : findings)
        *out << NetworkCheck::lineOf(finding) << '\n';
    if (NetworkCheck::hasErrors(findings))
        return refuse(tr("%1 fails the network check (%2); no platform written.")
                          .arg(network, NetworkCheck::countText(findings)));
    if (!SimgridPlatformExport(context.scene()).save(path, &error)) {
        *err << "tarvello-run: " << error << '\n';
        return SingleRun::RunFailed;
    }
    *out << tr("Wrote the SimGrid platform of %1 to %2.").arg(network, path) << '\n';
    return 0;
}
