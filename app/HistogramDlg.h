#pragma once
// Grey-level histogram of one image bitmap: 256 one-pixel bars above a grey ramp, with the least and
// the most frequent level and their counts. No command opens it.

#include "image/pixels/Histogram.h"

#include <QDialog>

#include <cstdint>

class QLabel;

class CHistogramDlg : public QDialog {
    Q_OBJECT

public:
    // The bits (bottom-up rows padded to four bytes, 8 or 24 bits per pixel) must outlive the dialog.
    CHistogramDlg(const std::uint8_t *bits, int width, int height, int bitCount, QWidget *parent = nullptr);

    const Histogram &GetHistogram() const { return m_histogram; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ComputeHistogram();
    QLabel *addLabel(const QString &text, int x, int y, int width);

    const std::uint8_t *m_bits;
    int m_nWidth;
    int m_nHeight;
    int m_nBitCount;
    Histogram m_histogram;
    QLabel *m_smallestCount = nullptr;
    QLabel *m_smallestLevel = nullptr;
    QLabel *m_largestCount = nullptr;
    QLabel *m_largestLevel = nullptr;
};
