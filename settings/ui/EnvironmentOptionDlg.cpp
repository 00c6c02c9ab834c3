/*
 * Builds the environment options page and moves an EnvironmentOptions value in and out of its
 * controls. setOptions fills the controls and options reads them back. The two browse buttons
 * change the read-only path fields through the injected choosers. The archive window and
 * multi-display groups are built greyed and take no part in the options. The page shows a default
 * EnvironmentOptions until the caller sets its own.
 */
#include "settings/ui/EnvironmentOptionDlg.h"

#include "common/SettingRanges.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QSpinBox *layoutBox(QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    // Rows and columns share one range from SettingRanges, and QSpinBox clamps any value outside
    // it.
    box->setRange(SettingRanges::kLayoutChoices.min, SettingRanges::kLayoutChoices.max);
    return box;
}

QLineEdit *readOnlyField(QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    // Read-only, so the paths change only through the browse buttons.
    field->setReadOnly(true);
    return field;
}

// A group with one labelled row; the archive window and the multi-display settings have no
// behaviour in the program and stay greyed.
QGroupBox *idleGroup(const QString &title, const QString &label, QWidget *control, QWidget *parent)
{
    auto *group = new QGroupBox(title, parent);
    auto *layout = new QFormLayout(group);
    control->setEnabled(false);
    layout->addRow(label, control);
    return group;
}

} // namespace

QString defaultTempFolder()
{
    // The system's writable temporary folder, used as the starting point for browsing when the
    // temp field is empty.
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

CEnvironmentOptionDlg::CEnvironmentOptionDlg(SettingsChoosers choosers, QWidget *parent)
    : QWidget(parent), m_choosers(std::move(choosers)), m_tempDir(readOnlyField(this)),
      m_externalExe(readOnlyField(this)), m_openImages(new QRadioButton(QStringLiteral("图像"), this)),
      m_openReport(new QRadioButton(QStringLiteral("报告"), this)), m_rows(layoutBox(this)), m_columns(layoutBox(this))
{
    setWindowTitle(QStringLiteral("环境选项"));
    auto *doubleClick = new QGroupBox(QStringLiteral("双击设置"), this);
    auto *doubleClickRow = new QHBoxLayout(doubleClick);
    doubleClickRow->addWidget(new QLabel(QStringLiteral("双击病人打开:"), doubleClick));
    doubleClickRow->addWidget(m_openImages);
    doubleClickRow->addWidget(m_openReport);

    auto *format = new QGroupBox(QStringLiteral("缺省显示格式设置"), this);
    auto *formatRows = new QFormLayout(format);
    formatRows->addRow(QStringLiteral("行数："), m_rows);
    formatRows->addRow(QStringLiteral("列数："), m_columns);

    auto *paths = new QGroupBox(QStringLiteral("临时目录/外部程序的指定"), this);
    auto *pathRows = new QGridLayout(paths);
    auto *browseTemp = new QPushButton(QStringLiteral("..."), paths);
    auto *browseProgram = new QPushButton(QStringLiteral("..."), paths);
    // Object names let these buttons be found by name.
    browseTemp->setObjectName(QStringLiteral("browseTempDir"));
    browseProgram->setObjectName(QStringLiteral("browseExternalExe"));
    pathRows->addWidget(new QLabel(QStringLiteral("临时目录:"), paths), 0, 0);
    pathRows->addWidget(m_tempDir, 0, 1);
    pathRows->addWidget(browseTemp, 0, 2);
    pathRows->addWidget(new QLabel(QStringLiteral("外部程序:"), paths), 1, 0);
    pathRows->addWidget(m_externalExe, 1, 1);
    pathRows->addWidget(browseProgram, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        idleGroup(QStringLiteral("存档程序的主窗口设置"), QStringLiteral("选择主窗口:"), new QComboBox(this), this));
    layout->addWidget(idleGroup(QStringLiteral("多显示器的设置"), QStringLiteral("多显示器选项:"),
                                new QPushButton(QStringLiteral("设置(&S)"), this), this));
    layout->addWidget(doubleClick);
    layout->addWidget(format);
    layout->addWidget(paths);
    layout->addStretch();

    connect(browseTemp, &QPushButton::clicked, this, &CEnvironmentOptionDlg::OnBrowseTempDir);
    connect(browseProgram, &QPushButton::clicked, this, &CEnvironmentOptionDlg::OnBrowseExternalExe);
    // Runs last, since it writes into every control built above.
    setOptions(EnvironmentOptions());
}

void CEnvironmentOptionDlg::setOptions(const EnvironmentOptions &options)
{
    m_tempDir->setText(options.tempDir);
    m_externalExe->setText(options.externalExe);
    (options.doubleClick == 1 ? m_openReport : m_openImages)->setChecked(true);
    m_rows->setValue(options.rows);
    m_columns->setValue(options.columns);
}

EnvironmentOptions CEnvironmentOptionDlg::options() const
{
    EnvironmentOptions options;
    options.tempDir = m_tempDir->text();
    options.externalExe = m_externalExe->text();
    options.doubleClick = m_openReport->isChecked() ? 1 : 0;
    options.rows = m_rows->value();
    options.columns = m_columns->value();
    return options;
}

void CEnvironmentOptionDlg::OnBrowseTempDir()
{
    QString start = m_tempDir->text();
    if (start.isEmpty())
        start = defaultTempFolder();
    // A nullopt from the chooser means no folder was taken, and the field stays as it was.
    const std::optional<QString> folder = m_choosers.folder(start, this);
    if (folder)
        m_tempDir->setText(folder->endsWith(u'/') ? *folder : *folder + u'/');
}

void CEnvironmentOptionDlg::OnBrowseExternalExe()
{
    const std::optional<QString> program = m_choosers.program(m_externalExe->text(), this);
    if (!program)
        return;
    const QFileInfo file(*program);
    // Anything but an executable regular file is dropped without a message, and the field stays
    // unchanged.
    if (file.isFile() && file.isExecutable())
        m_externalExe->setText(*program);
}
