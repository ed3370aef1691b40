/*
 * Builds the export dialog, seeds it from the editing context and keeps the format, the file
 * suffix and the size readout in step. The constructor makes the widgets, picks defaults and a
 * path from the document's folder and name, then wires the signals. Every change of scope, size
 * choice, width or format ends in updateSize, which asks a DrawingExporter, made fresh for the
 * chosen scope, for the PNG size. followSuffix and followFormat mirror each other without looping.
 * exportDrawing checks the path and the content, then writes through the exporter; only on success
 * does it record the path and accept.
 */
#include "editor/exportdrawingdialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "editor/drawingexporter.h"
#include "editor/editingcontext.h"
#include "model/windowtexts.h"
#include "settings/formkit.h"

using namespace FormKit;

namespace {

// Indexed by the format combo's index, and the code treats that index, these entries and
// DrawingExporter::Png and Svg as the same numbers, so their order must match the combo items
// added in buildForm.
const char *const suffixes[] = {"png", "svg"};

QString title()
{
    return WindowTexts::tr("Export Drawing");
}

} // namespace

ExportDrawingDialog::ExportDrawingDialog(EditingContext *context, QWidget *parent)
    : QDialog(parent)
    , context(context)
{
    buildForm();

    // Checked once, here: the Selection choice is disabled when the selected part gives the
    // exporter nothing to draw.
    const bool hasSelection = DrawingExporter(context, true).hasContent();
    selectionRadio->setEnabled(hasSelection);
    wholeRadio->setChecked(true);
    actualSizeRadio->setChecked(true);
    // The width only counts once Width is chosen; updateSize derives the spin box's enabled state
    // again on every change.
    widthSpin->setValue(1200);
    widthSpin->setEnabled(false);

    // The document's folder, or the current one for a network never saved, and its name.
    const QString folder =
        context->filePath().isEmpty() ? QDir::currentPath() : QFileInfo(context->filePath()).absolutePath();
    QString name = context->networkName();
    // Keeps a name from adding a folder level: "a/b" gives "a_b.png", and an empty name gives
    // "network.png".
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (name.isEmpty())
        name = QStringLiteral("network");
    // The suffix is .png because the combo starts on its first item, PNG.
    pathEdit->setText(QDir(folder).filePath(name + QStringLiteral(".png")));

    // textEdited comes only from typing, not from setText, so followFormat rewriting the path does
    // not call followSuffix back.
    connect(pathEdit, &QLineEdit::textEdited, this, &ExportDrawingDialog::followSuffix);
    connect(formatCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &ExportDrawingDialog::followFormat);
    // toggled fires for the button turned off as well as the one turned on, so one click may run
    // updateSize twice.
    for (QRadioButton *radio : {wholeRadio, selectionRadio, actualSizeRadio, doubleSizeRadio, widthRadio})
        connect(radio, &QRadioButton::toggled, this, &ExportDrawingDialog::updateSize);
    connect(widthSpin, qOverload<int>(&QSpinBox::valueChanged), this, &ExportDrawingDialog::updateSize);
    connect(browseButton, &QPushButton::clicked, this, &ExportDrawingDialog::browse);
    connect(exportButton, &QPushButton::clicked, this, &ExportDrawingDialog::exportDrawing);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Fills the size label and the enabled states before the dialog is first shown.
    updateSize();
}

void ExportDrawingDialog::buildForm()
{
    setObjectName(QStringLiteral("ExportDrawingDialog"));
    setWindowTitle(title());
    QGridLayout *layout = grid(this, "gridLayout", 6, 9);

    auto *whatLabel = new QLabel(WindowTexts::tr("Export:"), this);
    wholeRadio = named<QRadioButton>(this, "wholeRadio");
    wholeRadio->setText(WindowTexts::tr("&Whole network"));
    selectionRadio = named<QRadioButton>(this, "selectionRadio");
    selectionRadio->setText(WindowTexts::tr("&Selection"));
    // All five radio buttons share this dialog as parent, so without this group they would exclude
    // each other; the group makes scope a choice of its own, and the three size buttons stay
    // exclusive among themselves.
    auto *what = new QButtonGroup(this);
    what->addButton(wholeRadio);
    what->addButton(selectionRadio);
    layout->addWidget(whatLabel, 0, 0);
    layout->addWidget(wholeRadio, 0, 1, 1, 2);
    layout->addWidget(selectionRadio, 1, 1, 1, 2);

    auto *formatLabel = new QLabel(WindowTexts::tr("&Format:"), this);
    formatCombo = named<QComboBox>(this, "formatCombo");
    formatCombo->addItem(WindowTexts::tr("PNG image"));
    formatCombo->addItem(WindowTexts::tr("SVG drawing"));
    formatLabel->setBuddy(formatCombo);
    layout->addWidget(formatLabel, 2, 0);
    layout->addWidget(formatCombo, 2, 1, 1, 2);

    auto *sizeTitle = new QLabel(WindowTexts::tr("Size:"), this);
    actualSizeRadio = named<QRadioButton>(this, "actualSizeRadio");
    actualSizeRadio->setText(WindowTexts::tr("&Actual size (1x)"));
    doubleSizeRadio = named<QRadioButton>(this, "doubleSizeRadio");
    doubleSizeRadio->setText(WindowTexts::tr("&Double size (2x)"));
    widthRadio = named<QRadioButton>(this, "widthRadio");
    widthRadio->setText(WindowTexts::tr("Wid&th:"));
    widthSpin = named<QSpinBox>(this, "widthSpin");
    widthSpin->setRange(1, DrawingExporter::MaxPngSide);
    widthSpin->setSuffix(WindowTexts::tr(" pixels"));
    sizeLabel = named<QLabel>(this, "sizeLabel");
    layout->addWidget(sizeTitle, 3, 0);
    layout->addWidget(actualSizeRadio, 3, 1, 1, 2);
    layout->addWidget(doubleSizeRadio, 4, 1, 1, 2);
    layout->addWidget(widthRadio, 5, 1);
    layout->addWidget(widthSpin, 5, 2);
    layout->addWidget(sizeLabel, 6, 1, 1, 2);

    auto *fileLabel = new QLabel(WindowTexts::tr("Fi&le:"), this);
    pathEdit = named<QLineEdit>(this, "pathEdit");
    pathEdit->setMinimumWidth(320);
    fileLabel->setBuddy(pathEdit);
    browseButton = named<QPushButton>(this, "browseButton");
    browseButton->setText(WindowTexts::tr("&Browse..."));
    layout->addWidget(fileLabel, 7, 0);
    layout->addWidget(pathEdit, 7, 1, 1, 2);
    layout->addWidget(browseButton, 7, 3);

    QHBoxLayout *buttons = nullptr;
    std::tie(buttons, exportButton, cancelButton) = buttonRow(this, "exportButton", "cancelButton");
    exportButton->setText(WindowTexts::tr("&Export"));
    exportButton->setDefault(true);
    cancelButton->setText(WindowTexts::tr("Cancel"));
    layout->addLayout(buttons, 8, 0, 1, 4);

    FormKit::setTabOrder({wholeRadio, selectionRadio, formatCombo, actualSizeRadio, doubleSizeRadio, widthRadio, widthSpin,
                 pathEdit, browseButton, exportButton, cancelButton});
}

bool ExportDrawingDialog::isPng() const
{
    return formatCombo->currentIndex() == DrawingExporter::Png;
}

// A width gives scale 1 and that width to the exporter; otherwise the scale is 2 for Double size
// and 1 for Actual size.
QSize ExportDrawingDialog::pngSize() const
{
    const DrawingExporter exporter(context, selectionRadio->isChecked());
    if (widthRadio->isChecked())
        return exporter.pngSize(1, widthSpin->value());
    return exporter.pngSize(doubleSizeRadio->isChecked() ? 2 : 1);
}

void ExportDrawingDialog::updateSize()
{
    const bool png = isPng();
    for (QWidget *widget : {static_cast<QWidget *>(actualSizeRadio), static_cast<QWidget *>(doubleSizeRadio),
                            static_cast<QWidget *>(widthRadio)})
        widget->setEnabled(png);
    widthSpin->setEnabled(png && widthRadio->isChecked());
    // Computed even for SVG, where it is not shown.
    const QSize size = pngSize();
    if (!png)
        sizeLabel->setText(WindowTexts::tr("A drawing that scales without losing sharpness."));
    else if (size.isEmpty())
        sizeLabel->setText(WindowTexts::tr("Nothing to draw."));
    else
        sizeLabel->setText(WindowTexts::tr("%1 x %2 pixels").arg(size.width()).arg(size.height()));
}

void ExportDrawingDialog::followSuffix()
{
    // A typed suffix of png or svg, in any case, switches the combo: "net.SVG" selects SVG. The
    // blocker stops followFormat from rewriting the text the user is typing, so updateSize is
    // called here instead.
    const QString suffix = QFileInfo(pathEdit->text()).suffix().toLower();
    for (int format = 0; format < 2; ++format) {
        if (suffix == QLatin1String(suffixes[format]) && formatCombo->currentIndex() != format) {
            const QSignalBlocker blocker(formatCombo);
            formatCombo->setCurrentIndex(format);
            updateSize();
        }
    }
}

// Rewrites only a png or svg suffix: "net.png" with SVG chosen loses three characters and becomes
// "net.svg"; "net.txt" or a path with no suffix stays as typed.
void ExportDrawingDialog::followFormat()
{
    QString path = pathEdit->text();
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String(suffixes[0]) || suffix == QLatin1String(suffixes[1])) {
        path.chop(suffix.size());
        pathEdit->setText(path + QLatin1String(suffixes[formatCombo->currentIndex()]));
    }
    updateSize();
}

void ExportDrawingDialog::browse()
{
    const QString filters[] = {WindowTexts::tr("PNG image (*.png)"), WindowTexts::tr("SVG drawing (*.svg)")};
    // Passed in to preselect the filter of the current format and read back as the filter the user
    // left chosen.
    QString chosenFilter = filters[formatCombo->currentIndex()];
    QString path = QFileDialog::getSaveFileName(this, title(), pathEdit->text(), filters[0] + QStringLiteral(";;") + filters[1],
                                                &chosenFilter, QFileDialog::DontUseNativeDialog);
    if (path.isEmpty())
        return;
    // The format comes from the chosen filter; a suffix is added only when the name has none, so
    // "plan" with the SVG filter becomes "plan.svg".
    const int format = chosenFilter == filters[1] ? DrawingExporter::Svg : DrawingExporter::Png;
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(suffixes[format]);
    pathEdit->setText(path);
    // When the index changes, currentIndexChanged runs followFormat, which may rewrite a png or
    // svg suffix: combo on PNG, "a.png" saved under the SVG filter becomes "a.svg". followSuffix
    // then makes the combo follow whatever suffix remains.
    formatCombo->setCurrentIndex(format);
    followSuffix();
}

void ExportDrawingDialog::exportDrawing()
{
    // With no suffix the combo's format supplies one ("out" with PNG writes "out.png"); the longer
    // path is not written back into the field.
    QString path = pathEdit->text().trimmed();
    if (path.isEmpty()) {
        QMessageBox::critical(this, title(), WindowTexts::tr("Choose the file to export to."));
        pathEdit->setFocus();
        return;
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(suffixes[formatCombo->currentIndex()]);

    // The content is checked again when exporting, with a fresh exporter for the scope chosen now.
    const DrawingExporter exporter(context, selectionRadio->isChecked());
    if (!exporter.hasContent()) {
        QMessageBox::critical(this, title(), WindowTexts::tr("There is nothing to export: the network is empty."));
        return;
    }
    QString error;
    const bool done = isPng() ? exporter.writePng(path, pngSize(), &error) : exporter.writeSvg(path, &error);
    // The error comes from the exporter; returning keeps the dialog open with every choice as it
    // was.
    if (!done) {
        QMessageBox::critical(this, title(), error);
        return;
    }
    // Set only after a successful write, before accept closes the dialog.
    written = path;
    accept();
}
