#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The user guide shipped with the application (a local HTML page), in a window of its own
// beside the main window. Links to other pages of the guide stay in it; links elsewhere open
// in the desktop's browser.
class UserGuideWindow : public QWidget
{
    Q_OBJECT

public:
    explicit UserGuideWindow(QWidget *parent = nullptr);

    // Shows the page; false when the file cannot be read.
    bool open(const QString &page);
    QTextBrowser *browser() const { return view; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *view;
};
