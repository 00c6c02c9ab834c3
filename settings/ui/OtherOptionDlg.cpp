/*
 * Builds the "其它选项" page: four spin boxes for the magnifier and cine values, and five buttons that
 * open the injected colour and font choosers and show each result on one of three black sample
 * labels. The numbers travel through setOptions and options(). Colours and fonts live in m_styles,
 * which setStyles replaces, the button handlers edit in place, and styles() hands back. Nothing is
 * written to storage here; the owner reads both sides when it saves.
 */
#include "settings/ui/OtherOptionDlg.h"

#include "common/SettingRanges.h"
#include "settings/ui/ColourLabel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// This is the point size setStyles forces on both annotation samples, whatever size the annotation
// font carries.
constexpr int kAnnotationSamplePoints = 9;
const char kAnnotationSampleText[] = "CalvenneOrvalis计算机公司";
const char kPatientSampleText[] = "病人信息字体";

// QSpinBox clamps setValue to this range, so a stored value 10 above the maximum shows as the
// maximum, and options() then returns the maximum.
QSpinBox *numberBox(IntRange range, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setRange(range.min, range.max);
    return box;
}

// Every sample starts with a black background; afterwards only its text colour and font change.
CColourLabel *sample(const char *text, QWidget *parent)
{
    auto *label = new CColourLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->SetBkColor(RGB(0, 0, 0));
    label->SetText(QString::fromUtf8(text));
    label->setMinimumHeight(32);
    return label;
}

} // namespace

// The initialisers run in the header's member order, so every spin box and sample exists before
// the body lays them out.
COtherOptionDlg::COtherOptionDlg(SettingsChoosers choosers, QWidget *parent)
    : QWidget(parent), m_choosers(std::move(choosers)),
      // The view takes any size it can draw; the arrows step through it.
      m_width(numberBox(SettingRanges::kMagnifierSize, this)), m_height(numberBox(SettingRanges::kMagnifierSize, this)),
      m_scale(numberBox(SettingRanges::kMagnifierScale, this)), m_speed(numberBox(SettingRanges::kCineSpeed, this)),
      m_patientSample(sample(kPatientSampleText, this)), m_annotationSample(sample(kAnnotationSampleText, this)),
      m_selectedSample(sample(kAnnotationSampleText, this))
{
    setWindowTitle(QStringLiteral("其它选项"));
    auto *magnifier = new QGroupBox(QStringLiteral("放大镜参数设置"), this);
    auto *magnifierRows = new QFormLayout(magnifier);
    magnifierRows->addRow(QStringLiteral("放大镜宽度："), m_width);
    magnifierRows->addRow(QStringLiteral("放大镜高度："), m_height);
    magnifierRows->addRow(QStringLiteral("放大倍数："), m_scale);

    auto *overlay = new QGroupBox(QStringLiteral("覆盖信息设置"), this);
    auto *overlayRows = new QGridLayout(overlay);
    auto *selectedColour = new QPushButton(QStringLiteral("选中色(&S)..."), overlay);
    auto *normalColour = new QPushButton(QStringLiteral("正常色(&N)..."), overlay);
    auto *annotationFont = new QPushButton(QStringLiteral("字体(&F)..."), overlay);
    auto *patientColour = new QPushButton(QStringLiteral("颜色(&C)..."), overlay);
    auto *patientFont = new QPushButton(QStringLiteral("字体(&F)..."), overlay);
    // The object names let the buttons be found by name, since only local pointers to them are
    // kept.
    selectedColour->setObjectName(QStringLiteral("selectedColour"));
    normalColour->setObjectName(QStringLiteral("normalColour"));
    annotationFont->setObjectName(QStringLiteral("annotationFont"));
    patientColour->setObjectName(QStringLiteral("patientColour"));
    patientFont->setObjectName(QStringLiteral("patientFont"));
    overlayRows->addWidget(selectedColour, 0, 0);
    overlayRows->addWidget(m_selectedSample, 0, 1);
    overlayRows->addWidget(normalColour, 1, 0);
    overlayRows->addWidget(m_annotationSample, 1, 1);
    overlayRows->addWidget(annotationFont, 2, 0);
    overlayRows->addWidget(patientColour, 3, 0);
    overlayRows->addWidget(patientFont, 4, 0);
    // The patient sample spans rows 3 and 4, so it sits beside both patient buttons.
    overlayRows->addWidget(m_patientSample, 3, 1, 2, 1);

    auto *cine = new QGroupBox(QStringLiteral("电影播放设置"), this);
    auto *cineRows = new QFormLayout(cine);
    cineRows->addRow(QStringLiteral("速度："), m_speed);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(magnifier);
    layout->addWidget(overlay);
    layout->addWidget(cine);
    layout->addStretch();

    connect(selectedColour, &QPushButton::clicked, this, &COtherOptionDlg::OnSelectedColour);
    connect(normalColour, &QPushButton::clicked, this, &COtherOptionDlg::OnNormalColour);
    connect(annotationFont, &QPushButton::clicked, this, &COtherOptionDlg::OnAnnotationFont);
    connect(patientColour, &QPushButton::clicked, this, &COtherOptionDlg::OnPatientColour);
    connect(patientFont, &QPushButton::clicked, this, &COtherOptionDlg::OnPatientFont);
    // Starting from default-constructed options and styles gives every box and sample a defined
    // value before the owner calls the setters.
    setOptions(OtherOptions());
    setStyles(OverlayStyles());
}

void COtherOptionDlg::setOptions(const OtherOptions &options)
{
    // Each value passes through its spin box range, so options() can return a clamped value rather
    // than the one given here.
    m_width->setValue(options.magnifierWidth);
    m_height->setValue(options.magnifierHeight);
    m_scale->setValue(options.magnifierScale);
    m_speed->setValue(options.cineSpeed);
}

OtherOptions COtherOptionDlg::options() const
{
    OtherOptions options;
    options.magnifierWidth = m_width->value();
    options.magnifierHeight = m_height->value();
    options.magnifierScale = m_scale->value();
    options.cineSpeed = m_speed->value();
    return options;
}

void COtherOptionDlg::setStyles(const OverlayStyles &styles)
{
    // m_styles keeps the fonts whole; the fixed annotation size below is applied to the samples
    // only.
    m_styles = styles;
    m_patientSample->SetFont(styles.patientTextFont);
    m_patientSample->SetTextColor(styles.patientText);
    // The annotation samples start in the label's own face at a small size, whatever the font.
    for (CColourLabel *label : {m_annotationSample, m_selectedSample}) {
        label->SetFont(styles.annotationFont);
        label->SetFontSize(kAnnotationSamplePoints);
    }
    m_selectedSample->SetTextColor(styles.selectedAnnotation);
    m_annotationSample->SetTextColor(styles.annotation);
}

void COtherOptionDlg::chooseColour(COLORREF &colour, CColourLabel *sample)
{
    // The chooser starts at the current colour; nullopt, which means cancel, leaves both the
    // stored colour and the sample as they were.
    const std::optional<COLORREF> chosen = m_choosers.colour(colour, this);
    if (!chosen)
        return;
    // colour refers to a field of m_styles, so this write is what styles() returns later.
    colour = *chosen;
    sample->SetTextColor(colour);
}

void COtherOptionDlg::OnSelectedColour()
{
    chooseColour(m_styles.selectedAnnotation, m_selectedSample);
}

void COtherOptionDlg::OnNormalColour()
{
    chooseColour(m_styles.annotation, m_annotationSample);
}

void COtherOptionDlg::OnPatientColour()
{
    chooseColour(m_styles.patientText, m_patientSample);
}

void COtherOptionDlg::OnAnnotationFont()
{
    // The chosen font goes to both annotation samples because normal and selected annotations
    // share one font; unlike setStyles, no fixed point size is applied after it.
    const std::optional<QFont> chosen = m_choosers.font(m_styles.annotationFont, this);
    if (!chosen)
        return;
    m_styles.annotationFont = *chosen;
    m_annotationSample->SetFont(*chosen);
    m_selectedSample->SetFont(*chosen);
}

void COtherOptionDlg::OnPatientFont()
{
    const std::optional<QFont> chosen = m_choosers.font(m_styles.patientTextFont, this);
    if (!chosen)
        return;
    // Only the patient sample shows this font.
    m_styles.patientTextFont = *chosen;
    m_patientSample->SetFont(*chosen);
}
