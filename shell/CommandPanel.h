#pragma once
// A panel of the panel bar made of buttons that each send one command through the command table,
// laid out in dialog units from a table. Its radio buttons form one group; a radio click can first
// clear the radios of a partner panel, so that one mouse mode shows as pressed across both.

#include <QFont>
#include <QSize>
#include <QWidget>

#include <vector>

class CommandTable;
class QAbstractButton;
class QButtonGroup;

struct PanelControl {
    enum Kind { PushButton, PushRadio, Radio, GroupBox, Picture };
    enum Target { Nothing, View, Frame };
    enum State { Normal, Disabled, Hidden };

    int id; // -1 for group boxes and pictures
    Kind kind;
    const char *caption;
    int x, y, width, height; // dialog units
    int command;
    Target target;
    State state = Normal;
};

class CommandPanel : public QWidget {
    Q_OBJECT
public:
    // `size` in dialog units.
    CommandPanel(CommandTable &commands, QSize size, const std::vector<PanelControl> &controls,
                 QWidget *parent = nullptr);

    // The panel of the panel bar captioned `caption` whose radios a radio click here clears first.
    void setPartnerPanel(const QString &caption) { m_partnerCaption = caption; }
    // Every radio of the panel unchecked.
    void clearRadios();
    // The button of control `id`, or nullptr.
    QAbstractButton *button(int id) const;
    // The checked radio's control id, or 0.
    int checkedRadio() const;

    QSize sizeHint() const override { return m_size; }

private:
    QWidget *createControl(const PanelControl &control);
    QAbstractButton *createButton(const PanelControl &control);
    void clicked(const PanelControl &control);
    void clearPartnerRadios() const;

    CommandTable &m_commands;
    QFont m_dialogFont;
    QFont m_enlargedFont;
    QSize m_size;
    QButtonGroup *m_radios = nullptr;
    QString m_partnerCaption;
};
