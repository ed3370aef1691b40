/*
 * Imports a SimGrid platform by running a Python reader that prints a JSON description, turning
 * its hosts, links and joins into network content laid out by GraphLayout. The content is then
 * loaded into the editing context, and each route of the description is recomputed with
 * RoutingPlan over a LinkGraph of the scene and compared with SimGrid's latency and narrowest
 * bandwidth; notes and a summary go into the result.
 */
#include "batch/platformimport.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>
#include <vector>

#include "editor/editingcontext.h"
#include "platform/graphlayout.h"
#include "platform/linkgraph.h"
#include "platform/routingplan.h"
#include "simulation/installlayout.h"

namespace {

// Pairs whose differing routes are named; the rest are counted.
constexpr int namedPairs = 5;
// The reading of a very large platform takes long; beyond this, something is wrong.
constexpr int importTimeoutMs = 10 * 60 * 1000;

// Compares with a relative tolerance of 1e-9 of the larger magnitude, floored at 1e-12 so that
// zeros still compare; for example 0.001 and 0.0010000000005 differ by 5e-13, under the bound of
// about 1e-12, and match.
bool sameLatency(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max({1e-12, std::fabs(a), std::fabs(b)});
}

// SimGrid's reason for refusing a platform: the exception's text, or the message of a stop
// (an assertion or a critical log line before SimGrid's backtrace).
QString reasonOf(QProcess &reader)
{
    // A CRITICAL log line on standard error wins; failing that, a crash or an empty error stream
    // gives the process's error text, otherwise the last non-empty line is the reason.
    const QStringList lines =
        QString::fromUtf8(reader.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    static const QRegularExpression stop(QStringLiteral("^\\[[^]]*\\] (?:\\S+: )?\\[[^]]*/CRITICAL\\] (.*)$"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = stop.match(line);
        if (match.hasMatch())
            return match.captured(1).trimmed();
    }
    if (reader.exitStatus() != QProcess::NormalExit || lines.isEmpty())
        return PlatformImport::tr("the reading stopped (%1).").arg(reader.errorString());
    return lines.last().trimmed();
}

} // namespace

// Builds one sentence for a note kind, pluralised by count through tr's %n; the names are joined,
// with ', ...' added when count exceeds them, so count 7 with 5 names ends in ', ...'. An unknown
// kind falls back to the count and the kind's own word.
QString PlatformImport::noteText(const QString &kind, int count, const QStringList &firstNames)
{
    const QString names =
        firstNames.join(QStringLiteral(", ")) + (count > firstNames.size() ? QStringLiteral(", ...") : QString());
    if (kind == QLatin1String("junctions"))
        return tr("Added %n junction link(s) where links meet at a router or a crossbar, of latency 0 and the bandwidth "
                  "of all their links together: %1.", nullptr, count).arg(names);
    QString what;
    if (kind == QLatin1String("split-duplex"))
        what = tr("%n split-duplex link(s) drawn as one link with the figures of their way up", nullptr, count);
    else if (kind == QLatin1String("cores"))
        what = tr("%n host(s) with several cores, drawn with the speed of one core", nullptr, count);
    else if (kind == QLatin1String("speed-levels"))
        what = tr("%n host(s) with several speed levels (pstates), drawn with the first", nullptr, count);
    else if (kind == QLatin1String("disks"))
        what = tr("%n host(s) with disks, drawn without them", nullptr, count);
    else if (kind == QLatin1String("empty-routes"))
        what = tr("%n pair(s) of hosts whose route crosses no link, drawn with none", nullptr, count);
    else if (kind == QLatin1String("repeated-links"))
        what = tr("%n route(s) crossing a link twice, drawn crossing it once", nullptr, count);
    else if (kind == QLatin1String("loopbacks"))
        what = tr("%n link(s) of hosts to themselves, left to the loopback every host of a network has", nullptr, count);
    else if (kind == QLatin1String("unjoined-links"))
        what = tr("%n link(s) that no route crosses, drawn unconnected", nullptr, count);
    else if (kind == QLatin1String("sharing-policies"))
        what = tr("%n sharing polic(y/ies) other than shared (such as FATPIPE), drawn as shared", nullptr, count);
    else if (kind == QLatin1String("properties"))
        what = tr("%n propert(y/ies)", nullptr, count);
    else if (kind == QLatin1String("profiles"))
        what = tr("%n component(s) with profiles changing their figures over time, drawn with their first figures",
                  nullptr, count);
    else if (kind == QLatin1String("differing-routes"))
        what = tr("%n route(s) whose latency or narrowest bandwidth differ from SimGrid's", nullptr, count);
    else
        what = tr("%n %1", nullptr, count).arg(kind);
    return tr("Not carried by the drawing: %1 (%2).").arg(what, names);
}

PlatformImport::Result PlatformImport::read(const QString &platformPath, EditingContext *context)
{
    Result result;
    const QString path = QFileInfo(platformPath).absoluteFilePath();
    // Only a regular file is passed to the reader; anything else returns at once with just the
    // error set.
    if (!QFileInfo(path).isFile()) {
        result.error = tr("%1 is not a file.").arg(path);
        return result;
    }
    QProcess reader;
    // -E makes Python ignore its PYTHON* environment variables, so the reader is taken from the
    // application's own Python folder.
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-E"), InstallLayout::ofApplication().pythonFolder() + QStringLiteral("/gridsim_import.py"),
                  path});
    // A timeout, a crash or a non-zero exit code all count as a refusal; the reason is read from
    // standard error before the process is killed.
    if (!reader.waitForFinished(importTimeoutMs) || reader.exitStatus() != QProcess::NormalExit
        || reader.exitCode() != 0) {
        result.error = tr("SimGrid cannot read %1: %2").arg(path, reasonOf(reader));
        reader.kill();
        return result;
    }
    // Standard output carries one JSON object; a missing key reads as an empty array, so that part
    // of the network stays empty.
    const QJsonObject description = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();

    // The components in SimGrid's order, hosts first.
    NetworkContent &content = result.content;
    content.rootTag = QStringLiteral("network");
    content.rootHasName = true;
    content.rootName = QFileInfo(path).completeBaseName();
    const auto add = [&](NetworkContent::Component component) {
        component.hasName = true;
        content.components << component;
    };
    QStringList hostNames;
    // Each host is [name, speed]; hostNames keeps SimGrid's host order, which the route entries
    // index into.
    for (const QJsonValue &value : description.value(QLatin1String("hosts")).toArray()) {
        const QJsonArray host = value.toArray();
        NetworkContent::Component node;
        node.kind = NetworkContent::Component::GridNode;
        node.name = host.at(0).toString();
        node.power = host.at(1).toDouble();
        hostNames << node.name;
        add(node);
    }
    for (const QJsonValue &value : description.value(QLatin1String("links")).toArray()) {
        const QJsonArray link = value.toArray();
        NetworkContent::Component component;
        component.kind = NetworkContent::Component::Link;
        component.name = link.at(0).toString();
        component.bandwidth = link.at(1).toDouble();
        component.latency = link.at(2).toDouble();
        add(component);
    }
    for (const QJsonValue &value : description.value(QLatin1String("joins")).toArray()) {
        const QJsonArray join = value.toArray();
        NetworkContent::Connection connection;
        connection.hasSource = connection.hasDestination = true;
        connection.source = join.at(0).toString();
        connection.destination = join.at(1).toString();
        content.connections << connection;
    }
    // The layout runs once the content is complete, before it is loaded into the context.
    GraphLayout::arrange(&content);

    for (const QJsonValue &value : description.value(QLatin1String("notes")).toArray()) {
        const QJsonArray note = value.toArray();
        QStringList names;
        // Each note is [kind, count, names], made into a sentence by noteText.
        for (const QJsonValue &name : note.at(2).toArray())
            names << name.toString();
        result.notes << noteText(note.at(0).toString(), note.at(1).toInt(), names);
    }

    // The network's routes against SimGrid's.
    context->loadNetwork(content, QString());
    const LinkGraph graph(context->scene());
    const RoutingPlan plan(graph);
    QHash<QString, int> vertexOfName;
    for (int v = 0; v < graph.hostCount(); ++v)
        vertexOfName.insert(graph.name(v), v);
    // Maps SimGrid's host index to a graph vertex, -1 when the graph has no host of that name.
    std::vector<int> vertexOfHost;
    for (const QString &name : std::as_const(hostNames))
        vertexOfHost.push_back(vertexOfName.value(name, -1));
    QStringList differing;
    std::vector<int> links;
    for (const QJsonValue &value : description.value(QLatin1String("routes")).toArray()) {
        const QJsonArray route = value.toArray();
        // Each route is [host index, host index, latency, narrowest bandwidth].
        const int a = vertexOfHost.at(size_t(route.at(0).toInt()));
        const int b = vertexOfHost.at(size_t(route.at(1).toInt()));
        const double latency = route.at(2).toDouble();
        const double bottleneck = route.at(3).toDouble();
        links.clear();
        // A missing host on either side counts as unjoined without asking the plan.
        const bool joined = a >= 0 && b >= 0 && plan.route(a, b, links);
        double ours = 0;
        double narrowest = std::numeric_limits<double>::infinity();
        for (int link : links) {
            ours += graph.latency(link);
            narrowest = std::min(narrowest, graph.bandwidth(link));
        }
        // A negative bottleneck means SimGrid has no route, so the pair agrees only if ours has
        // none either; otherwise both must join, the latencies match within tolerance and the
        // narrowest bandwidths be equal. For example links of 1e-4 and 2e-4 summing to slightly
        // over 3e-4 still agree with SimGrid's 3e-4.
        const bool same = bottleneck < 0 ? !joined : joined && sameLatency(ours, latency) && narrowest == bottleneck;
        ++result.compared;
        if (same)
            continue;
        ++result.differing;
        // Only the first namedPairs differing pairs are named; all of them are counted.
        if (differing.size() < namedPairs)
            differing << tr("%1 -> %2").arg(hostNames.at(route.at(0).toInt()), hostNames.at(route.at(1).toInt()));
    }
    // When fewer routes are compared than the pairs the description reports, the summary marks
    // them as a sample.
    result.pairs = qint64(description.value(QLatin1String("pairs")).toDouble());
    if (result.differing > 0) {
        result.notes << noteText(QStringLiteral("differing-routes"), int(result.differing), differing);
    }
    // The summary goes first; the link count is the components minus the hosts, so 12 components
    // with 4 hosts give 8 links.
    result.notes.prepend(tr("Imported %1: %2 hosts, %3 links, %4 connections; routes compared with SimGrid's: %5 of %6 "
                            "pairs%7, %8 the same.")
                             .arg(path)
                             .arg(hostNames.size())
                             .arg(content.components.size() - hostNames.size())
                             .arg(content.connections.size())
                             .arg(result.compared)
                             .arg(result.pairs)
                             .arg(result.compared < result.pairs ? tr(" (a sample)") : QString())
                             .arg(result.compared - result.differing));
    result.ok = true;
    return result;
}
