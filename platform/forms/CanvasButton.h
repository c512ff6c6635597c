#pragma once
// The touch button of the till's screens: a caption, word-wrapped and centred, over a face
// that is either one colour or a two-colour gradient, with an optional picture. It takes
// no focus; a tap while enabled fires OnClick.
#include "forms/StdCtrls.h"

enum TGradientDirection { dHorizontal, dVertical };

class TCanvasGradient {
public:
    TColor BeginColor = clWhite;
    TColor EndColor = clBtnFace;
    TGradientDirection Direction = dVertical;
    int ColorCount = 255;
};

enum TPictureLayout { plCenter, plTopCenter };

class TCanvasButton : public TGraphicControl {
public:
    explicit TCanvasButton(TComponent* AOwner);

    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool v) { showCaption_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v) { wordWrap_ = v; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; }
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout v) { layout_ = v; }
    bool PaintGradient() const { return paintGradient_; }
    void SetPaintGradient(bool v) { paintGradient_ = v; }
    TCanvasGradient* Gradient() { return &gradient_; }
    const TCanvasGradient* Gradient() const { return &gradient_; }

    // The picture is not owned: it must outlive its use by the button.
    const TGraphic* Picture() const { return picture_; }
    void SetPicture(const TGraphic* v) { picture_ = v; }
    bool ShowPicture() const { return showPicture_; }
    void SetShowPicture(bool v) { showPicture_ = v; }
    bool StretchPicture() const { return stretchPicture_; }
    void SetStretchPicture(bool v) { stretchPicture_ = v; }
    TPictureLayout PictureLayout() const { return pictureLayout_; }
    void SetPictureLayout(TPictureLayout v) { pictureLayout_ = v; }

    void Paint() override;

private:
    bool showCaption_ = true, wordWrap_ = true, paintGradient_ = false;
    bool showPicture_ = true, stretchPicture_ = false;
    TAlignment alignment_ = taCenter;
    TTextLayout layout_ = tlCenter;
    TCanvasGradient gradient_;
    const TGraphic* picture_ = nullptr;
    TPictureLayout pictureLayout_ = plCenter;
};
