/*
 * Keeps a bounded log of simulation events for run views and exports. Names are interned into one
 * list, and events refer to them by number. An event's id counts from the first event ever added,
 * and dropped offsets ids into the events container, whose front is dropped in batches. For each
 * host the record keeps a row of interval ids in start order, a map of open executions by id, busy
 * intervals merged into a union, and statistics. Start calls record an interval and remember it
 * under a key built from name numbers; end calls find it by that key and close it; finish closes
 * what is left.
 */
#include "graphs/runrecord.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "graphs/csvwriter.h"

namespace {

// When the record is full, this share of its capacity is dropped at once, so that a long
// run does not pay for a drop at every event.
constexpr double DropShare = 0.1;

// Joins up to three numbers into one key; an unused part is -1, so key(5, 2) gives "5/2/-1".
QString key(qint32 a, qint32 b, qint32 c = -1)
{
    return QStringLiteral("%1/%2/%3").arg(a).arg(b).arg(c);
}

bool isInterval(RunRecord::Kind kind)
{
    return kind == RunRecord::Execution || kind == RunRecord::Transfer;
}

double flopsOfText(const QString &text)
{
    // Only a whole text such as " 2.5e9 flops " matches; a number that does not parse, or no
    // match, gives NaN, an unknown amount.
    static const QRegularExpression pattern(QStringLiteral("^\\s*([-+0-9.eE]+)\\s+flops\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return qQNaN();
    bool ok = false;
    const double value = match.captured(1).toDouble(&ok);
    return ok ? value : qQNaN();
}

} // namespace

// A capacity below one is raised to one, so there is always room after a drop.
RunRecord::RunRecord(qint64 capacity)
    : limit(std::max<qint64>(capacity, 1))
{
}

qint32 RunRecord::intern(const QString &text)
{
    // A null string gets -1, the number of no name, and is never stored; an empty but non-null
    // string is interned like any other.
    if (text.isNull())
        return -1;
    auto found = numbers.constFind(text);
    if (found != numbers.constEnd())
        return found.value();
    // Numbers follow the order of first use, so names.at(number) gives the text back.
    const qint32 number = qint32(names.size());
    names.append(text);
    numbers.insert(text, number);
    return number;
}

// Printed lines are seldom alike, and a run may print millions: each is kept as it is, without
// the look-up that names share, whose table would otherwise grow by a line at a time.
qint32 RunRecord::keep(const QString &text)
{
    names.append(text);
    return qint32(names.size() - 1);
}

RunRecord::HostEntry &RunRecord::hostEntry(qint32 host)
{
    auto found = hostEntries.find(host);
    if (found == hostEntries.end()) {
        // Each host enters hostOrder once, when its entry is created; this fixes the order of
        // hosts() and of the statistics export.
        hostOrder.append(host);
        found = hostEntries.emplace(host, HostEntry()).first;
    }
    return found->second;
}

void RunRecord::seeTime(double time)
{
    // NaN and infinite times are ignored, so latest only grows, and only through finite times.
    if (std::isfinite(time))
        latest = std::max(latest, time);
}

qint64 RunRecord::append(const Event &e)
{
    // The drop comes before the push, so the record never holds more than limit events.
    if (qint64(events.size()) >= limit)
        dropOldest();
    seeTime(e.start);
    ++kindCounts[e.kind];
    events.push_back(e);
    const qint64 id = endId() - 1;
    if (isInterval(e.kind)) {
        HostEntry &sender = hostEntry(e.host);
        // intervals() binary-searches rows by start time, so events are expected to be appended in
        // order of their start.
        sender.row.push_back(id);
        // Only executions reach past their start while they have no end.
        if (e.kind == Execution)
            sender.open.emplace(id, e.start);
        // A transfer shows on the receiver's row too, when its peer is a host.
        if (e.kind == Transfer && e.peer >= 0 && e.peer != e.host && hostEntries.count(e.peer))
            hostEntries.at(e.peer).row.push_back(id);
    }
    return id;
}

void RunRecord::dropOldest()
{
    // Example: a limit of 1000 drops 100 events at once, and a limit below 10 still drops one.
    const qint64 count = std::max<qint64>(1, qint64(limit * DropShare));
    // Never more than the events held, so newFirst cannot pass the last event.
    const qint64 newFirst = dropped + std::min<qint64>(count, qint64(events.size()));
    for (qint64 id = dropped; id < newFirst; ++id)
        droppedUntil = std::max(droppedUntil, event(id).start);
    events.erase(events.begin(), events.begin() + (newFirst - dropped));
    dropped = newFirst;
    for (auto &[host, entry] : hostEntries) {
        while (!entry.row.empty() && entry.row.front() < newFirst)
            entry.row.pop_front();
        // open is keyed by id, so every id below newFirst goes with one range erase.
        entry.open.erase(entry.open.begin(), entry.open.lower_bound(newFirst));
    }
}

void RunRecord::addHosts(const QStringList &hostNames)
{
    for (const QString &host : hostNames)
        hostEntry(intern(host));
}

qint64 RunRecord::addTaskPut(const QString &host, const QString &destination,
                             const QString &task, double time, double size)
{
    Event e;
    e.kind = Transfer;
    e.start = time;
    e.amount = size;
    // The destination is interned but gets no entry here, so it only has statistics and a row if
    // an entry for it already exists.
    e.host = intern(host);
    e.peer = intern(destination);
    e.text = intern(task);
    e.code = Running;
    HostEntry &sender = hostEntry(e.host);
    ++sender.stats.transfersSent;
    // A transfer of unknown size is counted, but adds nothing to the byte totals.
    if (std::isnan(size)) {
        ++sender.stats.transfersOfUnknownSize;
    } else {
        sender.stats.bytesSent += size;
    }
    if (hostEntries.count(e.peer)) {
        HostEntry &receiver = hostEntries.at(e.peer);
        ++receiver.stats.transfersReceived;
        if (!std::isnan(size))
            receiver.stats.bytesReceived += size;
    }
    const qint64 id = append(e);
    // Transfers wait for their end under destination and task; several with the same key end in
    // the order they were put.
    openTransfers[key(e.peer, e.text)].append({id, time});
    return id;
}

bool RunRecord::addTransferEnd(const QString &destination, const QString &task, double time)
{
    // An end that matches no open transfer returns false and is recorded nowhere.
    auto found = openTransfers.find(key(nameNumber(destination), nameNumber(task)));
    if (found == openTransfers.end() || found->isEmpty())
        return false;
    const Open open = found->takeFirst();
    if (found->isEmpty())
        openTransfers.erase(found);
    seeTime(time);
    closeInterval(open.id, time);
    return true;
}

qint64 RunRecord::addExecutionStart(const QString &host, const QString &actor, int actorId,
                                    const QString &task, double time, double flops)
{
    Event e;
    e.kind = Execution;
    e.start = time;
    // Without a flops value the amount is read from the task text: "1e9 flops" gives 1e9.
    e.amount = std::isnan(flops) ? flopsOfText(task) : flops;
    e.host = intern(host);
    e.actor = intern(actor);
    e.actorId = actorId;
    e.text = intern(task);
    e.code = Running;
    hostEntry(e.host);
    const qint64 id = append(e);
    // Executions wait under host, actor id and task, so a finish must name all three as its start
    // did.
    openExecutions[key(e.host, actorId, e.text)].append({id, time});
    return id;
}

void RunRecord::addExecutionFinish(const QString &host, const QString &actor, int actorId,
                                   const QString &task, double time, int code)
{
    const qint32 hostNumber = intern(host);
    HostEntry &entry = hostEntry(hostNumber);
    // A finish counts as an execution on its host whether or not its start was seen.
    ++entry.stats.executions;
    seeTime(time);
    auto found = openExecutions.find(key(hostNumber, actorId, nameNumber(task)));
    if (found == openExecutions.end() || found->isEmpty()) {
        // A finish without its start: an execution of no known length, shown at its end.
        Event e;
        e.kind = Execution;
        // Start equals end, so the event has zero length and shows at its finish time.
        e.start = e.end = time;
        e.amount = flopsOfText(task);
        e.host = hostNumber;
        e.actor = intern(actor);
        e.actorId = actorId;
        e.text = intern(task);
        e.code = qint8(code);
        const qint64 id = append(e);
        closeInterval(id, time);
        return;
    }
    // An actor runs one blocking execution at a time; the latest one it started ends first.
    const Open open = found->takeLast();
    if (found->isEmpty())
        openExecutions.erase(found);
    // Busy time is added even when the start event was dropped, since the open entry kept its
    // start time.
    addBusy(entry, open.start, time);
    // The finish code can only be stored while the event is still held.
    if (open.id >= firstId())
        events[size_t(open.id - dropped)].code = qint8(code);
    closeInterval(open.id, time);
}

void RunRecord::closeInterval(qint64 id, double end)
{
    // A dropped interval is gone, and its end is not recorded.
    if (id < firstId())
        return;
    Event &e = events[size_t(id - dropped)];
    // An end earlier than the start is clamped, so every interval has a length of zero or more.
    e.end = std::max(end, e.start);
    // The sender's entry and, for a transfer, the receiver's entry drop the id from open and may
    // raise longest, which bounds how far back intervals() must look; an execution's peer of -1
    // has no entry.
    for (qint32 host : {e.host, e.peer}) {
        auto found = hostEntries.find(host);
        if (found == hostEntries.end())
            continue;
        found->second.open.erase(id);
        found->second.longest = std::max(found->second.longest, e.end - e.start);
    }
}

void RunRecord::addBusy(HostEntry &entry, double start, double end)
{
    // Empty, reversed or NaN intervals add nothing; the negated comparison also catches NaN.
    if (!(end > start))
        return;
    // Merge with every stored interval that touches this one; busy time counts the union.
    auto it = entry.busy.upper_bound(start);
    // An interval that starts earlier but reaches start is merged too. Example: with [0,5] stored,
    // adding [3,8] removes [0,5] and stores [0,8], so busy time goes 5 - 5 + 8 = 8.
    if (it != entry.busy.begin() && std::prev(it)->second >= start)
        --it;
    while (it != entry.busy.end() && it->first <= end) {
        start = std::min(start, it->first);
        end = std::max(end, it->second);
        entry.stats.busyTime -= it->second - it->first;
        it = entry.busy.erase(it);
    }
    entry.busy.emplace(start, end);
    entry.stats.busyTime += end - start;
}

qint64 RunRecord::addActorEvent(Kind kind, const QString &host, const QString &actor,
                                int actorId, double time, const QString &peer)
{
    Event e;
    e.kind = kind;
    e.start = time;
    e.host = intern(host);
    e.actor = intern(actor);
    e.actorId = actorId;
    e.peer = intern(peer);
    hostEntry(e.host);
    return append(e);
}

qint64 RunRecord::addOutput(const QString &line, double time, bool error)
{
    Event e;
    e.kind = error ? ErrorOutput : Output;
    e.start = time;
    e.text = keep(line);
    return append(e);
}

qint64 RunRecord::addMessage(const QString &component, const QString &text, double time)
{
    Event e;
    e.kind = Message;
    e.start = time;
    e.host = intern(component);
    e.text = intern(text);
    return append(e);
}

qint64 RunRecord::addRedLevel(const QString &component, int level, double time)
{
    Event e;
    e.kind = RedLevel;
    e.start = time;
    e.host = intern(component);
    e.amount = level;
    return append(e);
}

void RunRecord::finish(double time)
{
    seeTime(time);
    for (auto it = openExecutions.begin(); it != openExecutions.end(); ++it) {
        for (const Open &open : std::as_const(it.value())) {
            if (open.id >= firstId()) {
                const Event &e = event(open.id);
                // An execution still running at the end counts as busy up to latest; its host's
                // entry exists since append created it.
                addBusy(hostEntries.at(e.host), open.start, latest);
            }
            closeInterval(open.id, latest);
        }
    }
    openExecutions.clear();
    finished = true;
}

// Resetting to a new record keeps only the capacity; everything else, the finished flag included,
// starts over.
void RunRecord::clear()
{
    *this = RunRecord(limit);
}

double RunRecord::shownEnd(const Event &e) const
{
    if (!std::isnan(e.end))
        return e.end;
    // While the run goes on, a running execution reaches the latest time seen; after finish, and
    // for other kinds, an event without an end ends at its start.
    if (e.kind == Execution && !finished)
        return std::max(latest, e.start);
    return e.start;
}

QVector<qint64> RunRecord::intervals(const QString &host, double t0, double t1) const
{
    QVector<qint64> found;
    auto entryIt = hostEntries.find(nameNumber(host));
    if (entryIt == hostEntries.end())
        return found;
    const HostEntry &entry = entryIt->second;
    // Rows hold ids in order of their start. Nothing that starts after t1 overlaps; of what
    // starts before t0 - longest only intervals still without an end can reach t0.
    auto after = std::upper_bound(entry.row.begin(), entry.row.end(), t1,
                                  [this](double t, qint64 id) { return t < event(id).start; });
    // Example: with t0 = 10 and longest = 3, closed intervals starting before 7 cannot reach 10,
    // so the row scan begins at 7.
    const double earliest = t0 - entry.longest;
    auto first = std::lower_bound(entry.row.begin(), after, earliest,
                                  [this](qint64 id, double t) { return event(id).start < t; });
    for (auto it = first; it != after; ++it) {
        if (shownEnd(event(*it)) >= t0)
            found.append(*it);
    }
    for (const auto &[id, start] : entry.open) {
        // Open intervals from earliest on were already seen in the row scan; the early stop relies
        // on ids growing with start times.
        if (start >= earliest)
            break;
        if (shownEnd(event(id)) >= t0)
            found.append(id);
    }
    // The results of both scans are put into id order together.
    std::sort(found.begin(), found.end());
    return found;
}

QStringList RunRecord::hosts() const
{
    QStringList list;
    for (qint32 host : hostOrder)
        list << names.at(host);
    return list;
}

RunRecord::HostStatistics RunRecord::statistics(const QString &host) const
{
    auto found = hostEntries.find(nameNumber(host));
    return found == hostEntries.end() ? HostStatistics() : found->second.stats;
}

double RunRecord::busyFraction(const QString &host) const
{
    // Busy time divided by the latest time seen; 0 until some positive time has been seen.
    return latest > 0 ? statistics(host).busyTime / latest : 0;
}

QString RunRecord::kindName(Kind kind)
{
    static const char *const Names[] = {"execution", "transfer", "actor create", "actor start",
                                        "actor terminate", "actor suspend", "actor resume",
                                        "output", "error", "message", "red level"};
    // The array is indexed by the kind's value, so it lists the kinds in their declared order.
    return QString::fromLatin1(Names[kind]);
}

bool RunRecord::writeCsv(QIODevice *device) const
{
    CsvWriter csv(device);
    csv.writeRow({QStringLiteral("kind"), QStringLiteral("host"), QStringLiteral("actor"),
                  QStringLiteral("start"), QStringLiteral("end"), QStringLiteral("peer"),
                  QStringLiteral("size"), QStringLiteral("flops"), QStringLiteral("text")});
    for (const Event &e : events) {
        csv.field(kindName(e.kind)).field(name(e.host)).field(name(e.actor)).field(e.start);
        csv.field(e.end).field(name(e.peer));
        // For a transfer the amount is in bytes, for an execution in flops; the column that does
        // not apply is left empty through NaN.
        csv.field(e.kind == Transfer ? e.amount : qQNaN());
        csv.field(e.kind == Execution ? e.amount : qQNaN());
        // A red level stores its level as amount and has no text, so the number goes in the text
        // column.
        csv.field(e.kind == RedLevel ? CsvWriter::numberText(e.amount) : name(e.text));
        csv.endRow();
    }
    return csv.ok();
}

bool RunRecord::writeStatisticsCsv(QIODevice *device) const
{
    CsvWriter csv(device);
    csv.writeRow({QStringLiteral("host"), QStringLiteral("busy time"),
                  QStringLiteral("busy fraction"), QStringLiteral("executions"),
                  QStringLiteral("bytes sent"), QStringLiteral("bytes received"),
                  QStringLiteral("transfers sent"), QStringLiteral("transfers received")});
    HostStatistics total;
    for (qint32 host : hostOrder) {
        const HostStatistics &s = hostEntries.at(host).stats;
        csv.field(names.at(host)).field(s.busyTime).field(busyFraction(names.at(host)));
        csv.field(s.executions).field(s.bytesSent).field(s.bytesReceived);
        csv.field(s.transfersSent).field(s.transfersReceived);
        csv.endRow();
        total.busyTime += s.busyTime;
        total.executions += s.executions;
        total.bytesSent += s.bytesSent;
        total.bytesReceived += s.bytesReceived;
        total.transfersSent += s.transfersSent;
        total.transfersReceived += s.transfersReceived;
    }
    // Busy fractions do not add up over hosts, so the total row leaves that column empty.
    csv.field(QStringLiteral("total")).field(total.busyTime).field(qQNaN());
    csv.field(total.executions).field(total.bytesSent).field(total.bytesReceived);
    csv.field(total.transfersSent).field(total.transfersReceived);
    csv.endRow();
    return csv.ok();
}
