#pragma once
// The About box: the program's icon, name and version, one line about it, and a link.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);

    // The address the link opens.
    static QString linkAddress();
};

// The program's icon (the About box, the main window).
QIcon programIcon();
