#pragma once
// Image lists: numbered images of one size, referred to by index from tree views, list views,
// menus and tool bars. An image is kept as its encoded bytes (PNG or BMP) with a name; the
// drawing layer decodes them when it paints.
#include <cstdint>
#include <vector>

#include "forms/Component.h"

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}
    int Width() const { return width_; }
    void SetWidth(int v) { width_ = v; }
    int Height() const { return height_; }
    void SetHeight(int v) { height_ = v; }
    int Count() const { return static_cast<int>(images_.size()); }

    struct Image {
        AnsiString Name;
        std::vector<uint8_t> Data;
    };
    // Appends an image; returns its index.
    int Add(Image image);
    const Image& Images(int index) const;
    void Delete(int index);
    void Clear() { images_.clear(); }

private:
    int width_ = 16, height_ = 16;
    std::vector<Image> images_;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};
