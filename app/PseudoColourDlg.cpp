/*
 * Lists the twelve pseudo-colour schemes, each as a text from kSchemeTexts with an icon painted
 * from a gradient through the scheme's colours. Schemes are numbered 1 to 12 outside the dialog
 * and rows 0 to 11 inside it; pseudoColourSchemeText and choosePseudoColourScheme convert between
 * the two. accept records the current row only when that row is also selected, and -1 otherwise.
 * choosePseudoColourScheme maps both -1 and Cancel to 0.
 */
#include "app/PseudoColourDlg.h"

#include "app/DialogButtons.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include <vector>

namespace {

constexpr int kPictureWidth = 32;
constexpr int kPictureHeight = 15;
constexpr int kItemHeight = 16;

const char *const kSchemeTexts[CPseudoColourDlg::kSchemeCount] = {
    "    1  常规灰度编码",   "    2  逆灰度编码",     "    3  红色饱和度编码", "    4  绿色饱和度编码",
    "    5  蓝色饱和度编码", "    6  黄色饱和度编码", "    7  青色饱和度编码", "    8  紫色饱和度编码",
    "    9  彩虹编码 1",     "    10 彩虹编码 2",     "    11 热金属编码 1",   "    12 热金属编码 2"};

// The colours a scheme runs through from the darkest value to the brightest, evenly spaced.
std::vector<QColor> schemeColours(int scheme)
{
    // Scheme 12 and any number outside 1 to 11 take the default list, so every list has at least
    // two colours.
    switch (scheme) {
    case 1:
        return {Qt::black, Qt::white};
    case 2:
        return {Qt::white, Qt::black};
    case 3:
        return {Qt::black, Qt::red};
    case 4:
        return {Qt::black, Qt::green};
    case 5:
        return {Qt::black, Qt::blue};
    case 6:
        return {Qt::black, Qt::yellow};
    case 7:
        return {Qt::black, Qt::cyan};
    case 8:
        return {Qt::black, Qt::magenta};
    case 9:
        return {Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    case 10:
        return {Qt::magenta, Qt::blue, Qt::cyan, Qt::green, Qt::yellow, Qt::red};
    case 11:
        return {Qt::black, QColor(128, 0, 0), Qt::red, QColor(255, 160, 0), Qt::yellow, Qt::white};
    default:
        return {Qt::black, Qt::darkBlue, Qt::magenta, Qt::red, Qt::yellow, Qt::white};
    }
}

} // namespace

QString pseudoColourSchemeText(int scheme)
{
    // A number outside 1 to 12 gives an empty text.
    if (scheme < 1 || scheme > CPseudoColourDlg::kSchemeCount)
        return QString();
    return QString::fromUtf8(kSchemeTexts[scheme - 1]);
}

QImage pseudoColourSchemePicture(int scheme)
{
    QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
    // A horizontal gradient from column 0 to column 31, so dark values sit at the left edge.
    QLinearGradient ramp(0, 0, kPictureWidth - 1, 0);
    const std::vector<QColor> colours = schemeColours(scheme);
    for (std::size_t i = 0; i < colours.size(); ++i)
        ramp.setColorAt(double(i) / double(colours.size() - 1), colours[i]);
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), ramp);
    painter.setPen(Qt::gray);
    // The grey outline covers the outermost pixels, columns 0 to 31 and rows 0 to 14.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

CPseudoColourDlg::CPseudoColourDlg(int position, QWidget *parent)
    : QDialog(parent), m_nScheme(position >= 0 && position < kSchemeCount ? position : 0)
{
    setWindowTitle(QStringLiteral("选择伪彩色编码"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("schemeList"));
    m_list->setIconSize(QSize(kPictureWidth, kPictureHeight));
    m_list->setUniformItemSizes(true);
    for (int scheme = 1; scheme <= kSchemeCount; ++scheme) {
        auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(pseudoColourSchemePicture(scheme))),
                                         pseudoColourSchemeText(scheme), m_list);
        // Width 0 leaves the width to the list. The height of 18 gives the 15-pixel picture some
        // room.
        item->setSizeHint(QSize(0, kItemHeight + 2));
    }
    m_list->setCurrentRow(m_nScheme);
    // A double click chooses, as a list of choices usually does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    QDialogButtonBox *buttons = okCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(line);
    layout->addWidget(buttons);
}

void CPseudoColourDlg::accept()
{
    // A row can be current without being selected, for instance after it is deselected, and then
    // -1 is recorded.
    m_nScheme = m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1;
    QDialog::accept();
}

int choosePseudoColourScheme(QWidget *parent)
{
    // The dialog always opens on scheme 1, whatever was chosen before.
    CPseudoColourDlg dialog(0, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.position() < 0)
        return 0;
    // Row 4, for example, becomes scheme 5.
    return dialog.position() + 1;
}
