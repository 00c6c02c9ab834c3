/*
 * Builds one panel widget from a table of PanelControl rows. Each row's rectangle is converted
 * from dialog units to pixels with the panel's dialog font. Each button is named after its control
 * id, which is how button() finds it later. Push-radios and radios share one exclusive
 * QButtonGroup. A click first clears the partner panel's radios, then hands the command to
 * CommandTable along the route its target names. The partner is found by caption through the
 * parent CPanelBar, so it is only reached once the panel sits in that bar.
 */
#include "shell/CommandPanel.h"

#include "shell/CommandTable.h"
#include "shell/PanelBar.h"
#include "shell/PanelStyle.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

CommandPanel::CommandPanel(CommandTable &commands, QSize size, const std::vector<PanelControl> &controls,
                           QWidget *parent)
    : QWidget(parent), m_commands(commands), m_dialogFont(panelDialogFont()), m_enlargedFont(enlargedFont(m_dialogFont))
{
    setFont(m_dialogFont);
    // sizeHint() returns this pixel size. Computing it with the same font as the controls keeps
    // the panel and its contents in proportion.
    m_size = dialogUnitsToPixels(m_dialogFont, QRect(QPoint(0, 0), size)).size();
    applyPanelColours(this);
    // Must exist before the loop, because createButton adds every push-radio and radio to it.
    m_radios = new QButtonGroup(this);
    // Group boxes come first in the tables' reading order but must stay under the buttons.
    for (const PanelControl &control : controls) {
        QWidget *widget = createControl(control);
        widget->setGeometry(
            dialogUnitsToPixels(m_dialogFont, QRect(control.x, control.y, control.width, control.height)));
        if (control.kind == PanelControl::GroupBox || control.kind == PanelControl::Picture)
            widget->lower();
        widget->setEnabled(control.state != PanelControl::Disabled);
        widget->setVisible(control.state != PanelControl::Hidden);
    }
}

QWidget *CommandPanel::createControl(const PanelControl &control)
{
    const QString caption = QString::fromUtf8(control.caption);
    switch (control.kind) {
    case PanelControl::GroupBox:
        return new QGroupBox(caption, this);
    case PanelControl::Picture: {
        auto *picture = new QLabel(this);
        // Pictures ignore their caption and show one fixed logo, rendered at 170×60 and then
        // stretched to the control's rectangle.
        picture->setPixmap(QIcon(QStringLiteral(":/panels/logo.svg")).pixmap(QSize(170, 60)));
        picture->setScaledContents(true);
        return picture;
    }
    default:
        return createButton(control);
    }
}

QAbstractButton *CommandPanel::createButton(const PanelControl &control)
{
    const QString caption = QString::fromUtf8(control.caption);
    QAbstractButton *button = nullptr;
    if (control.kind == PanelControl::Radio) {
        button = new QRadioButton(caption, this);
        button->setFont(m_enlargedFont);
    } else {
        button = new QPushButton(caption, this);
        button->setCheckable(control.kind == PanelControl::PushRadio);
        styleButton(button, m_enlargedFont);
    }
    // button() searches for this name. Group boxes and pictures never get one, so their -1 id
    // finds nothing.
    button->setObjectName(QString::number(control.id));
    // Both PushRadio and Radio join the single group, which is exclusive by default. For example,
    // checking 平移 in the image-tool panel unchecks 选择.
    if (control.kind != PanelControl::PushButton)
        m_radios->addButton(button, control.id);
    // The lambda holds its own copy of the row, so the click handler reads the kind, command and
    // target of that row.
    connect(button, &QAbstractButton::clicked, this, [this, control] { clicked(control); });
    return button;
}

void CommandPanel::clicked(const PanelControl &control)
{
    if (control.kind != PanelControl::PushButton)
        clearPartnerRadios();
    // A Nothing target sends no command. View reaches only the view and its document. Frame takes
    // the full route.
    if (control.target == PanelControl::View)
        m_commands.sendToView(control.command);
    else if (control.target == PanelControl::Frame)
        m_commands.send(control.command);
}

void CommandPanel::clearPartnerRadios() const
{
    if (m_partnerCaption.isEmpty())
        return;
    // Outside a CPanelBar, or with no panel of that caption, nothing is cleared.
    auto *bar = qobject_cast<CPanelBar *>(parentWidget());
    if (CommandPanel *partner = bar ? bar->findPanel<CommandPanel>(m_partnerCaption) : nullptr)
        partner->clearRadios();
}

void CommandPanel::clearRadios()
{
    // An exclusive group refuses to uncheck its checked button.
    m_radios->setExclusive(false);
    for (QAbstractButton *radio : m_radios->buttons())
        radio->setChecked(false);
    m_radios->setExclusive(true);
}

QAbstractButton *CommandPanel::button(int id) const
{
    // Controls are created with the panel as parent, so searching direct children is enough.
    return findChild<QAbstractButton *>(QString::number(id), Qt::FindDirectChildrenOnly);
}

int CommandPanel::checkedRadio() const
{
    const int id = m_radios->checkedId();
    // QButtonGroup reports -1 when nothing is checked. This becomes 0, which no button row uses as
    // an id.
    return id == -1 ? 0 : id;
}
