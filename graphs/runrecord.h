#pragma once

#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <map>

class QIODevice;

// What a run did, event by event, kept compactly for the views that look at a run after it
// (or while it goes): executions and transfers as intervals of simulated time, the rest as
// instants. The record is bounded: past its capacity the oldest detailed events are dropped
// and only counted, and the record says so; the statistics keep counting every event.
// Names (hosts, actors, texts) are stored once each and referred to by number.
class RunRecord
{
public:
    enum Kind : quint8 {
        Execution,     // an interval on its host; amount: flops, when known
        Transfer,      // an interval from host to peer; amount: bytes, when known
        ActorCreate,   // host: where the actor runs, peer: the host that created it
        ActorStart,
        ActorTerminate,
        ActorSuspend,
        ActorResume,
        Output,        // a line the script printed; host and actor unknown
        ErrorOutput,   // an error line
        Message,       // a message written on a component (host: the component)
        RedLevel,      // a red level set on a component; amount: the level
    };

    // Finish codes of an execution.
    enum Code : qint8 { Running = -1, Done = 0 };

    struct Event
    {
        double start = 0;
        double end = qQNaN();    // NaN: an instant, or an interval whose end is not known yet
        double amount = qQNaN(); // bytes, flops or red level; NaN when not known
        qint32 host = -1;        // names by number (see name()); -1 when there is none
        qint32 actor = -1;
        qint32 peer = -1;
        qint32 text = -1;
        qint32 actorId = -1;
        Kind kind = Output;
        qint8 code = Done;
    };

    struct HostStatistics
    {
        double busyTime = 0;      // simulated time with at least one execution running
        double bytesSent = 0;     // over the transfers whose size is known
        double bytesReceived = 0;
        int executions = 0;
        int transfersSent = 0;
        int transfersReceived = 0;
        int transfersOfUnknownSize = 0; // sent ones
    };

    static constexpr qint64 DefaultCapacity = 2'000'000;

    explicit RunRecord(qint64 capacity = DefaultCapacity);

    // Makes these names hosts of the record, in this order, before any event names them:
    // a transfer shows on its receiver's row only when the receiver is a known host.
    void addHosts(const QStringList &hostNames);

    // Feeding the record, one trace event at a time, in the order of simulated time.
    // A task put: who sends from which host, to which mailbox (when its name is a host's,
    // that host is the receiver), the task's text; size in bytes when it is known.
    qint64 addTaskPut(const QString &host, const QString &destination, const QString &task,
                      double time, double size = qQNaN());
    // The end of a transfer: the oldest open transfer to that destination with that text.
    // False when there is none.
    bool addTransferEnd(const QString &destination, const QString &task, double time);
    // An execution begins and ends; the finish matches the start of the same actor on the
    // same host with the same text. Flops not given are read from a text "<number> flops".
    qint64 addExecutionStart(const QString &host, const QString &actor, int actorId,
                             const QString &task, double time, double flops = qQNaN());
    void addExecutionFinish(const QString &host, const QString &actor, int actorId,
                            const QString &task, double time, int code = Done);
    // Actor creation (peer: the creating host), start, termination, suspension, resumption.
    qint64 addActorEvent(Kind kind, const QString &host, const QString &actor, int actorId,
                         double time, const QString &peer = QString());
    qint64 addOutput(const QString &line, double time, bool error = false);
    qint64 addMessage(const QString &component, const QString &text, double time);
    qint64 addRedLevel(const QString &component, int level, double time);
    // The run ended at that time: executions still open end there with the code Running.
    void finish(double time);
    // Forgets everything, as before the first event.
    void clear();

    // Events kept in detail: ids from firstId() to endId() - 1.
    qint64 firstId() const { return dropped; }
    qint64 endId() const { return dropped + qint64(events.size()); }
    const Event &event(qint64 id) const { return events[size_t(id - dropped)]; }
    QString name(qint32 number) const { return number < 0 ? QString() : names.at(number); }
    // The number of a name, or -1 when the record has never seen it.
    qint32 nameNumber(const QString &text) const { return numbers.value(text, -1); }

    // Events no longer kept in detail, and the time up to which they reach.
    qint64 summarisedCount() const { return dropped; }
    double summarisedUntil() const { return droppedUntil; }
    qint64 totalCount() const { return dropped + qint64(events.size()); }
    qint64 capacity() const { return limit; }

    // The latest simulated time the record has seen, and whether the run has ended.
    double lastTime() const { return latest; }
    bool isFinished() const { return finished; }

    // The executions and transfers on a host's row (transfers count for the sender and the
    // receiver) that overlap the window t0..t1, in order of their start. An execution still
    // running lasts until lastTime(); a transfer whose end is not known is an instant at its
    // start.
    QVector<qint64> intervals(const QString &host, double t0, double t1) const;
    // The end used to draw an interval (see intervals()).
    double shownEnd(const Event &e) const;

    // Statistics over every event, also those no longer kept in detail.
    QStringList hosts() const; // in the order the record first saw them
    HostStatistics statistics(const QString &host) const;
    // Busy time over the time the run lasted so far (0 before any time has passed).
    double busyFraction(const QString &host) const;
    qint64 countOf(Kind kind) const { return kindCounts[kind]; }

    // One row per event kept in detail: kind, host, actor, start, end, peer, size, flops,
    // text. False when a write failed.
    bool writeCsv(QIODevice *device) const;
    // One row per host: host, busy time, busy fraction, executions, bytes sent, bytes
    // received, transfers sent, transfers received; then a row "total". False on failure.
    bool writeStatisticsCsv(QIODevice *device) const;

    static QString kindName(Kind kind);

private:
    struct HostEntry
    {
        HostStatistics stats;
        std::deque<qint64> row;   // executions and transfers of the row, by id
        double longest = 0;       // longest finished interval of the row
        std::map<qint64, double> open; // intervals of the row without an end: id to start
        std::map<double, double> busy; // disjoint execution intervals, start to end
    };

    qint32 intern(const QString &text);
    qint32 keep(const QString &text);
    HostEntry &hostEntry(qint32 host);
    qint64 append(const Event &e);
    void dropOldest();
    void addBusy(HostEntry &entry, double start, double end);
    void closeInterval(qint64 id, double end);
    void seeTime(double time);

    qint64 limit;
    std::deque<Event> events;
    qint64 dropped = 0;
    double droppedUntil = 0;
    QStringList names;
    QHash<QString, qint32> numbers;
    std::map<qint32, HostEntry> hostEntries; // by the host's name number
    QVector<qint32> hostOrder;
    // Intervals still without an end, also those whose detail has been dropped.
    struct Open
    {
        qint64 id;
        double start;
    };
    // Executions by host, actor id and text; transfers by destination and text.
    QHash<QString, QVector<Open>> openExecutions;
    QHash<QString, QVector<Open>> openTransfers;
    qint64 kindCounts[RedLevel + 1] = {};
    double latest = 0;
    bool finished = false;
};
