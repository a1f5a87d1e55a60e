// The graphics library: a BGI-style library over the EGA adapter in 640 x 350,
// 16 colours.  Coordinates are relative to the viewport; drawing goes to the
// active page only and is clipped to the viewport when clipping is on (always to
// the screen).  Bars and rectangles include both corners.  Exclusive-or writing
// applies to lines, rectangles and polylines, so drawing twice undoes itself;
// everything else writes plainly.  Colours are taken modulo 16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::graph {

// Error codes (graphResult) and their messages (graphErrorMsg).
enum GraphError : int {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidVersion = -18,
};
int graphResult();  // the last error code; reading it resets it to grOk
// The library's message for a code, with the driver's or font's file name where
// the message names one ("EGAVGA.BGI", "LITT.CHR", "TRIP.CHR").
std::string graphErrorMsg(int code);

// Drivers and modes.
constexpr int kDetect = 0;
constexpr int kEga = 3;
constexpr int kEgaHi = 1;  // 640 x 350, 16 colours, 2 pages

// Fonts.
enum FontId : int { DefaultFont = 0, TriplexFont = 1, SmallFont = 2 };
enum Direction : int { HorizDir = 0, VertDir = 1 };
constexpr int kUserCharSize = 0;
enum HorizJustify : int { LeftText = 0, CenterText = 1, RightText = 2 };
enum VertJustify : int { BottomText = 0, VCenterText = 1, TopText = 2 };

// Fill patterns.
enum FillPattern : int {
  EmptyFill = 0,
  SolidFill,
  LineFill,
  LtSlashFill,
  SlashFill,
  BkSlashFill,
  LtBkSlashFill,
  HatchFill,
  XHatchFill,
  InterleaveFill,
  WideDotFill,
  CloseDotFill,
  UserFill
};
// Line styles and thicknesses.
enum LineStyle : int { SolidLn = 0, DottedLn, CenterLn, DashedLn, UserBitLn };
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;
// Write modes for lines; put modes for images.
enum PutMode : int { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

struct ViewPort {
  int x1, y1, x2, y2;
  bool clip;
};
struct FillSettings {
  int pattern;
  int colour;
};
struct LineSettings {
  int style;
  uint16_t pattern;
  int thickness;
};
struct TextSettings {
  int font;
  int direction;
  int charSize;
  int horiz;
  int vert;
};
struct Point {
  int x, y;
};
struct ArcCoords {
  int x, y, xStart, yStart, xEnd, yEnd;
};

// ---------------------------------------------------------------------------
// Start and end.
// The driver and the two stroked fonts are built in; registering them tells the
// library they may be used.  Returns the driver or font number, or a negative
// error code (also left in graphResult).
int registerDriver(int driver);  // kEga or kDetect
int registerFont(int font);
// Machine settings that a host controls: whether graphics hardware is present
// (else initGraph fails with grNotDetected), and test hooks that make a
// registration fail.
void setHardwarePresent(bool present);
void failNextRegistration(int errorCode);
// Power-on state: not initialised, hardware present, nothing armed, graphResult
// grOk, every setting at its default (the hardware is not touched).
void reset();

void setGraphBufSize(unsigned bytes);  // recorded only: fills need no work buffer here
// Sets mode 10h, clears both pages, resets every setting (graphDefaults).
// Fails with grNotDetected without hardware, grInvalidDriver for a driver other
// than kDetect or kEga, grInvalidMode for kEga in a mode other than kEgaHi.
void initGraph(int driver, int mode, std::string_view driverPath);
// Back to the video mode that was set before initGraph (not set again when the
// screen is already in it, so text written after restoreCrtMode survives).
void closeGraph();
void restoreCrtMode();        // to that mode, keeping the library ready
void setGraphMode(int mode);  // kEgaHi: mode 10h again, pages cleared, defaults
int getGraphMode();
bool graphicsActive();
// Viewport the whole screen with clipping, colour 15, background 0, solid fill in
// 15, solid line of width 1, copy writing, default font horizontal size 1 at
// left/top, user character size 1/1, position (0, 0), default palette, active and
// visible page 0.
void graphDefaults();
void clearDevice();  // clears the active page to colour 0, resets the position
void clearViewPort();

int getMaxX();                              // 639
int getMaxY();                              // 349
int getMaxColour();                         // 15
void getAspectRatio(int* xAsp, int* yAsp);  // 7750, 10000

// Pages and palette.
void setActivePage(int page);
void setVisualPage(int page);
int activePage();
void setPalette(int colourNumber, int value);
void setAllPalette(const uint8_t values[16]);
void getDefaultPalette(uint8_t values[16]);
void getPalette(uint8_t values[16]);

// ---------------------------------------------------------------------------
// State.
void setViewPort(int x1, int y1, int x2, int y2, bool clip);
ViewPort getViewSettings();
void setColour(int colour);
int getColour();
void setBkColour(int colour);  // palette register 0 := the default value of that colour
int getBkColour();
// Patterns are aligned to absolute screen pixels (row y & 7, bit 7 at x & 7 = 0);
// pattern bits 0 give colour 0.  UserFill selects the last setFillPattern pattern.
void setFillStyle(int pattern, int colour);
void setFillPattern(const uint8_t pattern[8], int colour);
void getFillPattern(uint8_t pattern[8]);
FillSettings getFillSettings();
// Bit 15 of the pattern is a line's first pixel; 0 bits leave pixels unchanged.
// Thickness 3 sets three pixels across the line's major direction.
void setLineStyle(int style, uint16_t pattern, int thickness);
LineSettings getLineSettings();
void setWriteMode(int mode);  // CopyPut or XorPut
int getWriteMode();
// Sizes 1..10 (larger ones are 10); kUserCharSize scales by the user ratios.
// Stroked fonts: size 4 is the font's natural size, the others scale it by 0.6,
// 0.667, 0.75, 1, 1.333, 1.667, 2, 2.5, 3, 4; user scaling is multX/divX and
// multY/divY times size 4.  The bitmap font: size n draws each pixel n x n; user
// scaling uses the whole ratios (at least 1).
void setTextStyle(int font, int direction, int charSize);
// Also switches the size to kUserCharSize.  A divisor of 0 is refused (grError).
void setUserCharSize(int multX, int divX, int multY, int divY);
// Horizontal text: left puts the first pixel at x, right ends the text at x - 1,
// centre starts it at x - width / 2.  Top puts the top of the capitals (the bitmap
// font: the top of its 8n-pixel cell) at y; bottom starts the text at y - height,
// so the stroked baseline lies on y and the bitmap cell ends on y - 1; centre
// starts it at y - height / 2.  Vertical text is turned a quarter turn
// counter-clockwise and runs upwards; the same rules apply with the axes swapped
// (bottom: the first character starts at y - 1 and the text goes up from there).
void setTextJustify(int horiz, int vert);
TextSettings getTextSettings();
void moveTo(int x, int y);
void moveRel(int dx, int dy);
int getX();
int getY();

// ---------------------------------------------------------------------------
// Drawing.
void putPixel(int x, int y, int colour);  // plain writing, clipped
int getPixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void lineTo(int x, int y);
void lineRel(int dx, int dy);
void rectangle(int x1, int y1, int x2, int y2);
void bar(int x1, int y1, int x2, int y2);  // filled with the fill style, no outline
void drawPoly(int numPoints, const Point* points);
// Fills with the even-odd rule in the fill style, then draws the closed outline in
// the colour and line style (plain writing).
void fillPoly(int numPoints, const Point* points);
// Angles in degrees counter-clockwise from three o'clock.  For circle, arc and
// pieSlice the radius is horizontal and the vertical one is corrected by the
// aspect ratio (vertical radius = radius x 7750 / 10000, rounded to the nearest);
// ellipses take both radii as given.  Outlines ignore the line style but take
// its thickness.  An end angle at least 360 beyond the start draws the whole
// outline; otherwise the arc runs counter-clockwise from start to end, both taken
// modulo 360.  getArcCoords gives the centre and the end points
// (x + rx cos a, y - ry sin a), rounded.
void circle(int x, int y, int radius);
void arc(int x, int y, int startAngle, int endAngle, int radius);
void ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void fillEllipse(int x, int y, int xRadius, int yRadius);
void pieSlice(int x, int y, int startAngle, int endAngle, int radius);
ArcCoords getArcCoords();  // of the last arc, ellipse or pie slice

// Text, in code page 866.
void outText(std::string_view text);  // at the current position (advances it for left justification)
void outTextXY(int x, int y, std::string_view text);
int textWidth(std::string_view text);
int textHeight(std::string_view text);

// Images: a planar copy of a rectangle: width - 1 and height - 1 (16 bits each,
// little-endian), then per row the bytes of planes 0..3, ceil(width / 8) each
// with the image's left pixel in bit 7 of the first byte, then two spare bytes;
// 6 + rows x 4 x ceil(width / 8) bytes in all.  getImage reads the active page,
// and either corner order will do.  imageSize is 0 when
// the image would take more than 65535 bytes.  Parts of the rectangle off the
// screen read as colour 0; putImage clips to the viewport when clipping is on and
// always to the screen.
uint32_t imageSize(int x1, int y1, int x2, int y2);
void getImage(int x1, int y1, int x2, int y2, void* buffer);
void putImage(int x, int y, const void* buffer, int mode);  // an unknown mode copies

}  // namespace platform::graph
