#include "batch/singlerun.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>

#include <malloc.h>

#include "batch/headlessrun.h"
#include "batch/networkfile.h"
#include "editor/editingcontext.h"
#include "model/gridnode.h"
#include "model/itemqueries.h"
#include "model/routingrule.h"
#include "model/windowtexts.h"
#include "platform/networkcheck.h"
#include "platform/platformgenerator.h"
#include "simulation/displayflags.h"
#include "simulation/runrecorder.h"

namespace {

// How long a stopped script has to end its simulation before its processes are killed.
constexpr int stopGraceMs = 800;

QString timeText(double t)
{
    return QString::number(t, 'g', 6);
}

// Writes a file in one step through a writer; false with the reason.
template<typename Writer>
bool writeFile(const QString &path, Writer write, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !write(&file) || !file.commit()) {
        *error = SingleRun::tr("Cannot write %1: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

SingleRun::SingleRun(const Request &request, QTextStream *out, QTextStream *err)
    : request(request)
    , out(out)
    , err(err)
{
}

SingleRun::~SingleRun() = default;

void SingleRun::line(const QString &text)
{
    if (!request.quiet) {
        *out << text << '\n';
        out->flush();
    }
    if (transcript.isOpen()) {
        transcript.write(text.toUtf8());
        transcript.write("\n");
    }
}

int SingleRun::refuse(const QString &message)
{
    return end(RunStatus::Refused, Refused, message);
}

int SingleRun::fail(const QString &message)
{
    return end(RunStatus::Failed, RunFailed, message);
}

int SingleRun::end(RunStatus::State state, int exitCode, const QString &message)
{
    result.state = state;
    result.exitCode = exitCode;
    result.message = message;
    result.wallTime = clock.elapsed() / 1000.0;
    *err << "tarvello-run: " << message << '\n';
    err->flush();
    return exitCode;
}

int SingleRun::exec()
{
    clock.start();
    if (!request.outDir.isEmpty()) {
        if (!QDir().mkpath(request.outDir))
            return refuse(tr("Cannot create the folder %1.").arg(request.outDir));
        transcript.setFileName(QDir(request.outDir).filePath(QStringLiteral("output.txt")));
        if (!transcript.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return refuse(tr("Cannot write %1: %2.").arg(transcript.fileName(), transcript.errorString()));
    }
    if (!QFileInfo(request.script).isFile())
        return refuse(tr("The template %1 is not a file.").arg(request.script));

    EditingContext context;
    QString error;
    if (!NetworkFile::read(request.network, &context, &error))
        return refuse(error);
    RoutingRule::Rule rule;
    if (RoutingRule::fromCommandLine(request.routing, &rule))
        context.setRoutingRule(rule);
    for (const PropertyOverride &override : std::as_const(request.overrides)) {
        if (!override.apply(context.scene(), &error))
            return refuse(error);
    }
    // A deployment that is not well-formed XML goes to the template as it is, as from the
    // window: a warning, its hosts unchecked.
    QStringList hosts;
    if (!request.deployment.isEmpty() && !NetworkCheck::readDeploymentHosts(request.deployment, &hosts, &error))
        line(NetworkCheck::tr("Warning: %1").arg(NetworkCheck::unreadDeploymentText(error)));

    // As before a run from the window: pairs of hosts without a route that no actor needs are
    // named by the platform generator below.
    NetworkCheck check(context.scene());
    check.setRoutingRule(context.routingRule());
    check.setDeploymentHosts(hosts);
    check.setReportUnreachableWarnings(false);
    const QList<NetworkCheck::Finding> findings = check.run();
    for (const NetworkCheck::Finding &finding : findings)
        line(NetworkCheck::lineOf(finding));
    if (NetworkCheck::hasErrors(findings)) {
        QString first;
        for (const NetworkCheck::Finding &finding : findings) {
            if (finding.severity == NetworkCheck::Finding::Error) {
                first = finding.text;
                break;
            }
        }
        return refuse(tr("%1 fails the network check (%2): %3")
                          .arg(request.network, NetworkCheck::countText(findings), first));
    }

    PlatformGenerator generator(context.scene(), context.filePath());
    generator.setRoutingRule(context.routingRule());
    const PlatformGenerator::Result platform = generator.createPlatformFile();
    if (platform.path.isEmpty())
        return fail(QString(platform.error).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    for (const QString &text : platform.unreachable.messageLines())
        line(text);
    // The run needs the platform file and the names of the hosts, not the drawing: what the
    // drawing took goes back to the system before the simulation takes its own.
    QStringList hostNames;
    for (DesignerItem *item : ItemQueries::itemsOfType(context.scene(), GridNode::Type))
        hostNames << static_cast<GridNode *>(item)->name();
    context.clearNetwork();
    ::malloc_trim(0);

    HeadlessRun run(DisplayFlags::forTemplate(QString()), [this](const QString &text, bool) { line(text); });
    if (!run.prepare())
        return fail(WindowTexts::tr("Cannot initialize."));
    headless = &run;
    const RunVerdict verdict = interrupts ? RunVerdict(RunVerdict::Ending::Stopped, -1, 0)
                                          : run.run(request.script, platform.path, request.deployment, hostNames);
    headless = nullptr;
    result.simulatedTime = run.runRecorder().simulatedSeconds();
    // The run's statistics, as the window ends its output with them.
    if (run.runRecorder().eventCount() > 0) {
        for (const QString &text : run.runRecorder().summaryLines())
            line(text);
    }
    if (verdict.stopped() || interrupts)
        line(WindowTexts::tr("\nUser Break.\n"));
    else
        line(WindowTexts::tr("\nSimulationTime: %1\n").arg(timeText(result.simulatedTime)));
    if (verdict.failed())
        line(verdict.failureLine());
    transcript.close();

    if (!writeOutputs(run, &error))
        return fail(error);
    if (interrupts) {
        result.wallTime = clock.elapsed() / 1000.0;
        result.exitCode = Interrupted;
        result.message = tr("interrupted");
        return Interrupted;
    }
    if (verdict.failed())
        return fail(tr("the run failed: %1.").arg(verdict.reason()));
    result.state = RunStatus::Succeeded;
    result.exitCode = Success;
    result.wallTime = clock.elapsed() / 1000.0;
    return Success;
}

bool SingleRun::writeOutputs(const HeadlessRun &run, QString *error)
{
    const QDir folder(request.outDir);
    QString events = request.eventsPath;
    if (events.isEmpty() && !request.outDir.isEmpty())
        events = folder.filePath(QStringLiteral("events.csv"));
    if (!events.isEmpty()
        && !writeFile(events, [&run](QIODevice *device) { return run.runRecorder().record().writeCsv(device); }, error))
        return false;
    // A run folder gets graphs.csv only when the script built graphs; asked for, it is always written.
    QString graphs = request.graphsPath;
    if (graphs.isEmpty() && !request.outDir.isEmpty() && !run.runSession().graphics().isEmpty())
        graphs = folder.filePath(QStringLiteral("graphs.csv"));
    return graphs.isEmpty()
        || writeFile(graphs, [&run](QIODevice *device) { return run.runSession().writeGraphsCsv(device); }, error);
}

void SingleRun::interrupt()
{
    ++interrupts;
    if (!headless)
        return;
    if (interrupts == 1) {
        headless->stop();
        // A script without a stop function cannot end its simulation: its processes go.
        QTimer::singleShot(stopGraceMs, [] { HeadlessRun::killChildProcesses(); });
    } else {
        HeadlessRun::killChildProcesses();
    }
}
