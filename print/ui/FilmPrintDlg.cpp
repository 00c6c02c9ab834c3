/*
 * Builds the film print window: a preview above a row of buttons, each wired to a handler that
 * changes the film image set, the print manager's stored print, or both, and then repaints the
 * preview. Deleting goes through the stored print first, and the image set changes only after that
 * succeeds. The format chooser sets the set's layout and passes the same rows and columns on to
 * the print manager. SetPrintManager must be called before the format, delete and delete-all
 * buttons do anything.
 */
#include "print/ui/FilmPrintDlg.h"

#include "image/display/ImageSet.h"
#include "platform/Notifier.h"
#include "print/FilmPrintManager.h"
#include "print/PrintLog.h"
#include "print/ui/FilmFormatDlg.h"
#include "print/ui/PrintFailureReport.h"
#include "print/ui/PrintSettingsDlg.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmpstat/dviface.h>
#include <dcmtk/dcmpstat/dvpssp.h>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize kPreviewSize(447, 611);
constexpr QSize kButtonSize(54, 50);

DVPSStoredPrint *storedPrintOf(CFilmPrintManager *manager)
{
    // Returns null for a missing manager or a missing print interface, so every caller needs only
    // one check.
    DVInterface *printInterface = manager ? manager->printInterface() : nullptr;
    return printInterface ? &printInterface->getPrintHandler() : nullptr;
}

} // namespace

CFilmPrintDlg::CFilmPrintDlg(const FilmDialogColours &colours, QWidget *parent)
    : QDialog(parent), m_wndPreview(new CFilmPreview(this)), m_colours(colours)
{
    setWindowTitle(QStringLiteral("胶片打印"));
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    applyFilmDialogColours(*this, colours);
    // The preview and each button carry their resource id as the object name, and button() finds
    // buttons by that name.
    m_wndPreview->setObjectName(QStringLiteral("1112"));
    m_wndPreview->setMinimumSize(kPreviewSize);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addWidget(addButton(3, "打印设置", &CFilmPrintDlg::OnPrintSettings));
    buttons->addWidget(addButton(1114, "打印格式", &CFilmPrintDlg::OnFilmFormat));
    buttons->addSpacing(10);
    buttons->addWidget(addButton(1115, "上一页", &CFilmPrintDlg::OnPrevPage));
    buttons->addWidget(addButton(1116, "下一页", &CFilmPrintDlg::OnNextPage));
    buttons->addSpacing(10);
    buttons->addWidget(addButton(1117, "删除", &CFilmPrintDlg::OnDeleteImage));
    buttons->addWidget(addButton(1120, "全删", &CFilmPrintDlg::OnDeleteAll));
    buttons->addSpacing(20);
    buttons->addWidget(addButton(1119, "打印", &CFilmPrintDlg::OnPrint));
    buttons->addWidget(addButton(1118, "最小化", &CFilmPrintDlg::OnMinimize));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_wndPreview, 1);
    layout->addLayout(buttons);
}

QAbstractButton *CFilmPrintDlg::addButton(int id, const char *caption, void (CFilmPrintDlg::*handler)())
{
    auto *button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(QString::number(id));
    // Without this, pressing Enter in the dialog would click one of these buttons.
    button->setAutoDefault(false);
    button->setFixedSize(kButtonSize);
    // Each button calls its member handler on this dialog; there is no other way to reach the
    // private print and minimize handlers.
    connect(button, &QPushButton::clicked, this, handler);
    return button;
}

QAbstractButton *CFilmPrintDlg::button(int id) const
{
    return findChild<QAbstractButton *>(QString::number(id));
}

void CFilmPrintDlg::OnPrevPage()
{
    // Without a set, paging does nothing, but the preview still repaints.
    if (CImageSet *film = m_wndPreview->imageSet())
        film->ScrollPages(-1);
    m_wndPreview->update();
}

void CFilmPrintDlg::OnNextPage()
{
    if (CImageSet *film = m_wndPreview->imageSet())
        film->ScrollPages(1);
    m_wndPreview->update();
}

void CFilmPrintDlg::OnFilmFormat()
{
    // applyFilmFormat uses the manager without a check, so the chooser is only offered once a
    // manager is set.
    if (m_pPrintManager == nullptr)
        return;
    CFilmFormatDlg chooser(m_colours, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // For the "全部" choice, rows and columns are 0 here.
    applyFilmFormat(chooser.m_nRows, chooser.m_nColumns);
}

void CFilmPrintDlg::applyFilmFormat(int rows, int columns)
{
    // 0 x 0 lays the film out automatically; the layout answers the rows and columns it chose.
    if (CImageSet *film = m_wndPreview->imageSet())
        film->SetLayout(rows, columns);
    // The manager takes columns before rows. The automatic 0 x 0 layout is not passed on, so the
    // printer keeps its previous display format.
    if (rows > 0 && columns > 0)
        reportPrintFailure(
            m_pPrintManager->SetDisplayFormat(static_cast<unsigned long>(columns), static_cast<unsigned long>(rows)));
    m_wndPreview->update();
}

void CFilmPrintDlg::OnDeleteImage()
{
    DVPSStoredPrint *storedPrint = storedPrintOf(m_pPrintManager);
    if (storedPrint == nullptr)
        return;
    CImageSet *film = m_wndPreview->imageSet();
    const int index = film ? film->GetCurrentIndex() : -1;
    // The toolkit takes the index unsigned: -1 must not reach it as a huge box number.
    const OFCondition status = index < 0 ? EC_IllegalCall : storedPrint->deleteImage(static_cast<size_t>(index));
    if (status != EC_Normal) {
        qCWarning(lcPrint).noquote() << "image box" << index << "not deleted:" << status.text();
        notifyError(QStringLiteral("不能从队列中删除此图像"));
        return;
    }
    // film is not null here: without a set, the index is -1, the status is EC_IllegalCall, and the
    // method has already returned.
    film->CloseImage(-1);
    m_wndPreview->update();
}

void CFilmPrintDlg::OnDeleteAll()
{
    DVPSStoredPrint *storedPrint = storedPrintOf(m_pPrintManager);
    if (storedPrint == nullptr)
        return;
    // Asking to delete as many images as the stored print holds clears every image box.
    storedPrint->deleteMultipleImages(storedPrint->getNumberOfImages());
    if (CImageSet *film = m_wndPreview->imageSet())
        film->CloseAll();
    m_wndPreview->update();
}

void CFilmPrintDlg::OnPrintSettings()
{
    CPrintSettingsDlg settings(this);
    settings.exec();
}

void CFilmPrintDlg::OnMinimize()
{
    showMinimized();
}

void CFilmPrintDlg::closeEvent(QCloseEvent *event)
{
    Message question;
    question.icon = MessageIcon::Warning;
    question.text = QStringLiteral("您想取消打印么");
    question.caption = QStringLiteral("警告");
    question.buttons = MessageButtons::YesNo;
    // Enter keeps the film.
    question.defaultAnswer = MessageAnswer::No;
    // Yes clears the film first. Either answer then lets the close go ahead, so the window is
    // hidden in both cases.
    if (notifier().show(question) == MessageAnswer::Yes)
        OnDeleteAll();
    QDialog::closeEvent(event);
}
