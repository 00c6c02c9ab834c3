/*
 * Moves values between the settings file and the two option groups of the system settings dialog.
 * Numbers are read through intValueForDialog, so a missing grid key shows as 2 x 2 rather than 1 x
 * 1, and texts come back as stored. writeSystemOptions clamps every number into the dialog's
 * ranges and hands all the values to a single setValues call.
 */
#include "settings/SystemOptions.h"

#include "common/SettingRanges.h"

#include <vector>

EnvironmentOptions readEnvironmentOptions(const ProfileSettings &settings)
{
    EnvironmentOptions options;
    options.tempDir = settings.textValue(Setting::TempDir);
    options.externalExe = settings.textValue(Setting::ExternalExe);
    options.doubleClick = settings.intValueForDialog(Setting::DoubleClickAction);
    // The grid accepts more than the dialog lists; the dialog shows its nearest choice.
    options.rows = SettingRanges::kLayoutChoices.clamp(settings.intValueForDialog(Setting::DisplayRows));
    options.columns = SettingRanges::kLayoutChoices.clamp(settings.intValueForDialog(Setting::DisplayColumns));
    return options;
}

OtherOptions readOtherOptions(const ProfileSettings &settings)
{
    OtherOptions options;
    options.magnifierWidth = settings.intValueForDialog(Setting::MagnifierWidth);
    options.magnifierHeight = settings.intValueForDialog(Setting::MagnifierHeight);
    options.magnifierScale = settings.intValueForDialog(Setting::MagnifierScale);
    options.cineSpeed = settings.intValueForDialog(Setting::CineSpeed);
    return options;
}

bool writeSystemOptions(const ProfileSettings &settings, const EnvironmentOptions &environment,
                        const OtherOptions *other)
{
    using namespace SettingRanges;
    // Numbers are clamped again before writing, so a caller's out-of-range choice is stored as the
    // nearest allowed value; texts are written unchanged.
    std::vector<SettingText> values{
        {Setting::TempDir, environment.tempDir},
        {Setting::ExternalExe, environment.externalExe},
        {Setting::DoubleClickAction, QString::number(kDoubleClickAction.clamp(environment.doubleClick))},
        {Setting::DisplayRows, QString::number(kLayoutChoices.clamp(environment.rows))},
        {Setting::DisplayColumns, QString::number(kLayoutChoices.clamp(environment.columns))},
    };
    // Without other options, the Quenvia section's keys stay as they are in the file.
    if (other) {
        values.push_back({Setting::MagnifierHeight, QString::number(kMagnifierSize.clamp(other->magnifierHeight))});
        values.push_back({Setting::MagnifierWidth, QString::number(kMagnifierSize.clamp(other->magnifierWidth))});
        values.push_back({Setting::MagnifierScale, QString::number(kMagnifierScale.clamp(other->magnifierScale))});
        values.push_back({Setting::CineSpeed, QString::number(kCineSpeed.clamp(other->cineSpeed))});
    }
    // One call stores every key: if the file cannot be replaced, none of these values is stored.
    return settings.setValues(values);
}
