#pragma once
// The modal choice of one of the twelve pseudo-colour schemes, each listed with a small picture of
// its colours.

#include <QDialog>
#include <QImage>

class QListWidget;

class CPseudoColourDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSchemeCount = 12;

    // `position` is the list entry selected when the dialog opens (scheme - 1); one outside the list
    // selects the first.
    explicit CPseudoColourDlg(int position = 0, QWidget *parent = nullptr);

    // After OK the entry chosen (scheme - 1), or -1 when none is selected; before, the one given.
    int position() const { return m_nScheme; }

    void accept() override;

private:
    QListWidget *m_list = nullptr;
    int m_nScheme = 0;
};

// The list text of scheme 1 to 12, leading blanks included.
QString pseudoColourSchemeText(int scheme);
// A 32 x 15 picture of the colours scheme 1 to 12 gives, dark values to the left.
QImage pseudoColourSchemePicture(int scheme);

// Runs the dialog over `parent`: the scheme chosen (1 to 12), or 0 when cancelled or none chosen.
int choosePseudoColourScheme(QWidget *parent);
