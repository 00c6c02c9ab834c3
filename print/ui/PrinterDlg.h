#pragma once
// "打印": choosing the DICOM film printer among the configuration's print targets, the film size
// among that printer's sizes, the film orientation and the number of copies. The printer and the
// orientation take effect as soon as they are chosen; "打印(&P)" sets the number of copies.

#include "print/ui/FilmDialogColours.h"

#include <QDialog>

class CFilmPrintManager;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPrinterDlg : public QDialog {
    Q_OBJECT

public:
    explicit CPrinterDlg(const FilmDialogColours &colours, QWidget *parent = nullptr);

    // Lists the manager's print targets with the current printer, its film sizes, the film
    // orientation and the number of copies chosen; nullptr leaves every list empty.
    void SetPrintManager(CFilmPrintManager *pManager);

    QComboBox *printerList() const { return m_printers; }
    QComboBox *filmSizeList() const { return m_filmSizes; }
    QComboBox *orientationList() const { return m_orientations; }
    QLineEdit *copiesEdit() const { return m_copies; }
    QPushButton *printButton() const { return m_print; }
    QPushButton *cancelButton() const { return m_cancel; }

    void OnSelchangePrinter();
    void OnSelchangeOrientation();

private:
    void fillFilmSizes(const char *target);
    void OnPrint();

    CFilmPrintManager *m_pPrintManager = nullptr;
    QComboBox *m_printers;
    QComboBox *m_filmSizes;
    QComboBox *m_orientations;
    QLineEdit *m_copies;
    QPushButton *m_print;
    QPushButton *m_cancel;
};
