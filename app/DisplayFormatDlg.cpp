/*
 * Builds the modal display-format dialog: two radio buttons choose between showing all images and
 * a custom grid, and the row and column spin boxes are enabled only while the custom button is
 * checked. The constructor clamps the given counts to SettingRanges::kLayoutCells, and the spin
 * boxes keep that range, so any value read back lies within it. accept copies the controls into
 * the members before closing, and chooseDisplayFormat copies those members to the caller's
 * variables only on OK.
 */
#include "app/DisplayFormatDlg.h"

#include "app/DialogButtons.h"

#include "common/SettingRanges.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QSpinBox *layoutCellsBox(int value, const QString &name, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range is set before the value because a new QSpinBox accepts only 0 to 99, and setting
    // the value first would cut anything larger.
    box->setRange(SettingRanges::kLayoutCells.min, SettingRanges::kLayoutCells.max);
    box->setValue(SettingRanges::kLayoutCells.clamp(value));
    return box;
}

} // namespace

// The members hold the clamped counts from the start, so rows() and columns() are already in range
// before OK and after Cancel.
CDisplayFormatDlg::CDisplayFormatDlg(int nRows, int nColumns, bool bShowAll, QWidget *parent)
    : QDialog(parent), m_nRows(SettingRanges::kLayoutCells.clamp(nRows)),
      m_nColumns(SettingRanges::kLayoutCells.clamp(nColumns)), m_bShowAll(bShowAll)
{
    setWindowTitle(QStringLiteral("显示格式定义"));
    auto *group = new QGroupBox(this);
    m_showAll = new QRadioButton(QStringLiteral("显示全部图象"), group);
    m_showAll->setObjectName(QStringLiteral("showAll"));
    m_custom = new QRadioButton(QStringLiteral("自定义"), group);
    m_custom->setObjectName(QStringLiteral("custom"));
    m_rowsBox = layoutCellsBox(m_nRows, QStringLiteral("rows"), group);
    m_columnsBox = layoutCellsBox(m_nColumns, QStringLiteral("columns"), group);
    (bShowAll ? m_showAll : m_custom)->setChecked(true);
    // Connecting only m_custom's toggled is enough, since switching either exclusive button
    // toggles m_custom. followChoice is then called directly because setChecked ran before the
    // connection and its change never reached the spin boxes.
    connect(m_custom, &QRadioButton::toggled, this, &CDisplayFormatDlg::followChoice);
    followChoice();

    auto *fields = new QGridLayout(group);
    fields->addWidget(m_showAll, 0, 0, 1, 3);
    fields->addWidget(m_custom, 1, 0, 1, 3);
    fields->addWidget(m_rowsBox, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("行"), group), 2, 2);
    fields->addWidget(m_columnsBox, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("列"), group), 3, 2);
    // Column 0 stays empty below the buttons, and its minimum width of one line height indents the
    // spin boxes under the button texts.
    fields->setColumnMinimumWidth(0, fontMetrics().height());

    QDialogButtonBox *buttons = okCancelButtons(this, Qt::Vertical);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons, 0, Qt::AlignTop);
}

void CDisplayFormatDlg::followChoice()
{
    const bool custom = m_custom->isChecked();
    m_rowsBox->setEnabled(custom);
    m_columnsBox->setEnabled(custom);
}

void CDisplayFormatDlg::accept()
{
    // The values are read before QDialog::accept so they are set when exec returns. A disabled
    // spin box still holds the clamped count it was given, so rows and columns come back even when
    // "显示全部图象" is chosen.
    m_nRows = m_rowsBox->value();
    m_nColumns = m_columnsBox->value();
    m_bShowAll = m_showAll->isChecked();
    QDialog::accept();
}

bool chooseDisplayFormat(QWidget *parent, int &rows, int &columns, bool &showAll)
{
    CDisplayFormatDlg dialog(rows, columns, showAll, parent);
    // On cancel the three references keep exactly what the caller passed in, unclamped.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    rows = dialog.rows();
    columns = dialog.columns();
    showAll = dialog.showAll();
    return true;
}
