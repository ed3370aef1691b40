#include "editor/openingprogress.h"

#include <QProgressDialog>

#include <algorithm>

namespace {

int showDelay = OpeningProgress::ShowDelay;

} // namespace

OpeningProgress::OpeningProgress(QWidget *parent)
    : dialog(std::make_unique<QProgressDialog>(parent))
{
    dialog->setObjectName(QStringLiteral("openingProgress"));
    dialog->setWindowTitle(QStringLiteral("Tarvello"));
    // Window-modal: while it shows, each report processes the events that paint the window and
    // press Cancel, and the user cannot edit the network being replaced.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(showDelay);
    dialog->setRange(0, 100);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
}

OpeningProgress::~OpeningProgress() = default;

void OpeningProgress::setShowDelay(int milliseconds)
{
    showDelay = milliseconds;
}

bool OpeningProgress::wasCancelled() const
{
    return dialog->wasCanceled();
}

void OpeningProgress::finish()
{
    // reset() also stops the timer that would show the dialog after its delay.
    dialog->reset();
    dialog->hide();
}

LoadProgress OpeningProgress::stage(const QString &label, int from, int to)
{
    return [this, label, from, to](qint64 done, qint64 total) {
        if (dialog->labelText() != label)
            dialog->setLabelText(label);
        const qint64 part = total > 0 ? std::clamp<qint64>(done * (to - from) / total, 0, to - from) : 0;
        return report(from + int(part));
    };
}

bool OpeningProgress::report(int percent)
{
    if (wasCancelled())
        return false;
    // The first report starts the clock of the delay; later ones show the dialog once the delay
    // has passed. Only a change of the value processes events, at most once per percent.
    if (percent != dialog->value())
        dialog->setValue(percent);
    return !wasCancelled();
}
