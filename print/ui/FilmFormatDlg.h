#pragma once
// "打印格式": one picture button per film format (rows x columns of image boxes); a click ends
// the dialog at once with that format. "全部" asks for all images laid out automatically (0 x 0).

#include "print/ui/FilmDialogColours.h"

#include <QDialog>

class QAbstractButton;

class CFilmFormatDlg : public QDialog {
    Q_OBJECT

public:
    explicit CFilmFormatDlg(const FilmDialogColours &colours, QWidget *parent = nullptr);

    // The button with the resource id `id` (1042..1064), or nullptr.
    QAbstractButton *button(int id) const;

    // Valid after the dialog was accepted; 1 x 1 until a format is chosen.
    int m_nRows = 1;
    int m_nColumns = 1;

private:
    void choose(int rows, int columns);
};
