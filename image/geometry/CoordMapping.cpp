/*
 * Maps a cell's screen pixels to bitmap pixels by a zoom about the bitmap's centre. The bitmap's
 * top-left lies half its zoomed size left of and above the centre, and screen = origin + zoom ×
 * bitmap.
 */
#include "image/geometry/CoordMapping.h"

#include <climits>
#include <cmath>

float CCoordMapping::UsableZoom() const
{
    return (m_fZoom > 0.0f && std::isfinite(m_fZoom)) ? m_fZoom : 1.0f;
}

float CCoordMapping::OriginX() const
{
    // For example, a centre of 300, a width of 512 and a zoom of 0.5 give an origin of 300 − 128 =
    // 172.
    return m_fCenterX - m_nImageWidth * UsableZoom() * 0.5f;
}

float CCoordMapping::OriginY() const
{
    return m_fCenterY - m_nImageHeight * UsableZoom() * 0.5f;
}

CFloatPoint &CCoordMapping::ScreenToImage(CFloatPoint &pt) const
{
    const float zoom = UsableZoom();
    // This is the exact inverse of ImageToScreen; UsableZoom never returns zero, so the division
    // is defined.
    pt.x = (pt.x - OriginX()) / zoom;
    pt.y = (pt.y - OriginY()) / zoom;
    return pt;
}

CFloatPoint &CCoordMapping::ImageToScreen(CFloatPoint &pt) const
{
    const float zoom = UsableZoom();
    pt.x = OriginX() + zoom * pt.x;
    pt.y = OriginY() + zoom * pt.y;
    return pt;
}

void CCoordMapping::ScreenToImage(CFloatRect &rc) const
{
    CFloatPoint topLeft(rc.left, rc.top);
    CFloatPoint bottomRight(rc.right, rc.bottom);
    ScreenToImage(topLeft);
    ScreenToImage(bottomRight);
    rc.SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CCoordMapping::ImageToScreen(CFloatRect &rc) const
{
    CFloatPoint topLeft(rc.left, rc.top);
    CFloatPoint bottomRight(rc.right, rc.bottom);
    ImageToScreen(topLeft);
    ImageToScreen(bottomRight);
    rc.SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void CCoordMapping::ScreenToImage(CPoint &pt) const
{
    CFloatPoint f(float(pt.x), float(pt.y));
    ScreenToImage(f);
    // Truncating toward zero puts a point at −0.4, just left of the bitmap, in column 0 rather
    // than −1.
    pt.x = TruncCoord(f.x);
    pt.y = TruncCoord(f.y);
}

void CCoordMapping::SetPixelSpacing(float rowSpacing, float columnSpacing)
{
    const bool known =
        rowSpacing > 0.0f && columnSpacing > 0.0f && std::isfinite(rowSpacing) && std::isfinite(columnSpacing);
    // Both spacings are cleared together when either is unusable, so a known axis is never paired
    // with a placeholder.
    m_fSpacingY = known ? rowSpacing : 0.0f;
    m_fSpacingX = known ? columnSpacing : 0.0f;
    m_bSpacingKnown = known;
}

void CCoordMapping::CopyMappingFrom(const CCoordMapping &other)
{
    m_fZoom = other.m_fZoom;
    m_nImageWidth = other.m_nImageWidth;
    m_nImageHeight = other.m_nImageHeight;
    m_fCenterX = other.m_fCenterX;
    m_fCenterY = other.m_fCenterY;
    m_fSpacingX = other.m_fSpacingX;
    m_fSpacingY = other.m_fSpacingY;
    m_bSpacingKnown = other.m_bSpacingKnown;
}

int TruncCoord(float v)
{
    if (std::isnan(v))
        return 0;
    // Clamping before the cast avoids converting a float outside int's range, which is undefined.
    if (v >= float(INT_MAX))
        return INT_MAX;
    if (v <= float(INT_MIN))
        return INT_MIN;
    return int(v);
}

int RoundCoord(float v)
{
    // Halves round up for positive values, but a negative value moves toward zero: −1.7 becomes
    // −1.2, which truncates to −1.
    return TruncCoord(v + 0.5f);
}
