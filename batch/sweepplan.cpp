/*
 * Turns a sweep into a plan and a plan into runs. A TOML sweep file is parsed by Python's tomllib
 * in the embedded interpreter and handed back as JSON. That JSON goes through the same checks as a
 * saved plan, in setFrom. From the plan come the run count, each run's parameters, a
 * SingleRun::Request, a run's folder name and a digest of everything that defines a run. Python.h
 * comes first because Python requires it to precede the standard headers.
 */
#include <Python.h>

#include "batch/sweepplan.h"

#include "model/routingrule.h"

#include <QCryptographicHash>
#include <QFile>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "model/numbertext.h"
#include "simulation/guithreadpython.h"
#include "simulation/pyref.h"

namespace {

// Reads a TOML file with Python's own reader and hands it over as JSON, the parameters as
// a list of [name, values] pairs so that their order survives. Returns (json, None) or
// (None, reason).
const char tomlReader[] = R"(
import json, tomllib

def read_sweep(path):
    try:
        with open(path, "rb") as f:
            document = tomllib.load(f)
    except OSError as error:
        return None, error.strerror or str(error)
    except tomllib.TOMLDecodeError as error:
        return None, str(error)
    parameters = document.pop("parameters", {})
    if not isinstance(parameters, dict):
        return None, "parameters must be a table of NAME = [VALUES]"
    document["parameters"] = [[name, values if isinstance(values, list) else [values]]
                              for name, values in parameters.items()]
    return json.dumps(document, default=str), None
)";

// Gives an empty QString for a null object or one that is not a Python str.
QString pythonText(PyObject *object)
{
    const char *text = object && PyUnicode_Check(object) ? PyUnicode_AsUTF8(object) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

// Runs the reader in the embedded interpreter: the JSON, or an empty array and the reason.
QByteArray readToml(const QString &path, QString *reason)
{
    // The guard is held for the whole function, so every Python call below happens within its
    // lifetime.
    GuiThreadPython python;
    // A fresh dictionary serves as the reader's globals and locals, with the builtins set in
    // explicitly, so the reader defines read_sweep there and nowhere else.
    const PyRef globals(PyDict_New());
    if (!globals || PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()) < 0
        || !PyRef(PyRun_String(tomlReader, Py_file_input, globals.get(), globals.get()))) {
        // Clears the pending Python exception so it does not reach later interpreter calls.
        PyErr_Clear();
        *reason = SweepPlan::tr("Python's TOML reader is not available");
        return QByteArray();
    }
    // The reference is borrowed from globals, which keeps the function alive until this function
    // returns.
    PyObject *reader = PyDict_GetItemString(globals.get(), "read_sweep"); // borrowed
    const QByteArray encoded = path.toUtf8();
    const PyRef result(PyObject_CallFunction(reader, "s", encoded.constData()));
    // A call that raised returns null; anything other than a 2-tuple is treated as the same
    // failure.
    if (!result || !PyTuple_Check(result.get()) || PyTuple_Size(result.get()) != 2) {
        PyErr_Clear();
        *reason = SweepPlan::tr("Python's TOML reader failed");
        return QByteArray();
    }
    PyObject *json = PyTuple_GetItem(result.get(), 0);
    // This is the (None, reason) case, for example a file that cannot be opened or a TOML syntax
    // error.
    if (json == Py_None) {
        *reason = pythonText(PyTuple_GetItem(result.get(), 1));
        return QByteArray();
    }
    // An empty result is how the caller learns that reading failed.
    return pythonText(json).toUtf8();
}

// TOML numbers arrive as JSON doubles and are written through numberText. Booleans, arrays, tables
// and nulls are refused.
bool valueText(const QJsonValue &value, QString *text)
{
    if (value.isDouble())
        *text = numberText(value.toDouble());
    else if (value.isString())
        *text = value.toString();
    else
        return false;
    return true;
}

} // namespace

// baseDir is set to the sweep file's absolute folder before parsing, so relative file names
// resolve there. On failure *plan is left untouched, and the reason comes from readToml or
// setFrom.
bool SweepPlan::readSweepFile(const QString &path, SweepPlan *plan, QString *error)
{
    QString reason;
    const QByteArray json = readToml(path, &reason);
    SweepPlan read;
    read.baseDir = QFileInfo(path).absolutePath();
    if (json.isEmpty() || !read.setFrom(json, &reason)) {
        *error = tr("The sweep %1 cannot be used: %2.").arg(path, reason);
        return false;
    }
    *plan = read;
    return true;
}

// Runs in two passes. First every key is validated: the only ones allowed are network, template,
// deployment, baseDir, routing and parameters, and the file names must be strings. Then the values
// are copied.
bool SweepPlan::setFrom(const QByteArray &json, QString *error)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("parameters"))
            continue;
        if (key == QLatin1String("routing")) {
            // The parsed rule only proves the text is valid; the text itself is what gets stored,
            // below.
            RoutingRule::Rule rule;
            if (!RoutingRule::fromCommandLine(it.value().toString(), &rule)) {
                *error = tr("routing must be \"shortest\" or \"first-found\"");
                return false;
            }
            continue;
        }
        // baseDir is accepted because toJson writes it into saved plans.
        const bool known = key == QLatin1String("network") || key == QLatin1String("template")
            || key == QLatin1String("deployment") || key == QLatin1String("baseDir");
        if (!known) {
            *error = tr("unknown setting '%1' (known: network, template, deployment, routing and the table "
                        "parameters)")
                         .arg(key);
            return false;
        }
        if (!it.value().isString()) {
            *error = tr("%1 must be the name of a file, in quotes").arg(key);
            return false;
        }
    }
    // The field is replaced only when the JSON carries it, so a sweep file keeps the folder
    // readSweepFile set.
    if (object.contains(QLatin1String("baseDir")))
        baseDir = object.value(QLatin1String("baseDir")).toString();
    network = object.value(QLatin1String("network")).toString();
    script = object.value(QLatin1String("template")).toString();
    deployment = object.value(QLatin1String("deployment")).toString();
    routing = object.value(QLatin1String("routing")).toString();

    parameters.clear();
    // Each entry is a [name, values] pair, the shape produced by both the TOML reader and toJson.
    for (const QJsonValue &entry : object.value(QLatin1String("parameters")).toArray()) {
        Parameter parameter;
        parameter.name = entry.toArray().at(0).toString();
        const QJsonArray values = entry.toArray().at(1).toArray();
        if (values.isEmpty()) {
            *error = tr("the parameter %1 has no values").arg(parameter.name);
            return false;
        }
        for (const QJsonValue &value : values) {
            QString text;
            // An empty string value is refused here just like a boolean.
            if (!valueText(value, &text) || text.isEmpty()) {
                *error = tr("the values of %1 must be numbers or texts that are not empty").arg(parameter.name);
                return false;
            }
            parameter.values << text;
        }
        const bool file = parameter.name == QLatin1String("network") || parameter.name == QLatin1String("deployment");
        PropertyOverride override;
        // The name is checked by parsing it with a placeholder value; for example, "Alpha.power"
        // is parsed as "Alpha.power=x".
        if (!file && !PropertyOverride::parse(parameter.name + QLatin1String("=x"), &override, error)) {
            *error = tr("the parameter %1 is neither network, deployment nor COMPONENT.PROPERTY").arg(parameter.name);
            return false;
        }
        parameters << parameter;
    }
    bool networkSwept = false;
    for (const Parameter &parameter : std::as_const(parameters))
        networkSwept = networkSwept || parameter.name == QLatin1String("network");
    // The network may instead come from a parameter named network, but a template is always
    // required.
    if (network.isEmpty() && !networkSwept) {
        *error = tr("it names no network (network = \"FILE.net\")");
        return false;
    }
    if (script.isEmpty()) {
        *error = tr("it names no template (template = \"FILE.py\")");
        return false;
    }
    return true;
}

// Writes the shape setFrom reads back. baseDir is always written, so a loaded plan resolves files
// against the sweep file's folder. deployment and routing are written only when set.
QByteArray SweepPlan::toJson() const
{
    QJsonArray list;
    for (const Parameter &parameter : parameters)
        list.append(QJsonArray{parameter.name, QJsonArray::fromStringList(parameter.values)});
    QJsonObject object{{QStringLiteral("baseDir"), baseDir},
                       {QStringLiteral("network"), network},
                       {QStringLiteral("template"), script},
                       {QStringLiteral("parameters"), list}};
    if (!deployment.isEmpty())
        object.insert(QStringLiteral("deployment"), deployment);
    if (!routing.isEmpty())
        object.insert(QStringLiteral("routing"), routing);
    return QJsonDocument(object).toJson();
}

bool SweepPlan::save(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a run never
    // reads a half-written plan.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toJson()) < 0 || !file.commit()) {
        *error = tr("Cannot write %1: %2.").arg(path, file.errorString());
        return false;
    }
    return true;
}

// *plan changes only when the file parses and passes every check.
bool SweepPlan::load(const QString &path, SweepPlan *plan, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("Cannot read the sweep plan %1: %2.").arg(path, file.errorString());
        return false;
    }
    SweepPlan read;
    QString reason;
    if (!read.setFrom(file.readAll(), &reason)) {
        *error = tr("The sweep plan %1 cannot be used: %2.").arg(path, reason);
        return false;
    }
    *plan = read;
    return true;
}

// The product of the value counts: 3 and 2 values give 6 runs, and no parameters give 1 run.
int SweepPlan::runCount() const
{
    int count = 1;
    for (const Parameter &parameter : parameters)
        count *= int(parameter.values.size());
    return count;
}

// Expects run in 0..runCount()-1. With sizes 3 and 2, run 4 gives 4 % 2 = 0 for the second
// parameter, then 2 % 3 = 2 for the first, so it takes the third value of the first and the first
// value of the second.
QList<QPair<QString, QString>> SweepPlan::parametersOf(int run) const
{
    QList<QPair<QString, QString>> result;
    // Mixed radix, the last parameter the fastest digit.
    for (auto it = parameters.crbegin(); it != parameters.crend(); ++it) {
        const int size = int(it->values.size());
        result.prepend({it->name, it->values.at(run % size)});
        run /= size;
    }
    return result;
}

// An empty name stays empty, so a sweep without a deployment gives a request without one. An
// absolute path comes back unchanged.
QString SweepPlan::resolved(const QString &path) const
{
    return path.isEmpty() ? QString() : QDir(baseDir).absoluteFilePath(path);
}

// The sweep's own files come first, and network or deployment parameters then replace them.
SingleRun::Request SweepPlan::requestOf(int run, const QString &outDir) const
{
    SingleRun::Request request;
    request.network = resolved(network);
    request.script = resolved(script);
    request.deployment = resolved(deployment);
    request.routing = routing;
    for (const QPair<QString, QString> &parameter : parametersOf(run)) {
        if (parameter.first == QLatin1String("network")) {
            request.network = resolved(parameter.second);
        } else if (parameter.first == QLatin1String("deployment")) {
            request.deployment = resolved(parameter.second);
        } else {
            PropertyOverride override;
            QString unused;
            // Parse errors are not checked here because setFrom already accepted this name.
            PropertyOverride::parse(parameter.first + QLatin1Char('=') + parameter.second, &override, &unused);
            request.overrides << override;
        }
    }
    request.outDir = outDir;
    request.quiet = true;
    return request;
}

QString SweepPlan::runFolderName(int run, int runCount)
{
    // Example: run 0 of 6 gives run-001, and run 41 of 1500 gives width 4 and run-0042.
    const int width = qMax(3, int(QString::number(runCount).size()));
    return QStringLiteral("run-%1").arg(run + 1, width, 10, QLatin1Char('0'));
}

// outDir is left empty because the output folder is not part of a run's definition.
QString SweepPlan::definitionOf(int run) const
{
    QCryptographicHash digest(QCryptographicHash::Sha256);
    const auto add = [&digest](const QString &label, const QByteArray &value) {
        // Each item is framed with its label and byte length, so adjacent items cannot be confused
        // by moving bytes between them.
        digest.addData(label.toUtf8() + ' ' + QByteArray::number(value.size()) + '\n');
        digest.addData(value);
        digest.addData("\n");
    };
    add(QStringLiteral("tarvello"), QByteArrayLiteral(TARVELLO_VERSION));
    add(QStringLiteral("routing"), routing.toUtf8());
    const SingleRun::Request request = requestOf(run, QString());
    for (const PropertyOverride &override : request.overrides)
        add(QStringLiteral("set"), override.text().toUtf8());
    const QPair<QString, QString> files[] = {{QStringLiteral("network"), request.network},
                                             {QStringLiteral("template"), request.script},
                                             {QStringLiteral("deployment"), request.deployment}};
    for (const auto &[label, path] : files) {
        if (path.isEmpty())
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash contents(QCryptographicHash::Sha256);
            contents.addData(&file);
            // Both the path and the SHA-256 of the contents enter the digest, so pointing at
            // another file, or editing it, changes the definition.
            add(label + QLatin1Char(' ') + path, contents.result());
        } else {
            // An unreadable file still contributes a marker, so a run's definition changes when
            // the file later appears.
            add(label + QLatin1Char(' ') + path, QByteArrayLiteral("(missing)"));
        }
    }
    // Returns 64 hexadecimal characters.
    return QString::fromLatin1(digest.result().toHex());
}
