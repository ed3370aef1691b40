/*
 * Builds the About box and fills its Python and SimGrid rows from a child interpreter started
 * during construction. The constructor lays out the facts known at once, then starts the probe
 * process and a single-shot timer. Three paths end the probe: the process finishing goes to
 * showProbeResult, while a failed start or the timer running out go to showProbeFailure. The
 * shared finished flag lets only the first of them change the rows, and each path stops the timer.
 * The destructor kills a probe still running.
 */
#include "app/aboutdialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "model/windowtexts.h"

namespace {

// Prints the interpreter's version, then SimGrid's; a failed import shows as a second line
// starting with "!". SimGrid's start-up notice on standard error is not read.
const char probeScript[] = "import platform\n"
                           "print(platform.python_version())\n"
                           "try:\n"
                           "    import simgrid\n"
                           "    print(simgrid.simgrid_version)\n"
                           "except Exception as error:\n"
                           "    print('!' + type(error).__name__ + ': ' + str(error))\n";

// Makes a selectable, wrapping label with no parent; adding it to the form layout makes it a child
// of the dialog, which then owns it.
QLabel *valueLabel(const QString &objectName, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent, const QString &python, int timeoutMs)
    : QDialog(parent)
    , python(python)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(WindowTexts::tr("About Tarvello"));
    auto *layout = new QVBoxLayout(this);

    auto *icon = new QLabel;
    icon->setPixmap(QIcon(QStringLiteral(":/Netsmith/images/images/designer-icon-32.png")).pixmap(64, 64));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto *title = new QLabel(WindowTexts::tr("<h2>Tarvello %1</h2>").arg(QStringLiteral(TARVELLO_VERSION)));
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto *description = new QLabel(
        WindowTexts::tr("Design grid-computing networks and simulate applications on them with SimGrid."));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    layout->addWidget(description);
    layout->addSpacing(8);

    auto *facts = new QFormLayout;
    facts->addRow(WindowTexts::tr("Licence:"), valueLabel(QStringLiteral("licenceLabel"),
                                                          QStringLiteral(TARVELLO_LICENSE)));
    facts->addRow(WindowTexts::tr("Qt:"),
                  valueLabel(QStringLiteral("qtLabel"), WindowTexts::tr("%1 (built with %2)")
                                                             .arg(QString::fromLatin1(qVersion()),
                                                                  QStringLiteral(QT_VERSION_STR))));
    // The two probed rows are kept as members so the probe's handlers can replace their
    // placeholder text later.
    pythonVersion = valueLabel(QStringLiteral("pythonLabel"), WindowTexts::tr("looking..."));
    facts->addRow(WindowTexts::tr("Python:"), pythonVersion);
    simgridVersion = valueLabel(QStringLiteral("simgridLabel"), WindowTexts::tr("looking..."));
    facts->addRow(WindowTexts::tr("SimGrid:"), simgridVersion);
    layout->addLayout(facts);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    probeTimer.setSingleShot(true);
    // On time-out the child is killed and the failure reported; that report sets finished, so a
    // finished signal arriving after the kill is ignored by showProbeResult.
    connect(&probeTimer, &QTimer::timeout, this, [this] {
        probe.kill();
        showProbeFailure(WindowTexts::tr("%1 did not answer in time").arg(this->python));
    });
    connect(&probe, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is reported here; other process errors are left to the finished
        // signal or the time-out.
        if (error == QProcess::FailedToStart)
            showProbeFailure(WindowTexts::tr("%1 cannot be started: %2").arg(this->python, probe.errorString()));
    });
    connect(&probe, &QProcess::finished, this, &AboutDialog::showProbeResult);
    // Standard error goes to the null device so only the script's printed lines are read; -E makes
    // the interpreter ignore PYTHON* environment variables.
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(python, {QStringLiteral("-E"), QStringLiteral("-c"), QLatin1String(probeScript)});
    // timeoutMs bounds how long the rows can read "looking...".
    probeTimer.start(timeoutMs);
}

AboutDialog::~AboutDialog()
{
    // A dialog closed before the answer kills its probe and gives it up to one second to end
    // before the QProcess member is destroyed.
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished(1000);
    }
}

void AboutDialog::showProbeResult()
{
    if (finished)
        return;
    // Example: output "3.12.1" then "!ModuleNotFoundError: No module named 'simgrid'" gives
    // version "3.12.1" and the error line; value() yields an empty string for a missing line, so a
    // process that printed nothing reaches the empty-version branch.
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QString version = lines.value(0).trimmed();
    const QString simgrid = lines.value(1).trimmed();
    if (version.isEmpty()) {
        showProbeFailure(WindowTexts::tr("%1 gave no version").arg(python));
        return;
    }
    finished = true;
    probeTimer.stop();
    pythonVersion->setText(WindowTexts::tr("%1 (%2)").arg(version, python));
    // A line starting with "!" is the script's caught import error; mid(1) drops the "!" so the
    // row reads, for the example above, "not found (ModuleNotFoundError: ...)".
    if (simgrid.isEmpty() || simgrid.startsWith(QLatin1Char('!')))
        simgridVersion->setText(WindowTexts::tr("not found (%1); install python3-simgrid").arg(simgrid.mid(1)));
    else
        simgridVersion->setText(simgrid);
}

void AboutDialog::showProbeFailure(const QString &reason)
{
    // Whichever of the time-out, the failed start or the empty answer comes first is shown; later
    // calls return here.
    if (finished)
        return;
    finished = true;
    probeTimer.stop();
    pythonVersion->setText(WindowTexts::tr("not found: %1").arg(reason));
    simgridVersion->setText(WindowTexts::tr("unknown, without Python"));
}
