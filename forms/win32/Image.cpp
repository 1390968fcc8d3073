#include "forms/win32/Image.h"

#include "forms/win32/FormWindow.h"
#include "forms/win32/Graphics.h"

namespace Win32 {

TImageArea::TImageArea(TFormWindow& Form) : Form_(Form)
{
    Form_.AddImage(this);
}

TImageArea::~TImageArea()
{
    Form_.RemoveImage(this);
    if (Bitmap_)
        DeleteObject(Bitmap_);
}

void TImageArea::SetPicture(const TPicture& Picture)
{
    if (Bitmap_)
        DeleteObject(Bitmap_);
    Bitmap_ = CreatePictureBitmap(Picture);
    PictureWidth_ = Bitmap_ ? Picture.Width : 0;
    PictureHeight_ = Bitmap_ ? Picture.Height : 0;
    HasAlpha_ = Picture.HasAlpha;
    Repaint();
}

void TImageArea::SetBounds(int Left, int Top, int Width, int Height)
{
    Repaint();
    Bounds_ = {Left, Top, Left + Width, Top + Height};
    Repaint();
}

void TImageArea::SetVisible(bool Visible)
{
    if (Visible == Visible_)
        return;
    Visible_ = Visible;
    Repaint();
}

RECT TImageArea::DeviceBounds() const
{
    return {Form_.Scaled(Bounds_.left), Form_.Scaled(Bounds_.top), Form_.Scaled(Bounds_.right),
            Form_.Scaled(Bounds_.bottom)};
}

bool TImageArea::Contains(POINT ClientPoint) const
{
    const RECT Bounds = DeviceBounds();
    return Visible_ && PtInRect(&Bounds, ClientPoint);
}

void TImageArea::Repaint() const
{
    if (Visible_)
        Form_.Repaint(DeviceBounds());
}

void TImageArea::Paint(HDC Context, const RECT& Area) const
{
    const RECT Bounds = DeviceBounds();
    RECT Visible;
    if (!Visible_ || !Bitmap_ || !IntersectRect(&Visible, &Bounds, &Area))
        return;
    const int Saved = SaveDC(Context);
    IntersectClipRect(Context, Visible.left, Visible.top, Visible.right, Visible.bottom);
    HDC Source = CreateCompatibleDC(Context);
    HGDIOBJ Old = SelectObject(Source, Bitmap_);
    const int Width = Form_.Scaled(PictureWidth_);
    const int Height = Form_.Scaled(PictureHeight_);
    if (HasAlpha_) {
        const BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(Context, Bounds.left, Bounds.top, Width, Height, Source, 0, 0, PictureWidth_, PictureHeight_,
                      Blend);
    } else if (Width == PictureWidth_ && Height == PictureHeight_) {
        BitBlt(Context, Bounds.left, Bounds.top, Width, Height, Source, 0, 0, SRCCOPY);
    } else {
        // Enlarged with the window on a denser display, smoothly.
        SetStretchBltMode(Context, HALFTONE);
        SetBrushOrgEx(Context, 0, 0, nullptr);
        StretchBlt(Context, Bounds.left, Bounds.top, Width, Height, Source, 0, 0, PictureWidth_, PictureHeight_,
                   SRCCOPY);
    }
    SelectObject(Source, Old);
    DeleteDC(Source);
    RestoreDC(Context, Saved);
}

} // namespace Win32
