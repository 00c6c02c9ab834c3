/*
 * Builds the film format dialog: twenty basic layout buttons in a grid, plus "全部" and "设置"
 * buttons. A click on a basic button stores its rows and columns and accepts the dialog, while
 * "全部" stores zero for both. Each button's object name is its numeric id, which is how button(id)
 * finds it.
 */
#include "print/ui/FilmFormatDlg.h"

#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct FilmFormat {
    int id;
    int rows;
    int columns;
};

// The basic formats, in the order of their grid of five rows of four.
const FilmFormat kBasicFormats[] = {
    {1045, 1, 1}, {1042, 2, 1}, {1053, 1, 2}, {1046, 2, 2}, {1047, 2, 3}, {1051, 3, 2}, {1043, 3, 3},
    {1052, 3, 4}, {1044, 4, 3}, {1054, 4, 4}, {1055, 4, 5}, {1056, 5, 4}, {1057, 5, 5}, {1058, 5, 6},
    {1059, 6, 5}, {1060, 6, 6}, {1061, 6, 7}, {1062, 7, 6}, {1063, 7, 7}, {1064, 8, 8},
};
// Basic buttons go to row place / 4 and column place % 4: the sixth entry, 3X2 with index 5, lands
// at row 1, column 1, and twenty entries fill five rows.
constexpr int kGridColumns = 4;
constexpr int kAllImagesId = 1049;
constexpr int kSetId = 1048;
constexpr int kPictureSide = 32;
constexpr QSize kButtonSize(52, 56);

const QColor kPictureBackground(99, 182, 170);
const QColor kPictureText(32, 32, 32);

QIcon formatPicture(const QString &label)
{
    QPixmap picture(kPictureSide, kPictureSide);
    picture.fill(kPictureBackground);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(label.size() > 3 ? 9 : 11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kPictureText);
    painter.drawText(picture.rect(), Qt::AlignCenter, label);
    return QIcon(picture);
}

QToolButton *makeButton(int id, const QString &label, const FilmDialogColours &colours, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The id becomes the object name so that button(id) can find this button later.
    button->setObjectName(QString::number(id));
    button->setIcon(formatPicture(label));
    button->setIconSize(QSize(kPictureSide, kPictureSide));
    button->setFixedSize(kButtonSize);
    // Unpacks the COLORREF; name() gives "#rrggbb" for the style sheet.
    const QColor face(GetRValue(colours.buttonFace), GetGValue(colours.buttonFace), GetBValue(colours.buttonFace));
    button->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; }").arg(face.name()));
    return button;
}

} // namespace

CFilmFormatDlg::CFilmFormatDlg(const FilmDialogColours &colours, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("打印格式"));
    applyFilmDialogColours(*this, colours);

    auto *basic = new QGroupBox(QStringLiteral("基本打印格式"), this);
    auto *grid = new QGridLayout(basic);
    int place = 0;
    for (const FilmFormat &format : kBasicFormats) {
        QToolButton *button =
            makeButton(format.id, QStringLiteral("%1X%2").arg(format.rows).arg(format.columns), colours, basic);
        // The format is captured by value, so each button keeps its own rows and columns after the
        // loop moves on.
        connect(button, &QToolButton::clicked, this, [this, format] { choose(format.rows, format.columns); });
        grid->addWidget(button, place / kGridColumns, place % kGridColumns);
        ++place;
    }

    auto *other = new QGroupBox(QStringLiteral("其它打印格式"), this);
    auto *otherRow = new QGridLayout(other);
    QToolButton *all = makeButton(kAllImagesId, QStringLiteral("全部"), colours, other);
    connect(all, &QToolButton::clicked, this, [this] { choose(0, 0); });
    // "设置" has no format of its own: a click on it does nothing.
    QToolButton *set = makeButton(kSetId, QStringLiteral("设置"), colours, other);
    // Columns 0 and 1 stay empty, which pushes both buttons to the right of the row.
    otherRow->addWidget(all, 0, 2);
    otherRow->addWidget(set, 0, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(basic);
    layout->addWidget(other);
}

QAbstractButton *CFilmFormatDlg::button(int id) const
{
    // findChild searches recursively, so it reaches buttons inside the group boxes; an unknown id
    // gives nullptr.
    return findChild<QAbstractButton *>(QString::number(id));
}

void CFilmFormatDlg::choose(int rows, int columns)
{
    m_nRows = rows;
    m_nColumns = columns;
    // The stored counts are set before accept, so the caller can read them once the dialog returns
    // Accepted.
    accept();
}
