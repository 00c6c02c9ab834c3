// What the view hands out: the current image saved as a bitmap or JPEG file, the rendered cell
// handed to the report program, the texts of the printed report, the settings dialogs it opens and
// the texts of two status-bar panes.
#include "app/QuenviaView.h"

#include "image/display/ImageCell.h"
#include "image/display/ImageSet.h"
#include "image/formats/ImageFile.h"
#include "platform/FileDialog.h"
#include "platform/FileNames.h"
#include "platform/Notifier.h"
#include "platform/ReportHandOff.h"
#include "platform/SharedBlock.h"
#include "settings/ProfileSettings.h"
#include "shell/AppGlobals.h"
#include "shell/CommandIds.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstdint>

namespace {

const char kSaveAsFilter[] = "位图文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||";
// Entries of the Save As filter.
constexpr int kAllFilesEntry = 1;
constexpr int kSaveAsJpegQuality = 100;

// The wait cursor for as long as it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

enum class SaveFormat { Bitmap, Jpeg, Other, Unnamed };

// The format a typed extension names: a name with no extension, or one that is no picture format,
// gets the filter's extension added.
SaveFormat typedFormat(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bmp"))
        return SaveFormat::Bitmap;
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return SaveFormat::Jpeg;
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
        return SaveFormat::Other;
    return SaveFormat::Unnamed;
}

// A bitmap is written of a DICOM, bitmap or JPEG image, a JPEG file only of an image read from one.
bool canWrite(ImageFormat source, SaveFormat target)
{
    return (target == SaveFormat::Bitmap && source != ImageFormat::Seq) ||
           (target == SaveFormat::Jpeg && source == ImageFormat::Jpeg);
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Writes the cell as drawn into a JPEG file at `path`. The image's folder may be shared with other
// users: the file is made anew under a name of our own and renamed over `path`, never written
// through a link planted there.
bool writeReportJpeg(CImageCell &cell, const QString &path)
{
    return cell.RenderToJpeg(fileNameToBytes(QFileInfo(path).absoluteFilePath()).constData());
}

} // namespace

void CQuenviaView::registerOutputCommands()
{
    const std::pair<int, void (CQuenviaView::*)()> commands[] = {
        {Cmd::FileSaveAs, &CQuenviaView::OnFileSaveAs},
        {Cmd::PrintInformation, &CQuenviaView::OnPrintInfo},
        {Cmd::SystemSettings, &CQuenviaView::OnSystemSettings},
        {Cmd::WindowPresetEditor, &CQuenviaView::OnWindowPresetEditor}};
    for (const auto &[id, command] : commands) {
        onCommand(id, [this, command = command] { (this->*command)(); });
        onUpdate(id, [](CmdUI &ui) { ui.Enable(); });
    }
    onCommand(Cmd::PasteToReport, [this] { reportHandOffFailure(OnPasteToReport()); });
    onUpdate(Cmd::PasteToReport, [](CmdUI &ui) { ui.Enable(); });

    onUpdate(Cmd::PaneCtValue, [this](CmdUI &ui) {
        ui.Enable();
        ui.SetText(ctValuePaneText());
    });
    onUpdate(Cmd::PaneImageSize, [this](CmdUI &ui) {
        ui.Enable();
        ui.SetText(imageSizePaneText());
    });
    // The rows and columns pane keeps the text it was made with.
    onUpdate(Cmd::PaneRowsColumns, [](CmdUI &) {});
}

void CQuenviaView::OnFileSaveAs()
{
    const SaveChoice choice = chooseFileToSaveAs(QString::fromUtf8(kSaveAsFilter));
    if (choice.path.isEmpty())
        return;
    if (!hasImage())
        return;
    const SaveFormat typed = typedFormat(choice.path);
    const bool filterBitmap = choice.filterIndex != kAllFilesEntry;
    const SaveFormat format =
        typed != SaveFormat::Unnamed ? typed : (filterBitmap ? SaveFormat::Bitmap : SaveFormat::Jpeg);
    const QString path = typed != SaveFormat::Unnamed
                             ? choice.path
                             : choice.path + (filterBitmap ? QStringLiteral(".bmp") : QStringLiteral(".jpg"));
    if (!canWrite(ImageFormatForPath(imageSet().GetCurrentPath().c_str()), format)) {
        notifyError(QStringLiteral("当前图像不能保存为这种格式：\n%1").arg(shownPath(path)));
        return;
    }
    if (refuseLinkAt(path))
        return;
    const WaitCursor wait;
    const bool asBitmap = format == SaveFormat::Bitmap;
    // The dialog asked about the name typed; the extension added since may name another file.
    if (path != choice.path && QFileInfo::exists(path) &&
        ask(QStringLiteral("%1 已存在。\n要替换它吗？").arg(shownPath(path))) != MessageAnswer::Yes)
        return;
    const QByteArray name = fileNameToBytes(path);
    const bool saved =
        asBitmap ? imageSet().SaveBmp(name.constData()) : imageSet().SaveJpeg(name.constData(), kSaveAsJpegQuality);
    if (!saved)
        notifyError(QStringLiteral("图像保存失败：\n%1").arg(shownPath(path)));
}

ReportHandOff CQuenviaView::OnPasteToReport()
{
    CImageCell *cell = currentCell();
    if (!cell)
        return ReportHandOff::NoImage;
    const OFString imagePath = imageSet().GetCurrentPath();
    // The report program runs in a folder of its own: it is given the full path.
    const QString path =
        QFileInfo(fileNameFromBytes(QByteArray(imagePath.c_str(), int(imagePath.length())))).absoluteFilePath() +
        QLatin1String(kReportFileSuffix);
    if (refuseLinkAt(path))
        return ReportHandOff::NoFile;
    if (!writeReportJpeg(*cell, path)) {
        notifyError(
            QStringLiteral("贴图文件无法写入：\n%1\n请检查图像所在的文件夹是否可以写入。").arg(shownPath(path)));
        return ReportHandOff::NoFile;
    }
    const QString reportWindow = ProfileSettings(g_strIniPath).textValue(Setting::ReportWindowTitle);
    return handReportImageOff(path, reportWindow, kReportAnswerTimeoutMs, reportBlockName());
}

QString CQuenviaView::reportBlockName() const
{
    return m_reportBlockName.isEmpty() ? QString::fromLatin1(kReportBlockName) : m_reportBlockName;
}

bool CQuenviaView::refuseLinkAt(const QString &path)
{
    // Whoever planted a link there wants us to write onto the file it points at.
    if (!QFileInfo(path).isSymLink())
        return false;
    notifyError(QStringLiteral("%1 是一个链接，不能写入。\n请换一个文件名或文件夹。").arg(shownPath(path)));
    return true;
}

void CQuenviaView::reportHandOffFailure(ReportHandOff result)
{
    // No image is nothing to report, a file that could not be written was reported already, and
    // without a report program running the image simply waits in its file.
    switch (result) {
    case ReportHandOff::NoAnswer:
        notifyError(QStringLiteral("报告程序没有应答，图像可能没有贴入报告。"));
        break;
    case ReportHandOff::PathTooLong:
        notifyError(QStringLiteral("图像路径太长，无法传给报告程序。"));
        break;
    case ReportHandOff::NoBlock:
        notifyError(QStringLiteral("无法与报告程序交换数据，图像没有贴入报告。"));
        break;
    case ReportHandOff::BlockTaken: {
        // The report program looks for the block by its name alone: no other name can be handed to it.
        const QString block = reportBlockName();
        notifyError(QStringLiteral("共享内存 %1 被其他用户占用，贴图无法交给报告程序。\n请让管理员删除 /dev/shm%2。")
                        .arg(block, QString::fromUtf8(sharedBlockObjectName(block))));
        break;
    }
    case ReportHandOff::Answered:
    case ReportHandOff::NoWindow:
    case ReportHandOff::NoFile:
    case ReportHandOff::NoImage:
        break;
    }
}

void CQuenviaView::OnPrintInfo()
{
    if (!m_editReportTexts)
        return;
    ReportTexts texts = m_reportTexts;
    if (m_editReportTexts(texts))
        m_reportTexts = texts;
}

void CQuenviaView::OnSystemSettings()
{
    if (!m_runSystemSettings)
        return;
    m_runSystemSettings();
    update();
}

void CQuenviaView::OnWindowPresetEditor()
{
    if (m_editWindowPresets)
        m_editWindowPresets();
}

QString CQuenviaView::imageSizePaneText() const
{
    int width = 0;
    int height = 0;
    int bitCount = 0;
    imageSet().GetImageInfo(&width, &height, &bitCount);
    int bitmapWidth = 0;
    int bitmapHeight = 0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    float zoom = 1.0f;
    imageSet().GetMapping(&bitmapWidth, &bitmapHeight, &centerX, &centerY, &zoom);
    return QString::asprintf("图像尺寸：%d * %d * %d，放大比例：%5.3f", int(std::uint16_t(width)),
                             int(std::uint16_t(height)), int(std::uint16_t(bitCount)), double(zoom));
}

QString CQuenviaView::ctValuePaneText() const
{
    // Nothing is measured yet: a 0 would read as a measured value.
    return m_nCtValue ? QString::asprintf("CT值：%d", *m_nCtValue) : QString();
}
