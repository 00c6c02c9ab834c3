#pragma once
// The page "其它选项" of the system settings: magnifier size and scale, cine speed, and the colours
// and fonts of the annotations and of the patient text, shown on three samples.

#include "platform/WinTypes.h"
#include "settings/SystemOptions.h"
#include "settings/ui/SettingsChoosers.h"

#include <QFont>
#include <QWidget>

class CColourLabel;
class QSpinBox;

struct OverlayStyles {
    COLORREF annotation = 0;
    COLORREF selectedAnnotation = 0;
    QFont annotationFont;
    COLORREF patientText = 0;
    QFont patientTextFont;
};

class COtherOptionDlg : public QWidget {
    Q_OBJECT

public:
    COtherOptionDlg(SettingsChoosers choosers, QWidget *parent = nullptr);

    void setOptions(const OtherOptions &options);
    OtherOptions options() const;
    // Fills the samples as well.
    void setStyles(const OverlayStyles &styles);
    const OverlayStyles &styles() const { return m_styles; }

    void OnSelectedColour();
    void OnNormalColour();
    void OnAnnotationFont();
    void OnPatientColour();
    void OnPatientFont();

    QSpinBox *widthBox() const { return m_width; }
    QSpinBox *heightBox() const { return m_height; }
    QSpinBox *scaleBox() const { return m_scale; }
    QSpinBox *speedBox() const { return m_speed; }
    CColourLabel *patientSample() const { return m_patientSample; }
    CColourLabel *annotationSample() const { return m_annotationSample; }
    CColourLabel *selectedSample() const { return m_selectedSample; }

private:
    // Asks for a colour starting at `colour`; on OK stores it and shows it on `sample`.
    void chooseColour(COLORREF &colour, CColourLabel *sample);

    SettingsChoosers m_choosers;
    OverlayStyles m_styles;
    QSpinBox *m_width;
    QSpinBox *m_height;
    QSpinBox *m_scale;
    QSpinBox *m_speed;
    CColourLabel *m_patientSample;
    CColourLabel *m_annotationSample;
    CColourLabel *m_selectedSample;
};
