/*
 * Parses the command line of the windowless runner and dispatches to one of its modes: --run-task
 * or --worker (the workers of a sweep), a sweep, a platform import, a platform export, or a single
 * run of a network with a template. exec checks the option combinations before any mode starts and
 * returns that mode's exit code; refused arguments return SingleRun::Refused. While a single run,
 * a worker or a sweep executes, a pointer to it is held so interrupt can pass Ctrl+C on;
 * interrupts that arrive before any of them has started are counted and delivered when one starts.
 * runsTemplate parses the same options ahead of startup to tell whether a template will run.
 */
#include "batch/runcommand.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include "batch/networkfile.h"
#include "batch/platformimport.h"
#include "batch/singlerun.h"
#include "batch/sweepcommand.h"
#include "batch/sweepworker.h"
#include "editor/documentcontroller.h"
#include "editor/editingcontext.h"
#include "model/networkdocument.h"
#include "model/routingrule.h"
#include "platform/networkcheck.h"
#include "platform/simgridplatformexport.h"

namespace {

// The application description that --help prints above the option list; exec refuses the
// combinations that these forms do not allow.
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
    "      interruption: finished runs are skipped, unless what defines them (files,\n"
    "      parameters, Tarvello) changed since or their worker was lost; --fresh runs\n"
    "      them all again. A sweep file:\n"
    "          network = \"grid.net\"\n"
    "          template = \"master_worker.py\"\n"
    "          deployment = \"master_worker_deployment.xml\"\n"
    "          [parameters]\n"
    "          \"Alpha.power\" = [1e9, 2e9, 4e9]\n"
    "          \"Backbone.latency\" = [\"100us\", \"1ms\"]\n"
    "          deployment = [\"one.xml\", \"other.xml\"]\n"
    "  tarvello-run NETWORK.net --export-platform PLATFORM.xml [--set ...]\n"
    "      Writes the network as a SimGrid 4.1 platform for programs of your own.\n"
    "  tarvello-run --import-platform PLATFORM.xml NETWORK.net\n"
    "      Reads a SimGrid platform with SimGrid and writes it as a network, laid out.";

// An empty path stays empty, so an option that was not given can still be told apart (the
// outDir.isEmpty checks rely on this). Every other path is resolved against the directory the
// command was given in, before enterProgramFolder changes the current directory.
QString absolute(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// The command line's parser with its options: the one that runs the command, and the look
// ahead at it before the program has started (RunCommand::runsTemplate).
struct CommandLine {
    CommandLine();
    bool isSet(const QCommandLineOption &option) const { return parser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return parser.value(option); }
    QStringList values(const QCommandLineOption &option) const { return parser.values(option); }

    // Declared before help and version, whose initializers call addHelpOption and addVersionOption
    // on it. Members initialize in declaration order, so moving it below them would use it before
    // it is constructed.
    QCommandLineParser parser;
    // Every option of the parser in one list: the parser gets them from here, and exec checks each
    // valued one against option-like values.
    QList<QCommandLineOption> all;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption outOption{QStringLiteral("out"),
                                       RunCommand::tr("Folder for the outputs: output.txt, events.csv and graphs.csv "
                                                      "of a run; the run folders and summary.csv of a sweep."),
                                       RunCommand::tr("DIR")};
    const QCommandLineOption setOption{QStringLiteral("set"),
                                       RunCommand::tr("Sets a component property for this run only: Alpha.power=2e9, "
                                                      "Backbone.bandwidth=1GBps, Backbone.latency=10ms. May be "
                                                      "repeated."),
                                       RunCommand::tr("NAME=VALUE")};
    const QCommandLineOption routingOption{QStringLiteral("routing"),
                                           RunCommand::tr("The rule of the routes between hosts: shortest (the "
                                                          "fewest links, then the least latency) or first-found (the "
                                                          "rule of earlier versions). Default: the network's own."),
                                           RunCommand::tr("RULE")};
    const QCommandLineOption quietOption{QStringLiteral("quiet"), RunCommand::tr("Prints no output lines.")};
    const QCommandLineOption eventsOption{QStringLiteral("events"),
                                          RunCommand::tr("Writes every event of the run (executions, transfers, "
                                                         "actors, output, component messages and red levels) as CSV."),
                                          RunCommand::tr("CSV")};
    const QCommandLineOption graphsOption{QStringLiteral("graphs"),
                                          RunCommand::tr("Writes the points of the graphs the template built as CSV."),
                                          RunCommand::tr("CSV")};
    const QCommandLineOption sweepOption{QStringLiteral("sweep"), RunCommand::tr("Runs the sweep of a TOML sweep file."),
                                         RunCommand::tr("SWEEP.toml")};
    const QCommandLineOption jobsOption{QStringLiteral("jobs"),
                                        RunCommand::tr("Runs of a sweep at once on this machine (default: %1, the "
                                                       "number of cores).")
                                            .arg(QThread::idealThreadCount()),
                                        RunCommand::tr("N")};
    const QCommandLineOption slurmOption{QStringLiteral("slurm"),
                                         RunCommand::tr("Submits the sweep's runs as one Slurm job array, the output "
                                                        "folder being on a path all nodes share, and waits for it.")};
    const QCommandLineOption noWaitOption{QStringLiteral("no-wait"),
                                          RunCommand::tr("With --slurm: submits and returns at once.")};
    const QCommandLineOption jobsForceOption{QStringLiteral("jobs-force"),
                                             RunCommand::tr("Lets --jobs start more workers than the machine has "
                                                            "cores.")};
    const QCommandLineOption freshOption{QStringLiteral("fresh"),
                                         RunCommand::tr("Runs every run of a sweep again, whatever its folder holds.")};
    const QCommandLineOption summaryOption{QStringLiteral("summary"),
                                           RunCommand::tr("Writes the summary.csv of a sweep from what its folder "
                                                          "holds, running nothing.")};
    const QCommandLineOption importOption{QStringLiteral("import-platform"),
                                          RunCommand::tr("Reads a SimGrid platform with SimGrid and writes it as the "
                                                         "network NETWORK.net, laid out; lists on the error stream "
                                                         "what the drawing does not carry."),
                                          RunCommand::tr("PLATFORM.xml")};
    const QCommandLineOption exportOption{QStringLiteral("export-platform"),
                                          RunCommand::tr("Writes the network as a SimGrid 4.1 platform and runs "
                                                         "nothing."),
                                          RunCommand::tr("FILE")};
    // Not const, unlike the others: the constructor marks this option and workerOption hidden from
    // help after they are built.
    QCommandLineOption taskOption{QStringLiteral("run-task"),
                                  RunCommand::tr("Runs one run of the sweep in --out (workers)."), RunCommand::tr("N")};
    QCommandLineOption workerOption{QStringLiteral("worker"),
                                    RunCommand::tr("Runs the runs of the sweep in --out whose numbers come on "
                                                   "standard input (workers of the local pool).")};
};

// Runs `command` with `current` pointing at it, so that Ctrl+C reaches it, and gives it the
// interrupts that came before it started.
template<typename Command>
int runInterruptibly(Command &command, Command *&current, int &pendingInterrupts)
{
    // current is set before the queued interrupts are replayed, one call per count: two early
    // Ctrl+C become two interrupt calls. It is cleared after exec returns, so later interrupts are
    // counted again instead of being sent to a finished command.
    current = &command;
    for (; pendingInterrupts > 0; --pendingInterrupts)
        command.interrupt();
    const int code = command.exec();
    current = nullptr;
    return code;
}

CommandLine::CommandLine()
{
    parser.setApplicationDescription(QLatin1String(description));
    taskOption.setFlags(QCommandLineOption::HiddenFromHelp);
    workerOption.setFlags(QCommandLineOption::HiddenFromHelp);
    // An option left out of this list is neither accepted by the parser nor covered by the value
    // check in exec.
    all = {outOption,   setOption,  routingOption, quietOption,  eventsOption,  graphsOption,
           sweepOption, jobsOption, jobsForceOption, slurmOption, noWaitOption, freshOption,
           summaryOption, importOption, exportOption, taskOption,  workerOption};
    parser.addOptions(all);
    // These three describe the single-run synopsis for the help text only; the parser does not
    // enforce them, and exec counts the positionals for each mode.
    parser.addPositionalArgument(QStringLiteral("NETWORK.net"), RunCommand::tr("The network to run on."));
    parser.addPositionalArgument(QStringLiteral("TEMPLATE.py"), RunCommand::tr("The template script to run."));
    parser.addPositionalArgument(QStringLiteral("DEPLOYMENT.xml"),
                                 RunCommand::tr("The deployment file, if the template takes one."),
                                 QStringLiteral("[DEPLOYMENT.xml]"));
}

} // namespace

RunCommand::RunCommand(QTextStream *out, QTextStream *err)
    : out(out)
    , err(err)
{
}

// Every refusal of the arguments ends here, with the message and a pointer to --help on the error
// stream and SingleRun::Refused as the exit code.
int RunCommand::usageError(const QString &message)
{
    *err << "tarvello-run: " << message << ' ' << tr("(see tarvello-run --help)") << '\n';
    err->flush();
    return SingleRun::Refused;
}

void RunCommand::interrupt()
{
    // Checked in this order; with no command running yet, the interrupt is only counted, for
    // runInterruptibly to deliver.
    if (single)
        single->interrupt();
    else if (worker)
        worker->interrupt();
    else if (sweep)
        sweep->interrupt();
    else
        ++pendingInterrupts;
}

bool RunCommand::runsTemplate(const QStringList &arguments)
{
    // Parses without acting and without printing anything. A parse failure, help, version, a sweep
    // or an export mean that no template runs here. The task or worker options, or two or three
    // positionals (network, template, deployment), mean that one will. An import has one
    // positional, so it returns false.
    CommandLine line;
    if (!line.parser.parse(arguments) || line.isSet(line.help) || line.isSet(line.version)
        || line.isSet(line.sweepOption) || line.isSet(line.exportOption))
        return false;
    const qsizetype files = line.parser.positionalArguments().size();
    return line.isSet(line.taskOption) || line.isSet(line.workerOption) || files == 2 || files == 3;
}

int RunCommand::exec(const QStringList &arguments)
{
    CommandLine line;
    if (!line.parser.parse(arguments)) {
        // "-data.net" reads as the options d, a, t...: say how to name such a file.
        for (const QString &argument : arguments.mid(1)) {
            if (argument == QLatin1String("--"))
                break;
            if (argument.startsWith(QLatin1Char('-')) && QFileInfo::exists(argument))
                return usageError(line.parser.errorText()
                                  + tr(". To name the file %1, write ./%1, or put -- before the files.").arg(argument));
        }
        return usageError(line.parser.errorText() + QLatin1Char('.'));
    }
    // "--events --graphs x.csv" gives --events the value "--graphs": an option is never a value.
    for (const QCommandLineOption &option : std::as_const(line.all)) {
        // Options without a value name are flags and are skipped.
        if (option.valueName().isEmpty())
            continue;
        for (const QString &value : line.parser.values(option)) {
            // Only a leading "--" is refused, so values such as -5 or -x.csv still pass.
            if (value.startsWith(QLatin1String("--")))
                return usageError(tr("--%1 takes a value, not the option %2; for a file of that name, write ./%2.")
                                      .arg(option.names().constFirst(), value));
        }
    }
    if (line.isSet(line.help)) {
        *out << line.parser.helpText();
        return 0;
    }
    if (line.isSet(line.version)) {
        *out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    }

    const QStringList positional = line.parser.positionalArguments();
    const QString outDir = absolute(line.value(line.outOption));
    const bool sweepMode = line.isSet(line.sweepOption);
    // These options belong to sweeps alone; giving any of them without --sweep is refused rather
    // than ignored.
    for (const QCommandLineOption &option : {line.jobsOption, line.jobsForceOption, line.slurmOption, line.noWaitOption,
                                             line.freshOption, line.summaryOption}) {
        if (!sweepMode && line.isSet(option))
            return usageError(tr("--%1 goes with --sweep.").arg(option.names().constFirst()));
    }
    if (line.isSet(line.noWaitOption) && !line.isSet(line.slurmOption))
        return usageError(tr("--no-wait goes with --slurm."));
    const QString routing = line.value(line.routingOption);
    RoutingRule::Rule rule;
    // Checked here so that a bad rule is refused before any mode starts; the text itself, not this
    // rule, goes on to the modes that take it.
    if (line.isSet(line.routingOption) && !RoutingRule::fromCommandLine(routing, &rule))
        return usageError(tr("--routing takes shortest or first-found, not '%1'.").arg(routing));

    // Paths are taken from where the command was given; then the current directory becomes
    // the executable's, where the Python side of a run lives.
    const auto enterProgramFolder = [] { QDir::setCurrent(QCoreApplication::applicationDirPath()); };

    // The task number must parse as an integer and --out must name the sweep's folder.
    if (line.isSet(line.taskOption)) {
        bool ok = false;
        const int task = line.value(line.taskOption).toInt(&ok);
        if (!ok || outDir.isEmpty())
            return usageError(tr("--run-task takes a run number and --out the sweep's folder."));
        // outDir is already absolute, so changing the current directory does not move it.
        enterProgramFolder();
        return SweepCommand::runTask(task, outDir, &single, out, err);
    }
    if (line.isSet(line.workerOption)) {
        if (outDir.isEmpty())
            return usageError(tr("--worker takes --out, the sweep's folder."));
        enterProgramFolder();
        SweepWorker command(outDir, err);
        return runInterruptibly(command, worker, pendingInterrupts);
    }

    if (sweepMode) {
        // The sweep file names the network, the template and the deployment, and its parameters
        // take the place of --set, so these options are refused rather than dropped.
        if (!positional.isEmpty() || line.isSet(line.setOption) || line.isSet(line.eventsOption)
            || line.isSet(line.graphsOption) || line.isSet(line.exportOption))
            return usageError(tr("A sweep takes no network, template, --set, --events, --graphs or "
                                 "--export-platform: its file names them."));
        SweepCommand::Options options;
        options.sweepFile = absolute(line.value(line.sweepOption));
        options.outDir = outDir;
        // The core count is the default; a valid --jobs value replaces it.
        options.jobs = QThread::idealThreadCount();
        if (line.isSet(line.jobsOption)) {
            bool ok = false;
            options.jobs = line.value(line.jobsOption).toInt(&ok);
            if (!ok || options.jobs < 1)
                return usageError(
                    tr("--jobs takes a whole number of 1 or more, not '%1'.").arg(line.value(line.jobsOption)));
            // Each worker holds a simulation of its own: more of them than cores only share the
            // cores, at the memory of each.
            const int cores = QThread::idealThreadCount();
            // For example, --jobs 16 on 8 cores is refused unless --jobs-force is also given,
            // while --jobs 8 on 8 cores passes.
            if (options.jobs > cores && !line.isSet(line.jobsForceOption))
                return usageError(tr("--jobs %1 is more than the %2 cores of this machine; each worker holds a "
                                     "simulation of its own (about 90 MB). Add --jobs-force to start that many.")
                                      .arg(options.jobs)
                                      .arg(cores));
        }
        options.slurm = line.isSet(line.slurmOption);
        options.noWait = line.isSet(line.noWaitOption);
        options.summaryOnly = line.isSet(line.summaryOption);
        options.fresh = line.isSet(line.freshOption);
        options.routing = routing;
        enterProgramFolder();
        SweepCommand command(options, out, err);
        return runInterruptibly(command, sweep, pendingInterrupts);
    }

    if (line.isSet(line.importOption)) {
        // Exactly one positional, the network file to write; the platform comes as the option's
        // value.
        if (positional.size() != 1)
            return usageError(tr("--import-platform takes the platform, and the network to write as the one file "
                                 "besides."));
        return importPlatform(absolute(line.value(line.importOption)), absolute(positional.at(0)));
    }

    if (line.isSet(line.exportOption)) {
        // The platform path comes as the option's value, so the only positional is the network to
        // read.
        if (positional.size() != 1)
            return usageError(tr("--export-platform takes the network alone."));
        return exportPlatform(absolute(positional.at(0)), line.values(line.setOption), routing,
                              absolute(line.value(line.exportOption)));
    }

    // The single-run form requires a network and a template and takes an optional deployment.
    // positional.value(2) gives an empty path when there is no deployment, and absolute keeps it
    // empty.
    if (positional.size() < 2 || positional.size() > 3)
        return usageError(positional.isEmpty() ? tr("Give a network and a template, or --sweep.")
                                               : tr("Give a network, a template and at most a deployment file."));
    SingleRun::Request request;
    request.network = absolute(positional.at(0));
    request.script = absolute(positional.at(1));
    request.deployment = absolute(positional.value(2));
    // Every --set is parsed before the run, so a malformed one refuses the whole command. Whether
    // its component exists is checked only later, once SingleRun has the network loaded.
    for (const QString &text : line.values(line.setOption)) {
        PropertyOverride override;
        QString error;
        if (!PropertyOverride::parse(text, &override, &error))
            return usageError(error);
        request.overrides << override;
    }
    request.routing = routing;
    request.outDir = outDir;
    request.eventsPath = absolute(line.value(line.eventsOption));
    request.graphsPath = absolute(line.value(line.graphsOption));
    request.quiet = line.isSet(line.quietOption);
    enterProgramFolder();
    SingleRun run(request, out, err);
    return runInterruptibly(run, single, pendingInterrupts);
}

// Reads the platform into a scratch context, prints the import's notes, then writes the context's
// network as XML under the network name the import gave it. A platform that cannot be read is a
// refusal; a file that cannot be written counts as a failed run.
int RunCommand::importPlatform(const QString &platform, const QString &network)
{
    EditingContext context;
    const PlatformImport::Result imported = PlatformImport::read(platform, &context);
    if (!imported.ok) {
        *err << "tarvello-run: " << imported.error << '\n';
        return SingleRun::Refused;
    }
    // The notes go to the error stream; the output stream gets only the final confirmation line.
    for (const QString &note : imported.notes)
        *err << note << '\n';
    QString error;
    if (!NetworkDocument::writeFile(network, DocumentController::networkXml(&context, context.networkName()), &error)) {
        *err << "tarvello-run: " << tr("Cannot write %1: %2.").arg(network, error) << '\n';
        return SingleRun::RunFailed;
    }
    *out << tr("Wrote the network of %1 to %2.").arg(platform, network) << '\n';
    return 0;
}

// Loads the network, applies each --set to it, replaces its routing rule when one was given, runs
// the network check with that rule, and writes the platform only when the check finds no errors.
// All findings are printed on the output stream before that decision.
int RunCommand::exportPlatform(const QString &network, const QStringList &sets, const QString &routing,
                               const QString &path)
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
        // Here each override is parsed and applied in one step, so the first bad one stops the
        // export with its own message.
        if (!PropertyOverride::parse(text, &override, &error) || !override.apply(context.scene(), &error))
            return refuse(error);
    }
    RoutingRule::Rule rule;
    // Only a routing text that fromCommandLine accepts replaces the rule read from the file;
    // otherwise the network's own rule stays. The check and the exporter both use the resulting
    // rule.
    if (RoutingRule::fromCommandLine(routing, &rule))
        context.setRoutingRule(rule);
    NetworkCheck check(context.scene());
    check.setRoutingRule(context.routingRule());
    const QList<NetworkCheck::Finding> findings = check.run();
    for (const NetworkCheck::Finding &finding : findings)
        *out << NetworkCheck::lineOf(finding) << '\n';
    // Only findings that count as errors block the export; any other findings are printed and the
    // platform is still written.
    if (NetworkCheck::hasErrors(findings))
        return refuse(tr("%1 fails the network check (%2); no platform written.")
                          .arg(network, NetworkCheck::countText(findings)));
    SimgridPlatformExport exporter(context.scene());
    exporter.setRoutingRule(context.routingRule());
    // A save that fails after a passed check counts as a failed run, not as a refusal of the
    // arguments.
    if (!exporter.save(path, &error)) {
        *err << "tarvello-run: " << error << '\n';
        return SingleRun::RunFailed;
    }
    *out << tr("Wrote the SimGrid platform of %1 to %2.").arg(network, path) << '\n';
    return 0;
}
