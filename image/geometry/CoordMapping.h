#pragma once
// Conversion between screen pixels of a cell and bitmap pixels of its image. Annotation objects keep
// their geometry in bitmap pixels and draw through it; annotation tools convert mouse points with it.

#include "image/geometry/FloatGeometry.h"

class CCoordMapping {
public:
    CCoordMapping() = default;
    virtual ~CCoordMapping() = default;
    CCoordMapping(const CCoordMapping &) = default;
    CCoordMapping &operator=(const CCoordMapping &) = default;

    // Screen point to bitmap point, in place; returns pt.
    CFloatPoint &ScreenToImage(CFloatPoint &pt) const;
    // Bitmap point to screen point, in place; returns pt.
    CFloatPoint &ImageToScreen(CFloatPoint &pt) const;
    // All four coordinates: left and right as x, top and bottom as y.
    void ScreenToImage(CFloatRect &rc) const;
    void ImageToScreen(CFloatRect &rc) const;
    // Integer screen point to bitmap point, truncated toward zero (not rounded).
    void ScreenToImage(CPoint &pt) const;

    // Takes an image's Pixel Spacing: row spacing (vertical, first value) and column spacing
    // (horizontal, second value) in millimetres. Both positive marks the spacing as known; otherwise
    // the measurements have no spacing (both 0) and labels fall back to pixels.
    void SetPixelSpacing(float rowSpacing, float columnSpacing);
    // The mapping's zoom, view and spacing without anything of a derived class.
    void CopyMappingFrom(const CCoordMapping &other);

    float m_fZoom = 1.0f;    // screen pixels per bitmap pixel
    int m_nImageWidth = 512; // bitmap size
    int m_nImageHeight = 512;
    float m_fCenterX = 0.0f; // screen position of the bitmap's centre
    float m_fCenterY = 0.0f;
    float m_fSpacingX = 1.0f;     // mm between horizontally adjacent pixels (column spacing)
    float m_fSpacingY = 1.0f;     // mm between vertically adjacent pixels (row spacing)
    bool m_bSpacingKnown = false; // the spacings are an image's, not the 1.0 placeholders

    // The zoom the conversions use: a zoom that is zero, negative or not a number counts as 1.0, so a
    // mapping that was never set up still gives finite points.
    float UsableZoom() const;

private:
    float OriginX() const;
    float OriginY() const;
};

// Float to integer coordinate: add 0.5 and truncate toward zero; NaN gives 0, out of range clamps.
int RoundCoord(float v);
// Float to integer coordinate, truncated toward zero; NaN gives 0, out of range clamps.
int TruncCoord(float v);
