/*
 * Builds the cine panel with fixed geometry: every rectangle is given in dialog units and
 * converted through the panel's dialog font. Buttons forward their ids to the view through
 * CommandTable, and the slider reports the speed through speedChanged while also updating the
 * label beneath it.
 */
#include "shell/CinePanel.h"

#include "common/SettingRanges.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "shell/PanelStyle.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// This is written into the label directly and set on the slider before the connect, so no
// speedChanged is emitted during construction.
constexpr int kInitialSpeed = 25;
// "反转(&R)" is a button of its own that sends nothing.
constexpr int kReverseButton = 1080;

struct CineButton {
    int id;
    const char *caption;
    int y;
};

// "最前" shows the last frame and "最后" the first, as the buttons have always done.
constexpr CineButton kButtons[] = {
    {Cmd::CinePlay, "播放(&P)", 36},   {Cmd::CineStop, "停止(&S)", 65},      {kReverseButton, "反转(&R)", 93},
    {Cmd::CineNext, "向前(&F)", 122},  {Cmd::CinePrevious, "向后(&B)", 154}, {Cmd::CineLast, "最前(&H)", 187},
    {Cmd::CineFirst, "最后(&E)", 219},
};

} // namespace

CCinePanel::CCinePanel(CommandTable &commands, QWidget *parent)
    : QWidget(parent), m_commands(commands), m_dialogFont(panelDialogFont())
{
    setFont(m_dialogFont);
    // sizeHint returns this value, so the panel's size follows the dialog font just as its
    // children do.
    m_size = dialogUnitsToPixels(m_dialogFont, QRect(0, 0, 124, 286)).size();
    applyPanelColours(this);

    auto *frame = new QGroupBox(this);
    frame->setGeometry(dialogUnitsToPixels(m_dialogFont, QRect(37, 4, 80, 270)));

    m_wndSpeedSlider = new QSlider(Qt::Vertical, this);
    m_wndSpeedSlider->setGeometry(dialogUnitsToPixels(m_dialogFont, QRect(6, 8, 28, 248)));
    // Inverted so that the slider's minimum sits at the top and values grow downwards.
    m_wndSpeedSlider->setInvertedAppearance(true);
    m_wndSpeedSlider->setTickPosition(QSlider::TicksBothSides);
    m_wndSpeedSlider->setRange(SettingRanges::kCinePanelSpeed.min, SettingRanges::kCinePanelSpeed.max);
    m_wndSpeedSlider->setValue(kInitialSpeed);
    connect(m_wndSpeedSlider, &QSlider::valueChanged, this, &CCinePanel::OnVScroll);

    m_wndSpeedText = new QLabel(QString::number(kInitialSpeed), this);
    m_wndSpeedText->setAlignment(Qt::AlignCenter);
    m_wndSpeedText->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_wndSpeedText->setGeometry(dialogUnitsToPixels(m_dialogFont, QRect(6, 260, 28, 14)));

    createButtons();
}

void CCinePanel::createButtons()
{
    const QFont enlarged = enlargedFont(m_dialogFont);
    for (const CineButton &entry : kButtons) {
        auto *button = new QPushButton(QString::fromUtf8(entry.caption), this);
        // The id becomes the object name that button() searches for. The buttons are created with
        // the panel as parent, not the group box, which matches FindDirectChildrenOnly.
        button->setObjectName(QString::number(entry.id));
        button->setGeometry(dialogUnitsToPixels(m_dialogFont, QRect(50, entry.y, 55, 18)));
        styleButton(button, enlarged);
        // The reverse button is created and styled but gets no connection.
        if (entry.id == kReverseButton)
            continue;
        const int id = entry.id;
        // id is captured by value, because entry is a loop variable.
        connect(button, &QPushButton::clicked, this, [this, id] { m_commands.sendToView(id); });
    }
}

QAbstractButton *CCinePanel::button(int id) const
{
    return findChild<QAbstractButton *>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void CCinePanel::OnVScroll(int value)
{
    m_wndSpeedText->setText(QString::number(value));
    emit speedChanged(value);
}
