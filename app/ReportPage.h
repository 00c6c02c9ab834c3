#pragma once
// The printed report form: title, patient fields, examined part, symptoms and diagnosis boxes,
// drawn in logical units of 1/96 inch.

#include "platform/WinTypes.h"

#include <QFont>
#include <QString>

class QPainter;

// The seven texts the print information command edits; they live as long as the view.
struct ReportTexts {
    QString age;
    QString studyDate;
    QString patientName;
    QString bodyPart;
    QString diagnosis;
    QString symptoms;
    QString sex;
};

// The font the report form's two sizes are made from: the desktop's sans-serif with CJK glyphs.
QFont reportPrintFont();

// Draws the report form round `rect` and shrinks `rect` to the area left for the images. Texts never
// entered print as their labels alone.
void DrawReportHeader(QPainter &painter, CRect &rect, const ReportTexts &texts, const QFont &printFont);
