#pragma once
// The modal editor of the seven texts the printed report page shows: name, sex, age, study date,
// body part, symptoms and diagnosis.

#include "app/ReportPage.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CPrintInfoDlg : public QDialog {
    Q_OBJECT
public:
    // The age takes at most this many characters.
    static constexpr int kAgeLength = 3;

    explicit CPrintInfoDlg(const ReportTexts &texts, QWidget *parent = nullptr);

    // After OK the texts entered; before, the ones given.
    const ReportTexts &texts() const { return m_texts; }

    void accept() override;

private:
    void showSex(const QString &sex);

    ReportTexts m_texts;
    QLineEdit *m_name = nullptr;
    QComboBox *m_sex = nullptr;
    QLineEdit *m_age = nullptr;
    QLineEdit *m_studyDate = nullptr;
    QLineEdit *m_bodyPart = nullptr;
    QPlainTextEdit *m_symptoms = nullptr;
    QPlainTextEdit *m_diagnosis = nullptr;
};

// Runs the dialog over `parent` and writes the texts back on OK; false on cancel.
bool editReportTexts(QWidget *parent, ReportTexts &texts);
