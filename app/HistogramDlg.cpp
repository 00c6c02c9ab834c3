/*
 * Shows a fixed-size histogram dialog whose labels and OK button are placed by absolute geometry,
 * with no layout. The constructor computes the histogram once from the caller's bits and writes
 * the least and most frequent levels and their counts into four named labels. paintEvent draws two
 * one-pixel frames, a grey ramp with one column per level, and a black bar above each level whose
 * height from HistogramBarHeights is positive. The frame constants and the hard-coded offsets in
 * paintEvent must change together.
 */
#include "app/HistogramDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

// Covers rows 29 to 129. A bar of height h fills rows 130 - h to 129, the frame's lowest row.
const QRect kGraphFrame(11, 29, 258, 101);
const QRect kRampFrame(11, 134, 258, 12);
constexpr int kBarBase = 130;

// A one-pixel outline of the rect shrunk by one covers exactly the frame's pixels; for kGraphFrame
// these are columns 11 to 268.
void drawSunkenFrame(QPainter &painter, const QRect &frame)
{
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

} // namespace

CHistogramDlg::CHistogramDlg(const std::uint8_t *bits, int width, int height, int bitCount, QWidget *parent)
    : QDialog(parent), m_bits(bits), m_nWidth(width), m_nHeight(height), m_nBitCount(bitCount)
{
    setWindowTitle(QString::fromUtf8("直方图"));
    // The size is fixed because every child is placed at fixed coordinates.
    setFixedSize(280, 210);
    addLabel(QString::fromUtf8("原图像"), 11, 8, 80);
    addLabel(QStringLiteral("0"), 11, 148, 20);
    addLabel(QStringLiteral("255"), 248, 148, 30);
    addLabel(QString::fromUtf8("最少："), 11, 166, 40);
    m_smallestCount = addLabel(QString(), 50, 166, 70);
    addLabel(QString::fromUtf8("值："), 125, 166, 30);
    m_smallestLevel = addLabel(QString(), 155, 166, 40);
    addLabel(QString::fromUtf8("最多："), 11, 186, 40);
    m_largestCount = addLabel(QString(), 50, 186, 70);
    addLabel(QString::fromUtf8("值："), 125, 186, 30);
    m_largestLevel = addLabel(QString(), 155, 186, 40);
    m_smallestCount->setObjectName(QStringLiteral("smallestCount"));
    m_smallestLevel->setObjectName(QStringLiteral("smallestLevel"));
    m_largestCount->setObjectName(QStringLiteral("largestCount"));
    m_largestLevel->setObjectName(QStringLiteral("largestLevel"));

    auto *ok = new QPushButton(QString::fromUtf8("确定"), this);
    ok->setGeometry(205, 176, 64, 24);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ComputeHistogram();
}

QLabel *CHistogramDlg::addLabel(const QString &text, int x, int y, int width)
{
    auto *label = new QLabel(text, this);
    label->setGeometry(x, y, width, 16);
    return label;
}

void CHistogramDlg::ComputeHistogram()
{
    // The :: prefix reaches the free function; unqualified, the name would find this argument-less
    // member.
    m_histogram = ::ComputeHistogram(m_bits, m_nWidth, m_nHeight, m_nBitCount);
    m_smallestCount->setText(QString::number(m_histogram.smallest));
    m_smallestLevel->setText(QString::number(m_histogram.smallestLevel));
    m_largestCount->setText(QString::number(m_histogram.largest));
    m_largestLevel->setText(QString::number(m_histogram.largestLevel));
}

void CHistogramDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Without bits, only the base dialog and its labels are painted.
    if (!m_bits)
        return;
    QPainter painter(this);
    drawSunkenFrame(painter, kGraphFrame);
    drawSunkenFrame(painter, kRampFrame);
    const auto heights = HistogramBarHeights(m_histogram);
    for (int level = 0; level < 256; ++level) {
        // Level 0 lands in column 12 and level 255 in column 267, inside kRampFrame's columns 11
        // to 268. The ramp fills rows 135 to 144, inside its rows 134 to 145.
        painter.fillRect(level + 12, 135, 1, 10, QColor(level, level, level));
        if (heights[level] > 0)
            painter.fillRect(level + 12, kBarBase - heights[level], 1, heights[level], Qt::black);
    }
}
