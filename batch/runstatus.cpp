/*
 * Turns a RunStatus into a JSON object and back, and keeps it in a file. toJson and fromJson share
 * one table of state names indexed by the State enum: a state is written as its name and read back
 * by searching that table. save writes the JSON through QSaveFile. load reads the whole file and
 * hands it to fromJson, putting the path in front of the reason it gives.
 */
#include "batch/runstatus.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Indexed by RunStatus::State, so the names must keep the enum's order, one for each value from
// Succeeded to NotFinished; stateName and fromJson both rely on that position.
const char *const stateNames[] = {"succeeded", "failed", "refused", "lost", "outdated", "not finished"};

} // namespace

QString RunStatus::stateName(State state)
{
    // The state must be one of the enum's values, since it is used directly as the index.
    return QLatin1String(stateNames[state]);
}

QByteArray RunStatus::toJson() const
{
    // Each parameter becomes a two-element array [name, value]; a list of pairs keeps the sweep's
    // order, which a JSON object would not.
    QJsonArray parameterList;
    for (const QPair<QString, QString> &parameter : parameters)
        parameterList.append(QJsonArray{parameter.first, parameter.second});
    QJsonObject object{
        {QStringLiteral("run"), run},
        {QStringLiteral("parameters"), parameterList},
        {QStringLiteral("state"), stateName(state)},
        {QStringLiteral("exitCode"), exitCode},
        {QStringLiteral("wallTime"), wallTime},
        {QStringLiteral("message"), message},
    };
    // A run on its own has no definition, so the key is left out rather than written empty.
    if (!definition.isEmpty())
        object.insert(QStringLiteral("definition"), definition);
    // JSON has no NaN: an unknown simulated time is left out.
    if (!std::isnan(simulatedTime))
        object.insert(QStringLiteral("simulatedTime"), simulatedTime);
    return QJsonDocument(object).toJson();
}

bool RunStatus::fromJson(const QByteArray &json, RunStatus *status, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // A parse error gives Qt's own reason; valid JSON that is an array or a scalar gets a reason
    // of its own.
    if (!document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                              : tr("the text is not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    const QString stateText = object.value(QLatin1String("state")).toString();
    // Linear search of the names: state stops at the first match, or at NotFinished + 1 when none
    // matches. A missing state field reads as empty text and matches nothing. Example: "lost"
    // stops at 3.
    int state = 0;
    while (state <= NotFinished && stateText != QLatin1String(stateNames[state]))
        ++state;
    if (state > NotFinished) {
        *error = tr("unknown state '%1'").arg(stateText);
        return false;
    }
    // The fields go into a fresh status that is copied out only at the end.
    RunStatus read;
    // A missing or non-numeric field falls back to the class defaults: run and exitCode to -1,
    // simulatedTime to NaN, wallTime to 0.
    read.run = object.value(QLatin1String("run")).toInt(-1);
    for (const QJsonValue &value : object.value(QLatin1String("parameters")).toArray()) {
        const QJsonArray pair = value.toArray();
        // An element that is not a pair gives empty strings for what it lacks.
        read.parameters.append({pair.at(0).toString(), pair.at(1).toString()});
    }
    read.state = State(state);
    read.definition = object.value(QLatin1String("definition")).toString();
    read.exitCode = object.value(QLatin1String("exitCode")).toInt(-1);
    read.simulatedTime = object.value(QLatin1String("simulatedTime")).toDouble(std::nan(""));
    read.wallTime = object.value(QLatin1String("wallTime")).toDouble();
    read.message = object.value(QLatin1String("message")).toString();
    *status = read;
    return true;
}

bool RunStatus::save(const QString &path, QString *error) const
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed write
    // leaves any earlier status as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson()) < 0 || !file.commit()) {
        *error = tr("Cannot write %1: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool RunStatus::load(const QString &path, RunStatus *status, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read %1: %2.").arg(path, file.errorString());
        return false;
    }
    QString reason;
    if (!fromJson(file.readAll(), status, &reason)) {
        *error = tr("%1 is not a run status: %2.").arg(path, reason);
        return false;
    }
    return true;
}
