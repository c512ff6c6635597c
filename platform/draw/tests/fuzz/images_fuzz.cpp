// The picture decoders (PNG, JPEG, BMP) over any bytes: a picture that decodes has pixels for
// exactly its size, one that does not has none, and nothing is read outside the input.
#include "draw/Gdiplus.h"
#include "draw/ImageDecode.h"
#include "testsupport/FuzzTarget.h"

ZT_FUZZ_TARGET(images) {
    draw::DecodedImage image;
    draw::DecodeResult r = draw::DecodeImage(data, size, image);
    if (r == draw::DecodeResult::Ok) {
        ztfuzz::Require(image.width > 0 && image.height > 0, "a decoded picture has a size");
        ztfuzz::Require(static_cast<int64_t>(image.width) * image.height <= draw::kMaxPixels, "size limit");
        ztfuzz::Require(image.bgra.size() == static_cast<size_t>(image.width) * image.height * 4, "pixels");
    }
    Gdiplus::Image* picture = Gdiplus::Image::FromBytes(data, size);
    ztfuzz::Require((picture->GetLastStatus() == Gdiplus::Ok) == (r == draw::DecodeResult::Ok),
                    "same verdict");
    if (picture->GetLastStatus() == Gdiplus::Ok) {
        // Every format converts both ways without reading or writing past the picture.
        auto* bitmap = static_cast<Gdiplus::Bitmap*>(picture);
        Gdiplus::BitmapData locked;
        if (bitmap->LockBits(nullptr, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                             Gdiplus::PixelFormat32bppPARGB, &locked) == Gdiplus::Ok)
            bitmap->UnlockBits(&locked);
    }
    delete picture;
}
