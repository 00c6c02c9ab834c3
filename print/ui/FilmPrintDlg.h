#pragma once
// "胶片打印": the film page, its paging, its film format, deleting images from the film and the
// print settings. One modeless instance lives with the main window, hidden until shown; closing it
// only hides it, and the film stays for the next time.
//
// The film image set and the stored print's image boxes stay in step by index: an image leaves the
// film only when the stored print let its box go.

#include "print/ui/FilmDialogColours.h"
#include "print/ui/FilmPreview.h"

#include <QDialog>

class CFilmPrintManager;
class QAbstractButton;

class CFilmPrintDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFilmPrintDlg(const FilmDialogColours &colours, QWidget *parent = nullptr);

    void SetPrintManager(CFilmPrintManager *pManager) { m_pPrintManager = pManager; }
    CFilmPreview &preview() { return *m_wndPreview; }

    // The button with the resource id `id` (3, 1114..1120), or nullptr.
    QAbstractButton *button(int id) const;

    void OnPrevPage();
    void OnNextPage();
    void OnFilmFormat();
    void OnDeleteImage();
    void OnDeleteAll();
    void OnPrintSettings();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAbstractButton *addButton(int id, const char *caption, void (CFilmPrintDlg::*handler)());
    void applyFilmFormat(int rows, int columns);
    void OnPrint() {}
    void OnMinimize();

    CFilmPrintManager *m_pPrintManager = nullptr;
    CFilmPreview *m_wndPreview;
    FilmDialogColours m_colours;
};
