#pragma once
// "窗宽窗位": the current window's width and level on two vertical sliders with the numbers below
// them, the apply-to-all switch and the window-preset editor button. The user's slider moves ask
// for a window (windowLevelRequested); the view answers through showWindow, which moves the
// sliders without asking again.

#include <QFont>
#include <QSize>
#include <QWidget>

class CommandTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;

class CWindowLevelPanel : public QWidget {
    Q_OBJECT
public:
    // The apply-to-all box starts as Quenvia/IsApplyAllImage of the settings file (g_strIniPath).
    explicit CWindowLevelPanel(CommandTable &commands, QWidget *parent = nullptr);

    // What the view drives: the sliders' ranges, then the window they show.
    void setRanges(int levelMin, int levelMax, int widthMin, int widthMax);
    void showWindow(int level, int width);

    int windowWidth() const { return m_nWidth; }
    int windowLevel() const { return m_nLevel; }
    QSlider *widthSlider() const { return m_wndWidthSlider; }
    QSlider *levelSlider() const { return m_wndLevelSlider; }
    QLineEdit *widthEdit() const { return m_widthEdit; }
    QLineEdit *levelEdit() const { return m_levelEdit; }
    QCheckBox *applyAllBox() const { return m_wndApplyAll; }
    QComboBox *presetCombo() const { return m_wndPresetCombo; }
    QPushButton *presetEditorButton() const { return m_presetEditorButton; }
    QPushButton *refreshButton() const { return m_refreshButton; }

    QSize sizeHint() const override { return m_size; }

signals:
    // The user moved a slider: the window (centre first) to apply.
    void windowLevelRequested(double centre, double width);
    // The user switched apply-to-all; the setting is already written.
    void applyToAllChanged(bool all);

private:
    void createControls();
    // A slider whose user moves set `shownValue` and ask for the window.
    QSlider *createSlider(const QRect &dialogUnits, int *shownValue);
    QLineEdit *createNumber(const QRect &dialogUnits);
    void place(QWidget *widget, const QRect &dialogUnits) const;
    void OnVScroll();
    void OnApplyAll(bool checked);
    void showNumbers();

    CommandTable &m_commands;
    QFont m_dialogFont;
    QSize m_size;
    QComboBox *m_wndPresetCombo = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QPushButton *m_presetEditorButton = nullptr;
    QCheckBox *m_wndApplyAll = nullptr;
    QSlider *m_wndWidthSlider = nullptr;
    QSlider *m_wndLevelSlider = nullptr;
    QLineEdit *m_widthEdit = nullptr;
    QLineEdit *m_levelEdit = nullptr;
    int m_nWidth = 0;
    int m_nLevel = 0;
};
