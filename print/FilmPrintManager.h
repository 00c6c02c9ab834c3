#pragma once
// The DICOM film print settings of the workstation, held in the print toolkit's objects.
// Each setter hands its value to the toolkit; a value the toolkit or our own checks refuse comes
// back as a failure with the user's text and the reason, leaving the previous setting in place. A null or empty text
// clears the setting (the printer's default).

#include "print/PrintResult.h"

#include <memory>

class DVInterface;

class CFilmPrintManager {
public:
    // Builds the toolkit's print interface from `configFile` (no log file). A relative name is
    // looked up in the current folder.
    explicit CFilmPrintManager(const char *configFile);
    // Takes over `printInterface`; a null one gives a manager whose every setter fails.
    explicit CFilmPrintManager(std::unique_ptr<DVInterface> printInterface);
    virtual ~CFilmPrintManager();

    CFilmPrintManager(const CFilmPrintManager &) = delete;
    CFilmPrintManager &operator=(const CFilmPrintManager &) = delete;

    // A manager over `configFile`, or nullptr when the print interface cannot be built.
    static std::unique_ptr<CFilmPrintManager> create(const char *configFile);

    // The toolkit's print interface (printer targets, film sizes, medium...), or nullptr.
    DVInterface *printInterface() const { return m_pInterface.get(); }

    PrintResult SelectPrinter(const char *targetId);
    // Image display format "STANDARD\columns,rows"; both must be at least 1.
    PrintResult SetDisplayFormat(unsigned long columns, unsigned long rows);
    PrintResult SetMagnificationType(const char *value);
    PrintResult SetSmoothingType(const char *value);
    PrintResult SetConfigurationInformation(const char *value);
    PrintResult SetResolutionID(const char *value);
    // "BLACK", "WHITE" or hundredths of optical density (0..65535).
    PrintResult SetBorderDensity(const char *value);
    PrintResult SetEmptyImageDensity(const char *value);
    // Hundredths of optical density as decimal text, 0..65535.
    PrintResult SetMaxDensity(const char *value);
    PrintResult SetMinDensity(const char *value);
    // 0 portrait, 1 landscape, 2 printer default.
    PrintResult SetFilmOrientation(int orientation);
    // 0 trim, 1 no trim, 2 printer default.
    PrintResult SetTrim(int trim);
    // 0 decimate, 1 crop, 2 fail, 3 printer default.
    PrintResult SetDecimateCrop(int behaviour);
    // 0 leaves the number to the printer.
    PrintResult SetNumberOfCopies(unsigned long copies);
    PrintResult SetFilmDestination(const char *value);
    PrintResult SetSessionLabel(const char *value);
    // "HIGH", "MED" or "LOW".
    PrintResult SetPriority(const char *value);
    PrintResult SetOwnerID(const char *value);
    // 0 identity, 1 inverse, 2 the configuration's LUT `lutId`, 3 linear optical density;
    // any other mode changes nothing and answers true.
    PrintResult SetPresentationLut(int mode, const char *lutId);

private:
    std::unique_ptr<DVInterface> m_pInterface;
};
