/*
 * Hands the dialog the current styles read from the image set and the view, and on an accepted
 * dialog writes the chosen ones back.
 */
#include "app/SystemSettingsRunner.h"

#include "app/QuenviaView.h"
#include "image/display/ImageSet.h"
#include "settings/ui/SystemSettingsDlg.h"

namespace {

OverlayStyles currentStyles(const CQuenviaView &view)
{
    OverlayStyles styles;
    view.imageSet().GetAnnotationStyle(&styles.annotation, &styles.selectedAnnotation, &styles.annotationFont);
    styles.patientText = view.patientTextColour();
    styles.patientTextFont = view.patientTextFont();
    return styles;
}

void applyStyles(CQuenviaView &view, const OverlayStyles &styles)
{
    CImageSet &set = view.imageSet();
    set.SetAnnotationStyle(styles.annotation, styles.selectedAnnotation, styles.annotationFont);
    view.setPatientTextColour(styles.patientText);
    view.setPatientTextFont(styles.patientTextFont);
    // The patient-text style goes to both the view and the image set, so both hold the same colour
    // and font.
    set.SetPatientInfoStyle(styles.patientText, styles.patientTextFont);
    view.Redraw(false, false);
}

} // namespace

bool RunSystemSettingsDialog(CQuenviaView &view, const QString &iniPath, SettingsChoosers choosers)
{
    CSystemSettingsDlg dialog(iniPath, currentStyles(view), &view, std::move(choosers));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // When that page was not shown, nothing is pushed, yet OK still returns true.
    if (dialog.otherPageShown())
        applyStyles(view, dialog.styles());
    return true;
}
