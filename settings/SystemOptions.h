#pragma once
// The values the system settings dialog shows and stores, read from and written to the settings file
// in one piece. Every number read is brought into the range the dialog offers, so a value the
// dialog cannot show is never written back as something else.

#include "settings/ProfileSettings.h"

#include <QString>

// Section Environment.
struct EnvironmentOptions {
    QString tempDir;     // ends in '/' once chosen
    QString externalExe; // an executable file, or empty
    int doubleClick = 0; // 0 opens the images, 1 the report
    int rows = 2;
    int columns = 2;
};

// Section Quenvia.
struct OtherOptions {
    int magnifierWidth = 200;
    int magnifierHeight = 200;
    int magnifierScale = 2;
    int cineSpeed = 25;
};

EnvironmentOptions readEnvironmentOptions(const ProfileSettings &settings);
OtherOptions readOtherOptions(const ProfileSettings &settings);

// Writes the environment options and, when given, the other options in one replacement of the file.
// False, with the file as it was, when it could not be written.
bool writeSystemOptions(const ProfileSettings &settings, const EnvironmentOptions &environment,
                        const OtherOptions *other);
