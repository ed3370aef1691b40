#pragma once

#include <QDialog>

class EditingContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// File > Export Drawing...: what to draw (the whole network or the selection), as what (a PNG
// at the actual size, twice that, or a chosen width; an SVG) and where. A file name's suffix
// and the format follow each other. A failed write is explained over the dialog, which stays
// open with everything the user chose.
class ExportDrawingDialog : public QDialog
{
    Q_OBJECT

public:
    ExportDrawingDialog(EditingContext *context, QWidget *parent = nullptr);

    // The file written by the last successful export.
    QString exportedPath() const { return written; }

    QRadioButton *wholeRadio = nullptr;
    QRadioButton *selectionRadio = nullptr;
    QComboBox *formatCombo = nullptr;
    QRadioButton *actualSizeRadio = nullptr;
    QRadioButton *doubleSizeRadio = nullptr;
    QRadioButton *widthRadio = nullptr;
    QSpinBox *widthSpin = nullptr;
    QLabel *sizeLabel = nullptr;
    QLineEdit *pathEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *cancelButton = nullptr;

private:
    void buildForm();
    void browse();
    void exportDrawing();
    // The format chosen in the combo box follows a typed suffix, and the other way round.
    void followSuffix();
    void followFormat();
    void updateSize();
    bool isPng() const;
    QSize pngSize() const;

    EditingContext *context;
    QString written;
};
