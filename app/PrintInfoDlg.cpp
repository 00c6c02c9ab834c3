/*
 * Builds the report-text editor from a copy of the given ReportTexts kept in m_texts. It uses line
 * edits for name, age, study date and body part, an editable sex combo box, and plain-text boxes
 * for symptoms and diagnosis. Each control carries an object name after its field. accept copies
 * every control back into m_texts before closing, so texts() gives the edits after OK and the
 * given texts otherwise. editReportTexts writes them to the caller only on OK.
 */
#include "app/PrintInfoDlg.h"

#include "app/DialogButtons.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// The order matters: showSex takes the first item that starts with the given text.
const char *const kSexes[] = {"男", "女", "其它"};

QLineEdit *lineEdit(const QString &text, const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QPlainTextEdit *textEdit(const QString &text, const QString &name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(text, parent);
    edit->setObjectName(name);
    // Tab moves to the next field instead of typing a tab into the symptoms or diagnosis text.
    edit->setTabChangesFocus(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

} // namespace

CPrintInfoDlg::CPrintInfoDlg(const ReportTexts &texts, QWidget *parent) : QDialog(parent), m_texts(texts)
{
    setWindowTitle(QStringLiteral("打印显示信息"));
    m_name = lineEdit(texts.patientName, QStringLiteral("name"), this);
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("sex"));
    m_sex->setEditable(true);
    // The box accepts any typed text but never adds it to the list, so currentText returns the
    // typed text while the three items stay as they are.
    m_sex->setInsertPolicy(QComboBox::NoInsert);
    for (const char *sex : kSexes)
        m_sex->addItem(QString::fromUtf8(sex));
    showSex(texts.sex);
    // A longer given age is cut, so "1234" shows as "123". On OK that shortened value replaces the
    // original even if the field was not touched.
    m_age = lineEdit(texts.age.left(kAgeLength), QStringLiteral("age"), this);
    // The limit counts characters: a Chinese character is one, as a digit is.
    m_age->setMaxLength(kAgeLength);
    m_studyDate = lineEdit(texts.studyDate, QStringLiteral("studyDate"), this);
    m_bodyPart = lineEdit(texts.bodyPart, QStringLiteral("bodyPart"), this);
    m_symptoms = textEdit(texts.symptoms, QStringLiteral("symptoms"), this);
    m_diagnosis = textEdit(texts.diagnosis, QStringLiteral("diagnosis"), this);

    QDialogButtonBox *buttons = okCancelButtons(this);
    buttons->setCenterButtons(true);

    auto *layout = new QGridLayout(this);
    const auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };
    layout->addWidget(label("病人姓名："), 0, 0);
    layout->addWidget(m_name, 0, 1);
    layout->addWidget(label("性    别："), 0, 2);
    layout->addWidget(m_sex, 0, 3);
    layout->addWidget(label("年    龄："), 1, 0);
    layout->addWidget(m_age, 1, 1);
    layout->addWidget(label("检查日期："), 1, 2);
    layout->addWidget(m_studyDate, 1, 3);
    layout->addWidget(label("检查部位："), 2, 0);
    layout->addWidget(m_bodyPart, 2, 1, 1, 3);
    layout->addWidget(label("病    症："), 3, 0, 1, 4);
    layout->addWidget(m_symptoms, 4, 0, 1, 4);
    layout->addWidget(label("诊断结果："), 5, 0, 1, 4);
    layout->addWidget(m_diagnosis, 6, 0, 1, 4);
    layout->addWidget(buttons, 7, 0, 1, 4);
}

void CPrintInfoDlg::showSex(const QString &sex)
{
    // An item the text begins, ignoring case; an empty text shows the first item, and one that
    // matches none is kept as typed.
    if (sex.isEmpty()) {
        m_sex->setCurrentIndex(0);
        return;
    }
    for (int i = 0; i < m_sex->count(); ++i) {
        if (m_sex->itemText(i).startsWith(sex, Qt::CaseInsensitive)) {
            m_sex->setCurrentIndex(i);
            return;
        }
    }
    // Clearing the current index first means no item is current and the edit line shows the text
    // on its own.
    m_sex->setCurrentIndex(-1);
    m_sex->setEditText(sex);
}

void CPrintInfoDlg::accept()
{
    m_texts.patientName = m_name->text();
    // For an editable box this is the edit line's text, so a typed value that matches no item
    // comes back as typed.
    m_texts.sex = m_sex->currentText();
    m_texts.age = m_age->text();
    m_texts.studyDate = m_studyDate->text();
    m_texts.bodyPart = m_bodyPart->text();
    m_texts.symptoms = m_symptoms->toPlainText();
    m_texts.diagnosis = m_diagnosis->toPlainText();
    QDialog::accept();
}

bool editReportTexts(QWidget *parent, ReportTexts &texts)
{
    CPrintInfoDlg dialog(texts, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    texts = dialog.texts();
    return true;
}
