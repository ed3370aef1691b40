#pragma once

#include <QObject>
#include <QSize>

class QFileDialog;

// Gives file dialogs room. Qt's own file dialog opens at the size of its layout's hint, its
// columns so narrow that sizes, types and dates are cut short ("156...tes", "17 Dec...:37").
// Installed on the application, it opens every file dialog at the size the user last left
// one at, else at a comfortable default, within the screen, centred on the window it belongs
// to, and widens the detail view's columns to what they show.
class FileDialogSize : public QObject
{
    Q_OBJECT

public:
    explicit FileDialogSize(QObject *parent = nullptr);

    static constexpr QSize defaultSize{860, 540};

    // The size a file dialog opens at, on its screen.
    static QSize openingSize(const QFileDialog *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
