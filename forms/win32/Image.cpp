/*
 * Draws a picture straight into its form's client area, since it has no window of its own. The
 * constructor registers the area with the form and the destructor takes it off again, so the form
 * must outlive it. Setters store layout units and ask the form to repaint; Paint converts to
 * device pixels at the form's current density. Opaque pictures are drawn from the shared pixels,
 * and those with an alpha from a bitmap made in SetPicture.
 */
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
    Bitmap_ = nullptr;
    Picture_ = Picture.IsNull() ? TPicture{} : Picture;
    HasAlpha_ = Picture.HasAlpha;
    if (HasAlpha_)
        Bitmap_ = CreatePictureBitmap(Picture);
    PictureWidth_ = Picture.IsNull() ? 0 : Picture.Width;
    PictureHeight_ = Picture.IsNull() ? 0 : Picture.Height;
    Repaint();
}

void TImageArea::SetBounds(int Left, int Top, int Width, int Height)
{
    // Called before and after the change: first for the place being left, then for the new one.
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
    const POINT Origin = Form_.Origin();
    // Edges are scaled rather than the width and height, so controls that touch in the layout
    // still touch after rounding.
    return {Origin.x + Form_.Scaled(Bounds_.left), Origin.y + Form_.Scaled(Bounds_.top),
            Origin.x + Form_.Scaled(Bounds_.right), Origin.y + Form_.Scaled(Bounds_.bottom)};
}

// Tests the control's box, not the drawn pixels; PtInRect leaves out the right and bottom edges.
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
    if (!Visible_ || Picture_.IsNull() || !IntersectRect(&Visible, &Bounds, &Area))
        return;
    const int Saved = SaveDC(Context);
    IntersectClipRect(Context, Visible.left, Visible.top, Visible.right, Visible.bottom);
    const int Width = Form_.Scaled(PictureWidth_);
    const int Height = Form_.Scaled(PictureHeight_);
    // Without a bitmap, as when creating it failed, the picture is drawn opaque below.
    if (HasAlpha_ && Bitmap_) {
        HDC Source = CreateCompatibleDC(Context);
        HGDIOBJ Old = SelectObject(Source, Bitmap_);
        const BLENDFUNCTION Blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(Context, Bounds.left, Bounds.top, Width, Height, Source, 0, 0, PictureWidth_, PictureHeight_,
                      Blend);
        // A bitmap still selected into a context cannot be deleted later.
        SelectObject(Source, Old);
        DeleteDC(Source);
    } else {
        // The pixels as they are kept, 0xAARRGGBB top row first, are a 32-bit bitmap of Windows' own order.
        BITMAPINFO Info{};
        Info.bmiHeader = {sizeof(BITMAPINFOHEADER), PictureWidth_, -PictureHeight_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        if (Width != PictureWidth_ || Height != PictureHeight_) {
            // Enlarged with the window on a denser display, smoothly.
            SetStretchBltMode(Context, HALFTONE);
            // Windows requires the brush origin to be set again after choosing HALFTONE.
            SetBrushOrgEx(Context, 0, 0, nullptr);
        }
        StretchDIBits(Context, Bounds.left, Bounds.top, Width, Height, 0, 0, PictureWidth_, PictureHeight_,
                      Picture_.Pixels->data(), &Info, DIB_RGB_COLORS, SRCCOPY);
    }
    RestoreDC(Context, Saved);
}

} // namespace Win32
