#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QtGlobal>

#include "model/networkcontent.h"

class QProgressDialog;
class QWidget;

// Shows how far the opening of a document (or a long paste) has come, in a dialog that appears
// only once the opening has taken longer than a moment, and lets the user cancel it. The
// opening goes in stages (reading the file, making the items), each a share of the bar; while
// the dialog is shown, every report lets the window repaint and the Cancel button work.
class OpeningProgress
{
public:
    // Milliseconds an opening may take before the dialog appears.
    static constexpr int ShowDelay = 500;

    explicit OpeningProgress(QWidget *parent);
    ~OpeningProgress();

    OpeningProgress(const OpeningProgress &) = delete;
    OpeningProgress &operator=(const OpeningProgress &) = delete;

    // A report for a stage that fills the bar from percent `from` to percent `to`, described
    // by label; it returns false once the user has cancelled.
    LoadProgress stage(const QString &label, int from, int to);
    bool wasCancelled() const;
    // The opening is over, whatever its end: the dialog goes, and does not come back later
    // over a message about the document.
    void finish();

    // The delay before the dialog appears, ShowDelay unless a test wants it at once.
    static void setShowDelay(int milliseconds);

private:
    bool report(int percent);

    std::unique_ptr<QProgressDialog> dialog;
};
