/*
 * Lets the user choose a print target, film size, orientation and number of copies, shown from and
 * written to the print manager. SetPrintManager fills the lists from the print interface with
 * change signals blocked. After that, a change of printer calls SelectPrinter and refills the film
 * sizes. A change of orientation calls SetFilmOrientation. OnPrint checks the number of copies and
 * sets it, and the dialog closes only if that worked. Refused settings are shown with
 * reportPrintFailure.
 */
#include "print/ui/PrinterDlg.h"

#include "print/FilmPrintManager.h"
#include "print/PrintResult.h"
#include "print/ui/PrintFailureReport.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr QSize kButtonSize(75, 40);
// Ten digits hold every count the printer accepts; a longer one could not be one.
constexpr int kMaxCopiesDigits = 10;

QColor toColor(COLORREF colour)
{
    // The red, green and blue bytes of the COLORREF are unpacked into a QColor, with no alpha.
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

void paintField(QWidget &field, COLORREF background, COLORREF text)
{
    QPalette palette = field.palette();
    // Both the line edit's and the combo box's roles are set, so one helper colours either kind of
    // field, closed or dropped down.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, toColor(background));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, toColor(text));
    field.setPalette(palette);
}

QComboBox *makeList(int id, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::number(id));
    list->setEditable(false);
    return list;
}

QPushButton *makeButton(int id, const char *caption, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::number(id));
    button->setFixedSize(kButtonSize);
    return button;
}

} // namespace

// The member widgets are made in the initializer list, so every pointer is valid before the body
// styles, lays out and connects them.
CPrinterDlg::CPrinterDlg(const FilmDialogColours &colours, QWidget *parent)
    : QDialog(parent), m_printers(makeList(1119, this)), m_filmSizes(makeList(1121, this)),
      m_orientations(makeList(1122, this)), m_copies(new QLineEdit(this)), m_print(makeButton(1, "打印(&P)", this)),
      m_cancel(makeButton(2, "取消(&C)", this))
{
    setWindowTitle(QStringLiteral("打印"));
    applyFilmDialogColours(*this, colours);
    paintField(*m_printers, colours.field, colours.text);
    paintField(*m_copies, colours.field, colours.text);
    // The printer and copies fields use the field colour, while the film size and orientation
    // lists match the dialog background.
    paintField(*m_filmSizes, colours.background, colours.text);
    paintField(*m_orientations, colours.background, colours.text);

    m_orientations->addItem(QStringLiteral("纵向"));
    m_orientations->addItem(QStringLiteral("横向"));
    // Orientation starts with no choice; only SetPrintManager or the user selects one.
    m_orientations->setCurrentIndex(-1);
    m_copies->setObjectName(QStringLiteral("1120"));
    m_copies->setMaxLength(kMaxCopiesDigits);
    // Only digits, or nothing, can be typed; with the length limit, no sign or space reaches
    // toULong in OnPrint.
    m_copies->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_copies));
    m_print->setDefault(true);

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("请选择打印机："), this), 0, 0);
    fields->addWidget(m_printers, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("胶片尺寸："), this), 1, 0);
    fields->addWidget(m_filmSizes, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("胶片方向："), this), 2, 0);
    fields->addWidget(m_orientations, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("打印份数："), this), 3, 0);
    fields->addWidget(m_copies, 3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_print);
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Film size changes are not connected: a chosen size is shown but never sent to the manager.
    connect(m_printers, qOverload<int>(&QComboBox::currentIndexChanged), this, &CPrinterDlg::OnSelchangePrinter);
    connect(m_orientations, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPrinterDlg::OnSelchangeOrientation);
    connect(m_print, &QPushButton::clicked, this, &CPrinterDlg::OnPrint);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CPrinterDlg::SetPrintManager(CFilmPrintManager *pManager)
{
    m_pPrintManager = pManager;
    // Showing the settings in effect must not set them again.
    const QSignalBlocker blockPrinters(m_printers);
    const QSignalBlocker blockOrientations(m_orientations);
    // Clearing every field first means a null manager, or one without an interface, leaves nothing
    // stale from an earlier call.
    m_printers->clear();
    m_filmSizes->clear();
    m_orientations->setCurrentIndex(-1);
    m_copies->clear();
    DVInterface *printInterface = pManager ? pManager->printInterface() : nullptr;
    if (printInterface == nullptr)
        return;

    const Uint32 targets = printInterface->getNumberOfTargets(DVPSE_printAny);
    for (Uint32 i = 0; i < targets; ++i) {
        const char *target = printInterface->getTargetID(i, DVPSE_printAny);
        // A target without an ID still gets an empty row, so row i stays target i.
        // OnSelchangePrinter relies on this when it maps a row back to a target.
        m_printers->addItem(QString::fromLocal8Bit(target ? target : ""));
    }
    const char *current = printInterface->getCurrentPrinter();
    // findText gives -1 when the current printer is not in the list, and the box then shows no
    // printer and no film sizes.
    m_printers->setCurrentIndex(current ? m_printers->findText(QString::fromLocal8Bit(current)) : -1);
    if (m_printers->currentIndex() >= 0)
        fillFilmSizes(current);
    DVPSStoredPrint &storedPrint = printInterface->getPrintHandler();
    // A size the printer does not list gives -1 again, so no size is shown.
    if (const char *filmSize = storedPrint.getFilmSizeID())
        m_filmSizes->setCurrentIndex(m_filmSizes->findText(QString::fromLocal8Bit(filmSize)));

    // DVPSF_default matches neither row, so the -1 set above stays.
    switch (storedPrint.getFilmOrientation()) {
    case DVPSF_portrait:
        m_orientations->setCurrentIndex(0);
        break;
    case DVPSF_landscape:
        m_orientations->setCurrentIndex(1);
        break;
    case DVPSF_default:
        break;
    }
    // 0 leaves the number to the printer: shown as no number.
    if (const unsigned long copies = printInterface->getPrinterNumberOfCopies())
        m_copies->setText(QString::number(copies));
}

void CPrinterDlg::OnSelchangePrinter()
{
    const int index = m_printers->currentIndex();
    DVInterface *printInterface = m_pPrintManager ? m_pPrintManager->printInterface() : nullptr;
    // A cleared list has no printer to choose: the current one stays, without a message.
    if (index < 0 || printInterface == nullptr)
        return;
    // The row index is passed back as the target index; this holds because SetPrintManager added
    // one row per target, in order.
    const char *found = printInterface->getTargetID(static_cast<Uint32>(index), DVPSE_printAny);
    // The ID is copied before SelectPrinter runs, so the same text is used for the film size list
    // whatever that call does.
    const QByteArray target(found ? found : "");
    reportPrintFailure(m_pPrintManager->SelectPrinter(target.constData()));
    // Sizes are refilled even when the printer was refused, and then they list the chosen
    // printer's sizes.
    fillFilmSizes(target.constData());
}

void CPrinterDlg::fillFilmSizes(const char *target)
{
    m_filmSizes->clear();
    DVInterface *printInterface = m_pPrintManager ? m_pPrintManager->printInterface() : nullptr;
    // Without an interface or a target ID, the list is left empty.
    if (printInterface == nullptr || target == nullptr || *target == '\0')
        return;
    const Uint32 count = printInterface->getTargetPrinterNumberOfFilmSizeIDs(target);
    for (Uint32 i = 0; i < count; ++i) {
        OFString value;
        // The returned pointer is shown; value only receives the size from the toolkit here.
        const char *size = printInterface->getTargetPrinterFilmSizeID(target, i, value);
        m_filmSizes->addItem(QString::fromLocal8Bit(size ? size : ""));
    }
}

void CPrinterDlg::OnSelchangeOrientation()
{
    const int index = m_orientations->currentIndex();
    // Rows 0 and 1 are portrait and landscape; -1, from clearing the choice, sends nothing.
    if (m_pPrintManager == nullptr || (index != 0 && index != 1))
        return;
    // The row index is passed unchanged, so 0 asks for portrait and 1 for landscape.
    reportPrintFailure(m_pPrintManager->SetFilmOrientation(index));
}

void CPrinterDlg::OnPrint()
{
    if (m_pPrintManager == nullptr) {
        // Without a manager there is nothing to set, and the dialog closes as if printing went
        // ahead.
        accept();
        return;
    }
    // No number leaves the number of copies to the printer.
    const QString text = m_copies->text();
    bool valid = true;
    // "3" gives 3 and "" gives 0. Since only digits get in, toULong fails only when the digits do
    // not fit an unsigned long, and then the failure carries the typed text as its reason.
    const unsigned long copies = text.isEmpty() ? 0 : text.toULong(&valid);
    const PrintResult result = valid ? m_pPrintManager->SetNumberOfCopies(copies)
                                     : PrintResult::failure(QStringLiteral("不能设置胶片的打印份数"), text);
    if (!result.ok()) {
        reportPrintFailure(result);
        // On failure the dialog stays open, with the cursor back in the copies field for a new
        // number.
        m_copies->setFocus();
        return;
    }
    accept();
}
