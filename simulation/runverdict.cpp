/*
 * Turns how a run ended into a reason text. Every ending except Stopped and Returned carries a
 * fixed reason. Returned fails only on a bad return code or an infinite time. A non-empty reason
 * is what marks the run failed.
 */
#include "simulation/runverdict.h"

#include <cmath>

#include "model/windowtexts.h"

RunVerdict::RunVerdict(Ending ending, int retCode, double simulatedTime)
    : how(ending)
{
    switch (ending) {
    case Ending::Stopped:
        return; // the user stopped it: not a failure
    case Ending::ImportFailed:
        reasonText = tr("the template could not be imported");
        return;
    case Ending::NoMain:
        reasonText = tr("the template has no main function");
        return;
    case Ending::MainRaised:
        reasonText = tr("the template's main raised an error");
        return;
    case Ending::SimulationFailed:
        reasonText = tr("the simulation failed (the error lines above say why)");
        return;
    case Ending::CouldNotGoOn:
        reasonText = tr("the simulation could not go on (the error lines above say why)");
        return;
    case Ending::Returned:
        break;
    }
    // Both 0 and -1 pass, so main returning 2 fails with "returned 2", while 0 with an infinite or
    // NaN clock fails on the time.
    if (retCode != 0 && retCode != -1)
        reasonText = tr("the template's main returned %1").arg(retCode);
    else if (!std::isfinite(simulatedTime))
        reasonText = tr("its simulated time grew beyond any number (inf); an amount, a duration or a value of the "
                        "template is too large for SimGrid to compute with");
}

QString RunVerdict::statusText() const
{
    // Stopped is checked first; a stopped run has no reason, so it is never "with Errors".
    if (stopped())
        return WindowTexts::tr("Simulation Stopped");
    return failed() ? WindowTexts::tr("Simulation Finished with Errors") : WindowTexts::tr("Simulation Finished");
}

QString RunVerdict::failureLine() const
{
    return failed() ? tr("The run failed: %1.").arg(reasonText) : QString();
}
