#pragma once
// "电影播放": play, stop and step the view's cine through the command table, and the playback
// speed in frames per second on a slider whose value shows below it.

#include <QFont>
#include <QSize>
#include <QWidget>

class CommandTable;
class QAbstractButton;
class QLabel;
class QSlider;

class CCinePanel : public QWidget {
    Q_OBJECT
public:
    explicit CCinePanel(CommandTable &commands, QWidget *parent = nullptr);

    QSlider *speedSlider() const { return m_wndSpeedSlider; }
    QLabel *speedText() const { return m_wndSpeedText; }
    // The button of control `id` (the command ids themselves, and 1080), or nullptr.
    QAbstractButton *button(int id) const;

    QSize sizeHint() const override { return m_size; }

signals:
    // The slider moved: the frames per second to play at.
    void speedChanged(int framesPerSecond);

private:
    void createButtons();
    void OnVScroll(int value);

    CommandTable &m_commands;
    QFont m_dialogFont;
    QSize m_size;
    QSlider *m_wndSpeedSlider = nullptr;
    QLabel *m_wndSpeedText = nullptr;
};
