#pragma once
// The small modal dialog in which the user types the text of a text annotation and picks its font.
// The caller gives the font to start with and, after OK, takes the text and the font back.

#include <QDialog>
#include <QFont>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class CTextInputDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTextInputDlg(QWidget *parent = nullptr);
    // `text` is shown to start with; its lines may end with CR LF or LF.
    CTextInputDlg(QWidget *parent, const QString &text);

    // The font the edit shows; the font button replaces it.
    void SetFont(const QFont &font);
    const QFont &GetFont() const { return m_font; }
    // After OK the text typed, lines joined by CR LF; before, the text given to start with.
    const QString &GetText() const { return m_strText; }

    // Ends with QDialog::Accepted on OK, else QDialog::Rejected.
    int DoModal();

    void accept() override;

private:
    void OnFont();

    QFont m_font;
    QString m_strText;
    QPlainTextEdit *m_edit = nullptr;
    QPushButton *m_btnFont = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

// Asks for a text in the dialog with `text` and `font` to start with; on OK writes the typed text
// and the chosen font back and answers true.
bool RunTextInputDialog(QString &text, QFont &font);
