// Conversions between 8-bit RGB and other colour models. RGB stays on the
// 0..255 scale throughout; float results are worked out in double precision
// and stored once as singles.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_colourmodel : public cDIBFilterFamily {
 public:
  void qRGBtoHunterLab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) const;
  void qHunterLabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const;
  // HSI, orthonormal form (hue in radians, 0 for red) and triangle form.
  void qRGBtoHSI(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& i) const;
  void qRGBtoHSI1(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& i) const;
  void qHSItoRGB(float h, float s, float i, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qHSItoRGB1(float h, float s, float i, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoCMYK(uint8_t R, uint8_t G, uint8_t B, uint8_t& c, uint8_t& m, uint8_t& Y,
                  uint8_t& k) const;
  void qCMYKtoRGB(uint8_t c, uint8_t m, uint8_t Y, uint8_t k, uint8_t& R, uint8_t& G,
                  uint8_t& B) const;
  // u and v carry an offset of 0.5, which the way back removes.
  void qRGBtoYUV(uint8_t R, uint8_t G, uint8_t B, float& Y, float& u, float& v) const;
  void qYUVtoRGB(float Y, float u, float v, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoYIQ(uint8_t R, uint8_t G, uint8_t B, float& Y, float& i, float& Q) const;
  void qRGBtoYIQ1(uint8_t R, uint8_t G, uint8_t B, float& Y, float& i, float& Q) const;
  void qYIQtoRGB(float Y, float i, float Q, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qYIQtoRGB1(float Y, float i, float Q, uint8_t& R, uint8_t& G, uint8_t& B) const;
  // Outputs in the order Y, Cr, Cb.
  void qRGBToYCrCb(uint8_t R, uint8_t G, uint8_t B, uint8_t& Y, uint8_t& Cr, uint8_t& Cb) const;
  void qYCrCbToRGB(uint8_t Y, uint8_t Cr, uint8_t Cb, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoCIERGB(uint8_t R, uint8_t G, uint8_t B, float& CieR, float& CieG, float& CieB) const;
  void qCIERGBtoXYZ(float CieR, float CieG, float CieB, float& X, float& Y, float& Z) const;
  void qXYZtoCIERGB(float X, float Y, float Z, float& CieR, float& CieG, float& CieB) const;
  void qRGBtoXYZ(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const;
  void qRGBtoXYZ_REC709(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const;
  void qRGBtoXYZ_ITU(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const;
  void qXYZtoRGB(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qXYZtoRGB_REC709(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qXYZtoRGB_ITU(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qRGBtoCIELab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) const;
  void qCIELabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const;
  void qCIELabtoRGB1(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const;
  // CIE 1964 U*V*W*, and the distance of two colours in it.
  void qRGBtoUVW(uint8_t R, uint8_t G, uint8_t B, float& u, float& v, float& w) const;
  float qULCS_Color(int32_t Color1, int32_t Color2) const;
  float qULCS_RGB(uint8_t R1, uint8_t g1, uint8_t b1, uint8_t R2, uint8_t g2, uint8_t b2) const;
  // Arc tangent of numberX / numberY in (-pi/2, 3pi/2); 0 when numberY is 0.
  double Atan2(const float& numberX, const float& numberY) const;
  // Whole-image walks over a 32-bit copy of the picture (the image is
  // converted to 32 bits first); always false. YCrCb_Test only visits the
  // pixels, qTestRGB and qTestRGB1 compute qRGBtoYIQ / qRGBtoYIQ1 of each,
  // YIQ_Test blackens the pixels of one hue wedge (alpha kept).
  bool YCrCb_Test(cDIB& DIB);
  bool YIQ_Test(cDIB& DIB);
  bool qTestRGB(cDIB& DIB);
  bool qTestRGB1(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
