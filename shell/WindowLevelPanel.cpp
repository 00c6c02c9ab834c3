/*
 * Builds a fixed-layout panel whose controls are placed in dialog units of the panel font and
 * coloured by the shared panel style. The two vertical sliders write m_nWidth and m_nLevel through
 * pointers handed to createSlider. Each user move then refreshes the disabled number fields and
 * emits windowLevelRequested. The view's own updates arrive through setRanges and showWindow under
 * signal blockers. The apply-to-all box reads and writes the profile setting directly.
 */
#include "shell/WindowLevelPanel.h"

#include "settings/ProfileSettings.h"
#include "shell/AppGlobals.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/PanelStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <tuple>

namespace {

// Until the view has an image to show, the sliders span this at 100.
constexpr int kInitialRange = 65535;
constexpr int kInitialValue = 100;
constexpr int kPageStep = 256;
constexpr int kLineStep = 16;

} // namespace

CWindowLevelPanel::CWindowLevelPanel(CommandTable &commands, QWidget *parent)
    : QWidget(parent), m_commands(commands), m_dialogFont(panelDialogFont())
{
    setFont(m_dialogFont);
    // This is the size that sizeHint returns: 129 by 286 dialog units converted with the panel
    // font.
    m_size = dialogUnitsToPixels(m_dialogFont, QRect(0, 0, 129, 286)).size();
    applyPanelColours(this);
    createControls();
    // Set after createControls, because showNumbers writes into the edits that createControls
    // makes; the sliders already hold this value.
    m_nWidth = m_nLevel = kInitialValue;
    // setChecked does not emit clicked, so loading the setting neither writes it back nor emits
    // applyToAllChanged.
    m_wndApplyAll->setChecked(ProfileSettings(g_strIniPath).applyToAllImages());
    showNumbers();
}

void CWindowLevelPanel::place(QWidget *widget, const QRect &dialogUnits) const
{
    widget->setGeometry(dialogUnitsToPixels(m_dialogFont, dialogUnits));
}

void CWindowLevelPanel::createControls()
{
    place(new QGroupBox(this), QRect(3, 1, 113, 62));
    place(new QGroupBox(QStringLiteral("窗宽窗位"), this), QRect(4, 67, 113, 209));

    m_wndPresetCombo = new QComboBox(this);
    place(m_wndPresetCombo, QRect(10, 8, 101, 12));
    applyFieldColours(m_wndPresetCombo);

    const QFont enlarged = enlargedFont(m_dialogFont);
    m_refreshButton = new QPushButton(QStringLiteral("刷新(&F)"), this);
    place(m_refreshButton, QRect(10, 24, 39, 18));
    styleButton(m_refreshButton, enlarged);
    m_presetEditorButton = new QPushButton(QStringLiteral("设置(&S)"), this);
    place(m_presetEditorButton, QRect(69, 24, 39, 18));
    styleButton(m_presetEditorButton, enlarged);
    connect(m_presetEditorButton, &QPushButton::clicked, this,
            [this] { m_commands.sendToView(Cmd::WindowPresetEditor); });

    m_wndApplyAll = new QCheckBox(QStringLiteral("操作应用所有图像"), this);
    place(m_wndApplyAll, QRect(10, 46, 76, 13));
    connect(m_wndApplyAll, &QCheckBox::clicked, this, &CWindowLevelPanel::OnApplyAll);

    // Each tuple gives the caption, the x position and the height in dialog units; both labels sit
    // at y 83, above their sliders.
    for (auto [text, x, height] : {std::tuple{"窗宽", 21, 11}, std::tuple{"窗位", 65, 12}}) {
        auto *label = new QLabel(QString::fromUtf8(text), this);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        place(label, QRect(x, 83, 30, height));
    }
    m_wndWidthSlider = createSlider(QRect(21, 98, 30, 148), &m_nWidth);
    m_wndLevelSlider = createSlider(QRect(65, 98, 30, 148), &m_nLevel);
    m_widthEdit = createNumber(QRect(21, 253, 30, 14));
    m_levelEdit = createNumber(QRect(65, 253, 30, 14));
}

QSlider *CWindowLevelPanel::createSlider(const QRect &dialogUnits, int *shownValue)
{
    auto *slider = new QSlider(Qt::Vertical, this);
    // The smallest value at the top, as on the desktop the panel comes from.
    slider->setInvertedAppearance(true);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setPageStep(kPageStep);
    slider->setSingleStep(kLineStep);
    // This wide range holds any starting value until the view narrows it through setRanges.
    slider->setRange(-kInitialRange, kInitialRange);
    slider->setValue(kInitialValue);
    place(slider, dialogUnits);
    applyFieldColours(slider);
    // Only the user's moves reach here: the view's updates block the sliders' signals.
    connect(slider, &QSlider::valueChanged, this, [this, shownValue](int value) {
        *shownValue = value;
        OnVScroll();
    });
    return slider;
}

QLineEdit *CWindowLevelPanel::createNumber(const QRect &dialogUnits)
{
    auto *edit = new QLineEdit(this);
    // Being disabled, the field only shows the number and cannot be edited.
    edit->setEnabled(false);
    place(edit, dialogUnits);
    applyFieldColours(edit);
    return edit;
}

void CWindowLevelPanel::setRanges(int levelMin, int levelMax, int widthMin, int widthMax)
{
    const QSignalBlocker levelBlocker(m_wndLevelSlider);
    const QSignalBlocker widthBlocker(m_wndWidthSlider);
    // With signals blocked, a value clamped into the new range emits nothing, so no window request
    // goes out.
    m_wndLevelSlider->setRange(levelMin, levelMax);
    m_wndWidthSlider->setRange(widthMin, widthMax);
}

void CWindowLevelPanel::showWindow(int level, int width)
{
    const QSignalBlocker levelBlocker(m_wndLevelSlider);
    const QSignalBlocker widthBlocker(m_wndWidthSlider);
    // Signals are blocked here for the same reason; the number fields are updated once, by
    // showNumbers at the end.
    m_wndLevelSlider->setValue(level);
    m_nLevel = level;
    m_wndWidthSlider->setValue(width);
    m_nWidth = width;
    showNumbers();
}

void CWindowLevelPanel::OnVScroll()
{
    showNumbers();
    // The level goes first, as the centre, and both values are widened to double.
    emit windowLevelRequested(double(m_nLevel), double(m_nWidth));
}

void CWindowLevelPanel::OnApplyAll(bool checked)
{
    // The setting is written before the signal, so a listener that reads the settings file already
    // sees the new value.
    ProfileSettings(g_strIniPath).setApplyToAllImages(checked);
    emit applyToAllChanged(checked);
}

void CWindowLevelPanel::showNumbers()
{
    m_widthEdit->setText(QString::number(m_nWidth));
    m_levelEdit->setText(QString::number(m_nLevel));
}
