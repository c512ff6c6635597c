#pragma once
// Painters that stretch a picture to any size while its border stays undistorted: the
// nine-piece painter with tint and transparency, the frame painter of corners and straights,
// and the drop shadow built from a blurred rounded rectangle. Both are reference counted in
// the object and held through boost::intrusive_ptr, within one thread.
#include <boost/intrusive_ptr.hpp>

#include "draw/Gdiplus.h"
#include "forms/Types.h"

namespace ZeltoUtility {

class MImageCenterStretch {
public:
    MImageCenterStretch() = default;
    ~MImageCenterStretch();
    MImageCenterStretch(const MImageCenterStretch&) = delete;
    MImageCenterStretch& operator=(const MImageCenterStretch&) = delete;

    void Retain() { ++refCount_; }
    void Release() {
        if (refCount_-- == 1) delete this;
    }

    // Deletes an owned previous picture, then keeps image cut at x1, x2 and y1, y2.
    void Init(Gdiplus::Image* image, bool owned, int x1, int x2, int y1, int y2);
    // Replace the picture by a tinted or more transparent copy (owned); nothing without one.
    void Colorize(TColor color);
    void Colorize(Gdiplus::Color color);
    void Colorize(float hue, float saturation, float lightness);
    void Transparency(unsigned char alpha);

    void Paint(Gdiplus::Graphics* g, int width, int height);
    void Paint(Gdiplus::Graphics* g, int x, int y, int width, int height);
    void Paint(Gdiplus::Graphics* g, int x, int y, int width, int height, bool withoutCentre);

    Gdiplus::Image* GetImage() const { return image_; }
    int RefCount() const { return refCount_; }

private:
    void replace(Gdiplus::Bitmap* copy);
    Gdiplus::Bitmap* copy() const;

    int refCount_ = 0;
    Gdiplus::Image* image_ = nullptr;
    bool owned_ = false;
    int x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline void intrusive_ptr_add_ref(MImageCenterStretch* p) {
    p->Retain();
}
inline void intrusive_ptr_release(MImageCenterStretch* p) {
    p->Release();
}

class BlitCornersAndStraights {
public:
    BlitCornersAndStraights() = default;
    ~BlitCornersAndStraights();
    BlitCornersAndStraights(const BlitCornersAndStraights&) = delete;
    BlitCornersAndStraights& operator=(const BlitCornersAndStraights&) = delete;

    void Retain() { ++refCount_; }
    void Release() {
        if (refCount_-- == 1) delete this;
    }

    // Keeps everything and works out the middle; a picture set before is not released.
    void InitOuter(Gdiplus::Image* image, bool owned, int leftEdge, int rightEdge, int topEdge,
                   int bottomEdge, int leftMargin, int rightMargin, int topMargin, int bottomMargin);

    int getOuterLeftEdge() const { return left_; }
    int getOuterRightEdge() const { return right_; }
    int getOuterTopEdge() const { return top_; }
    int getOuterBottomEdge() const { return bottom_; }
    int getOuterLeftMargin() const { return leftMargin_; }
    int getOuterRightMargin() const { return rightMargin_; }
    int getOuterTopMargin() const { return topMargin_; }
    int getOuterBottomMargin() const { return bottomMargin_; }
    Gdiplus::Image* GetImage() const { return image_; }

    void paintOuterTopLeft(Gdiplus::Graphics* g, int x, int y);
    void paintOuterTopRight(Gdiplus::Graphics* g, int x, int y);
    void paintOuterBottomLeft(Gdiplus::Graphics* g, int x, int y);
    void paintOuterBottomRight(Gdiplus::Graphics* g, int x, int y);
    void paintOuterTopStraight(Gdiplus::Graphics* g, int x, int y, int length);
    void paintOuterBottomStraight(Gdiplus::Graphics* g, int x, int y, int length);
    void paintOuterLeftStraight(Gdiplus::Graphics* g, int x, int y, int length);
    void paintOuterRightStraight(Gdiplus::Graphics* g, int x, int y, int length);

private:
    void blit(Gdiplus::Graphics* g, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh);

    int refCount_ = 0;
    Gdiplus::Image* image_ = nullptr;
    bool owned_ = false;
    int left_ = 0, right_ = 0, top_ = 0, bottom_ = 0;
    int middleWidth_ = 0, middleHeight_ = 0;
    int leftMargin_ = 0, rightMargin_ = 0, topMargin_ = 0, bottomMargin_ = 0;
};

inline void intrusive_ptr_add_ref(BlitCornersAndStraights* p) {
    p->Retain();
}
inline void intrusive_ptr_release(BlitCornersAndStraights* p) {
    p->Release();
}

// A frame painter holding a soft shadow of a rounded rectangle of corner radius radius,
// blurred by blur, moved by (offsetX, offsetY), at most alpha opaque.
boost::intrusive_ptr<BlitCornersAndStraights> GenerateDropShadowLayer(int radius, int blur, int offsetX,
                                                                      int offsetY, int alpha);

}  // namespace ZeltoUtility
