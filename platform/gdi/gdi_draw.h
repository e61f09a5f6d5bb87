// GDI drawing: regions and clipping, pens, lines, shapes, rectangle fills,
// flood fill and 3-D edges. Included by gdi.h.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

namespace plat {

// ---- regions and clipping -----------------------------------------------------
inline constexpr int ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
inline constexpr int RGN_ERROR = 0;
inline constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dst = a <op> b (b unused for RGN_COPY); returns the result's type, ERROR
// (nothing changed) for a bad handle or mode.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, RECT* box);
// Selects a copy of rgn (device coordinates) as the DC's clip region; a null
// region removes clipping.
int SelectClipRgn(HDC dc, HRGN rgn);
// Logical coordinates, shifted by the viewport origin.
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The bounds of what may be drawn, in logical coordinates.
int GetClipBox(HDC dc, RECT* box);

// ---- pens -----------------------------------------------------------------------
inline constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4,
                     PS_NULL = 5, PS_INSIDEFRAME = 6;

// Width 0 is one pixel; a negative width counts as its magnitude.
HPEN CreatePen(int style, int width, COLORREF color);

// ---- lines and shapes (D10) -------------------------------------------------------
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* pos);
BOOL LineTo(HDC dc, int x, int y);
BOOL Polyline(HDC dc, const POINT* points, int count);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
// Counter-clockwise from the start radial to the end radial; equal radials
// draw the whole outline.
BOOL Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
         int yEnd);

// ---- rectangles -------------------------------------------------------------------
// FillRect and FrameRect return nonzero on success; they ignore the ROP2.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);

// ---- flood fill (D12) ---------------------------------------------------------------
inline constexpr UINT FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1;
BOOL ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);

// ---- 3-D edges and frame controls -------------------------------------------------------
inline constexpr UINT BDR_RAISEDOUTER = 0x1, BDR_SUNKENOUTER = 0x2, BDR_RAISEDINNER = 0x4,
                      BDR_SUNKENINNER = 0x8, BDR_OUTER = 0x3, BDR_INNER = 0xC;
inline constexpr UINT EDGE_RAISED = 0x5, EDGE_SUNKEN = 0xA, EDGE_ETCHED = 0x6, EDGE_BUMP = 0x9;
inline constexpr UINT BF_LEFT = 0x1, BF_TOP = 0x2, BF_RIGHT = 0x4, BF_BOTTOM = 0x8,
                      BF_RECT = 0xF, BF_MIDDLE = 0x800, BF_ADJUST = 0x2000;
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_BUTTONPUSH = 0x10, DFCS_PUSHED = 0x200;

// Edges in the system colours 20 (highlight), 22 (light), 16 (shadow) and 21
// (dark shadow); BF_ADJUST shrinks rect by the edge drawn.
BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags);
// DFC_BUTTON with DFCS_BUTTONPUSH: a raised (DFCS_PUSHED: sunken) button face.
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

}  // namespace plat
