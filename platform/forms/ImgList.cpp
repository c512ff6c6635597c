#include "forms/ImgList.h"

int TCustomImageList::Add(Image image) {
    images_.push_back(std::move(image));
    return Count() - 1;
}

const TCustomImageList::Image& TCustomImageList::Images(int index) const {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("Invalid image list index (" + AnsiString(index) + ")");
    return images_[static_cast<size_t>(index)];
}

void TCustomImageList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw EInvalidOperation("Invalid image list index (" + AnsiString(index) + ")");
    images_.erase(images_.begin() + index);
}
